// The battle's one working ground picture: handed out in line with its start, brought back after
// a battle's craters and scorched rims by redoing only what they touched, never shared by two
// live battles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "art/ground_art.h"
#include "scenes/battle_ground_supply.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"

namespace hf::test {
namespace {

std::vector<std::uint8_t> Bytes(const Texture& t) {
  return std::vector<std::uint8_t>(t.data(), t.data() + std::size_t(t.width()) * t.height() * 4);
}

TEST(BattleGroundSupply, CratersOfOneBattleAreGoneInTheNextAndALiveBattleKeepsItsOwnPicture) {
  std::vector<std::uint8_t> first;
  {
    BattleGroundSupply::Ground g = BattleGroundSupply::Take(1);
    first = Bytes(*g.picture);
    EXPECT_EQ(BinaryImageFromTex(*g.picture), g.start->solid) << "the picture shows its tidied bits";
    // A battle's craters: bits cleared and the picture brought in line, as the ground does.
    BinaryImage bits = g.start->solid;
    for (float cx : {300.0f, 2200.0f, 4390.0f}) {
      const BitRect hit = clearDisc(bits, cx, 700, 60);
      ApplyBinaryImageToTexture(*g.picture, bits, hit);
      // Its blast scorches the rim below, twice over where two blasts meet; the colours are kept
      // first, as the scorch keeps them.
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint32_t> rim;
        for (int y = 620; y < 640; ++y)
          for (int x = static_cast<int>(cx) - 70; x < static_cast<int>(cx) + 10 * pass; ++x)
            if (x >= 0 && x < g.picture->width())
              rim.push_back(static_cast<std::uint32_t>(y * g.picture->width() + x));
        BattleGroundSupply::KeepColours(*g.picture, rim);
        for (std::uint32_t i : rim) g.picture->data()[std::size_t(i) * 4] /= 2;
        g.picture->MarkDirty(0, 620, g.picture->width(), 20);
      }
    }
    ASSERT_NE(Bytes(*g.picture), first);
  }
  BattleGroundSupply::Ground again = BattleGroundSupply::Take(1);
  EXPECT_EQ(Bytes(*again.picture), first) << "every crater and scorched rim is put back";
  // While this battle holds its picture, another gets a fresh one.
  BattleGroundSupply::Ground other = BattleGroundSupply::Take(1);
  EXPECT_NE(other.picture, again.picture);
  EXPECT_EQ(Bytes(*other.picture), first);
  EXPECT_EQ(other.start, again.start) << "the tidied bits and outline are made once per look";
}

}  // namespace
}  // namespace hf::test

// The battle's one working ground picture: handed out in line with its start, brought back after
// a battle's craters by redoing only the tiles they touched, never shared by two live battles.
#include <gtest/gtest.h>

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
    }
    ASSERT_NE(Bytes(*g.picture), first);
  }
  BattleGroundSupply::Ground again = BattleGroundSupply::Take(1);
  EXPECT_EQ(Bytes(*again.picture), first) << "every crater is put back";
  // While this battle holds its picture, another gets a fresh one.
  BattleGroundSupply::Ground other = BattleGroundSupply::Take(1);
  EXPECT_NE(other.picture, again.picture);
  EXPECT_EQ(Bytes(*other.picture), first);
  EXPECT_EQ(other.start, again.start) << "the tidied bits and outline are made once per look";
}

}  // namespace
}  // namespace hf::test

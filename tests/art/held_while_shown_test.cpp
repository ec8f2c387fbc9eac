// The large pictures of the menu and results screens (the landscape, the panel cards) are held
// only while something shows them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "art/ground_art.h"
#include "art/menu_art.h"

using namespace hf;

namespace {

struct ScreenPicture {
  const char* name;
  std::function<SpritePtr(int)> get;
};

TEST(ScreenPictures, SharedWhileHeldThenLetGoAndPaintedAlike) {
  const ScreenPicture pictures[] = {
      {"ground", GroundArt::MenuGround},
      {"far hills", GroundArt::MenuFarHills},
      {"near hills", GroundArt::MenuNearHills},
      {"card",
       [](int i) {
         return MenuArt::Card(Color{0.2f * static_cast<float>(i), 0.5f, 0.8f, 1}, 200, 120, 40);
       }},
  };
  for (const ScreenPicture& p : pictures) {
    SCOPED_TRACE(p.name);
    SpritePtr first = p.get(1);
    ASSERT_NE(first, nullptr);
    // The menu and the results screen ask for it while it shows: one painting between them.
    EXPECT_EQ(p.get(1), first);
    EXPECT_NE(p.get(2), first);
    const std::vector<Color32> pixels = first->texture()->GetPixels32();
    std::weak_ptr<Sprite> watch = first;
    first.reset();
    // Nobody shows it any more: its memory is gone, and asking again paints the same picture.
    EXPECT_TRUE(watch.expired());
    SpritePtr again = p.get(1);
    EXPECT_EQ(again->texture()->GetPixels32(), pixels);
  }
}

}  // namespace

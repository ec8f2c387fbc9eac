/*
 * Renders the interface to an offscreen 1280 by 720 display and checks pixel colours, or counts of
 * lit pixels, against the black background. Tests build widgets with the fixture's Add, call Draw
 * to render the runtime's present state, then read pixels. ReadPixel and Lit look at the last
 * rendered frame, so a changed widget shows there only after another Draw. At this size one canvas
 * unit is one pixel, which lets widget coordinates double as pixel coordinates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/display.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace hf;

namespace {

// Software-rendered frames of the interface alone, over a black background.
class DrawingTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
    // A fatal failure here makes gtest skip the test body, so tests may use the display without a
    // null check.
    ASSERT_NE(display, nullptr);
    rt.Service<UiSystem>().AttachTo(*display);
  }
  void TearDown() override {
    display.reset();
    UiFixture::TearDown();
  }
  Color32 Draw(int x, int y) {
    display->DrawFrame(rt);
    return display->ReadPixel(x, y);
  }
  // Pixels in row y from x0 to x1 (exclusive) that are not the black background.
  int Lit(int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      const Color32 c = display->ReadPixel(x, y);
      n += (c.r | c.g | c.b) != 0 ? 1 : 0;
    }
    return n;
  }
  // Black and full white are excluded, so a spot where nothing was drawn does not pass as grey.
  static bool IsGrey(Color32 c) { return c.r == c.g && c.g == c.b && c.r > 0 && c.r < 255; }
  std::unique_ptr<Display> display;
};

TEST_F(DrawingTest, HalfFillCoversHalfTheBar) {
  Image* bar = Add<Image>("bar", 100, 100, 400, 40);
  bar->color = Color::Green();
  bar->fillMethod = Image::FillMethod::Horizontal;
  struct Case {
    float fill;
    int lit;
  };
  // Fills outside 0 to 1 are clamped: 1.7 lights the same 400 pixels as 1.0, and -0.3 lights none.
  for (Case c : {Case{0.5f, 200}, {1.0f, 400}, {1.7f, 400}, {-0.3f, 0}, {0.25f, 100}}) {
    SCOPED_TRACE(c.fill);
    bar->fillAmount = c.fill;
    Draw(0, 0);
    // The scan reaches 10 pixels past both ends of the bar (100 to 500), so a fill that spills
    // over raises the count.
    EXPECT_EQ(Lit(120, 90, 510), c.lit);
  }
  // The count alone does not say which half is lit. The edge lies at 100 + 0.5 * 400 = 300, so
  // pixel 299 is the last green one.
  bar->fillAmount = 0.5f;
  EXPECT_EQ(Draw(299, 120), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Draw(300, 120), (Color32{0, 0, 0, 255}));
}

TEST_F(DrawingTest, HalfFillOfASpriteShowsItsLeftHalf) {
  // Left half red, right half blue: a half fill must show only red, not a squeezed whole.
  TexturePtr tex = Texture::Create(4, 1);
  tex->SetPixel32(0, 0, {255, 0, 0, 255});
  tex->SetPixel32(1, 0, {255, 0, 0, 255});
  tex->SetPixel32(2, 0, {0, 0, 255, 255});
  tex->SetPixel32(3, 0, {0, 0, 255, 255});
  tex->Apply();
  Image* bar = Add<Image>("bar", 100, 100, 400, 40);
  bar->sprite = Sprite::Create(tex);
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  EXPECT_EQ(Draw(120, 120), (Color32{255, 0, 0, 255}));
  // Four texels over 400 pixels give 100 pixels per texel, so red ends at 300. A whole sprite
  // squeezed into the half bar would turn blue at 200 and fail here.
  EXPECT_EQ(Draw(280, 120), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Draw(320, 120), (Color32{0, 0, 0, 255}));
}

TEST_F(DrawingTest, PictureMadeOnFirstDrawIsPaintedOnceAndShownThatFrame) {
  int painted = 0;
  Image* card = Add<Image>("card", 100, 100, 200, 100);
  card->paintSprite = [&painted] {
    ++painted;
    TexturePtr tex = Texture::Create(1, 1);
    tex->SetPixel32(0, 0, {255, 0, 0, 255});
    tex->Apply();
    return Sprite::Create(tex);
  };
  card->gameObject()->SetActive(false);
  // Hidden: never drawn, so never painted.
  EXPECT_EQ(Draw(150, 150), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(painted, 0);
  card->gameObject()->SetActive(true);
  EXPECT_EQ(Draw(150, 150), (Color32{255, 0, 0, 255}));
  // A second draw must reuse the sprite stored by the first, which keeps the count at 1.
  EXPECT_EQ(Draw(150, 150), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(painted, 1);
  EXPECT_NE(card->sprite, nullptr);
}

TEST_F(DrawingTest, ButtonThatIsNotInteractableIsDrawnGreyed) {
  Image* plain = Add<Image>("plain", 100, 100, 100, 60);
  plain->color = {1, 0.3f, 0.1f, 1};
  Button* b1 = plain->gameObject()->AddComponent<Button>();
  // A textured button whose target image is a child.
  TexturePtr tex = Texture::Create(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel32(x, y, {20, 200, 60, 255});
  tex->Apply();
  GameObject* holder = rt.CreateObject("holder", &canvasObject->transform());
  Button* b2 = holder->AddComponent<Button>();
  b2->Place({0, 0}, {300, 100}, {100, 60});
  Image* face = Add<Image>("face", 0, 0, 100, 60, holder);
  face->sprite = Sprite::Create(tex);
  b2->targetGraphic = face;

  const Color32 liveA = Draw(150, 130), liveB = display->ReadPixel(350, 130);
  EXPECT_FALSE(IsGrey(liveA));
  EXPECT_FALSE(IsGrey(liveB));
  // An undrawn black pixel would also count as not grey, so this proves the textured face is
  // really there.
  EXPECT_GT(liveB.g, 150);

  b1->interactable = b2->interactable = false;
  const Color32 greyA = Draw(150, 130), greyB = display->ReadPixel(350, 130);
  EXPECT_TRUE(IsGrey(greyA)) << int(greyA.r) << "," << int(greyA.g) << "," << int(greyA.b);
  EXPECT_TRUE(IsGrey(greyB)) << int(greyB.r) << "," << int(greyB.g) << "," << int(greyB.b);

  // Greying must not alter the stored colours: switching back has to give exactly the earlier
  // pixels.
  b1->interactable = b2->interactable = true;
  EXPECT_EQ(Draw(150, 130), liveA);
  EXPECT_EQ(display->ReadPixel(350, 130), liveB);
}

TEST_F(DrawingTest, LatinAndCjkLabelsDrawGlyphs) {
  ASSERT_TRUE(display->font().available()) << "no font with CJK glyphs found";
  Text* a = Add<Text>("a", 100, 500, 600, 80);
  a->text = "最高分：";
  a->fontSize = 48;
  Text* b = Add<Text>("b", 100, 300, 600, 80);
  b->text = "SCORE:110";
  b->alignment = Text::Align::Left;
  Draw(0, 0);
  int cjk = 0, latin = 0;
  for (int y = 500; y < 580; ++y) cjk += Lit(y, 100, 700);
  for (int y = 300; y < 380; ++y) latin += Lit(y, 100, 700);
  EXPECT_GT(cjk, 300);
  EXPECT_GT(latin, 300);
  // Left-aligned text starts at the left edge; centred text leaves the edges dark.
  int leftEdge = 0, centredEdge = 0;
  for (int y = 300; y < 380; ++y) leftEdge += Lit(y, 100, 140);
  // Four glyphs of size 48 take roughly 200 of the 600 pixels, so centred text starts near x =
  // 300, well clear of this 40-pixel strip.
  for (int y = 500; y < 580; ++y) centredEdge += Lit(y, 100, 140);
  EXPECT_GT(leftEdge, 0);
  EXPECT_EQ(centredEdge, 0);
  // Hidden labels draw nothing.
  a->gameObject()->SetActive(false);
  Draw(0, 0);
  cjk = 0;
  for (int y = 500; y < 580; ++y) cjk += Lit(y, 100, 700);
  EXPECT_EQ(cjk, 0);
}

TEST_F(DrawingTest, JoystickKnobFollowsTheDrag) {
  Joystick* j = Add<Joystick>("stick", 100, 100, 200, 200);  // centre (200, 200), radius 100
  j->ringColor = {0.2f, 0.2f, 0.2f, 1};
  j->knobColor = {1, 1, 1, 1};
  EXPECT_EQ(Draw(200, 200), (Color32{255, 255, 255, 255}));
  InputInjector::PointerDown(0, {290, 200});
  // The injected press reaches the stick when a frame runs. It lies 90 pixels right of the centre,
  // and 90 / 100 gives 0.9.
  Frame();
  EXPECT_NEAR(j->Horizontal(), 0.9f, 1e-5);
  // The knob (radius 45) travels 55 pixels at full tilt: its centre is now near x = 250.
  EXPECT_EQ(Draw(250, 200), (Color32{255, 255, 255, 255}));
  // The knob has moved 0.9 * 55 = 49.5 pixels, so its left edge is near 204. Pixel 170, under the
  // knob before the drag, now shows the ring: 0.2 * 255 = 51.
  EXPECT_EQ(display->ReadPixel(200 - 30, 200), (Color32{51, 51, 51, 255}));
}

}  // namespace

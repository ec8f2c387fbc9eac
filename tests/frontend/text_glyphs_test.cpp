// Every text of the table is written in every language, and the font the game draws with holds a
// glyph for each of its characters: a missing one would show as an empty box on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "frontend/texts.h"
#include "platform/render/display.h"
#include "platform/render/font.h"

namespace hf {
namespace {

// The code points of UTF-8 text; a broken sequence gives 0xFFFD.
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

TEST(TextGlyphs, EveryTextIsWrittenInEveryLanguageAndDrawableInTheGamesFont) {
  DisplayOptions d;
  d.offscreen = true;
  d.width = 64;
  d.height = 64;
  auto display = Display::Open(d);
  ASSERT_TRUE(display);
  Font& font = display->font();
  ASSERT_TRUE(font.available()) << "no font found";
  std::set<char32_t> missing;
  const auto languages = Texts::Languages();
  for (const Texts::Entry& e : Texts::All()) {
    for (size_t l = 0; l < languages.size(); ++l) {
      SCOPED_TRACE(std::string(e.id) + " in " + std::string(languages[l].code));
      EXPECT_FALSE(e.text[l].empty());
      for (char32_t cp : CodePoints(e.text[l])) {
        EXPECT_NE(cp, 0xFFFDu) << "not UTF-8";
        if (cp != ' ' && !font.HasGlyph(cp) && missing.insert(cp).second)
          ADD_FAILURE() << "no glyph for U+" << std::hex << static_cast<uint32_t>(cp) << " in " << font.file();
      }
    }
  }
  for (const Language& l : languages)
    for (char32_t cp : CodePoints(l.name)) EXPECT_TRUE(cp == ' ' || font.HasGlyph(cp)) << l.name;
}

}  // namespace
}  // namespace hf

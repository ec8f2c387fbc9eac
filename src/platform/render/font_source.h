#pragma once
// Where the text font comes from. On the desktop fontconfig finds an installed font; in the
// browser there is none to find, and the font travels in the page's data file instead.
#include <string>

namespace hf {

class FontSource {
 public:
  struct Found {
    std::string file;   // empty: no font
    int faceIndex = 0;  // face within a collection file (.ttc)
  };
  // "WenQuanYi Micro Hei" (it has the CJK glyphs the interface shows), else "DejaVu Sans".
  static Found Find();
  // What to do when Find comes back empty, for the log line.
  static const char* MissingHint();
  // Where the browser build's data file puts the font (cmake/web.cmake packs it there).
  static constexpr const char* kPackedFont = "/fonts/text.ttf";
};

}  // namespace hf

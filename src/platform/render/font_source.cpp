#include "platform/render/font_source.h"

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#else
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

FontSource::Found FontSource::Find() {
  struct stat st {};
  if (::stat(kPackedFont, &st) != 0) return {};
  return {kPackedFont, 0};
}

const char* FontSource::MissingHint() { return "the page's data file holds no font"; }

#else

namespace {

bool SameFamily(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The file fontconfig matches for `family`; with `exact`, only when the match is that family
// (fontconfig always answers with something, often a font without our glyphs).
std::string Match(const char* family, bool exact, int* index) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return {};
  std::string file;
  FcChar8* fam = nullptr;
  FcChar8* path = nullptr;
  const bool familyOk = !exact || (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
                                   SameFamily(reinterpret_cast<const char*>(fam), family));
  if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace

FontSource::Found FontSource::Find() {
  if (!FcInit()) return {};
  Found f;
  // CJK glyphs first: the interface shows Chinese labels.
  f.file = Match("WenQuanYi Micro Hei", true, &f.faceIndex);
  if (f.file.empty()) f.file = Match("DejaVu Sans", true, &f.faceIndex);
  // Only the file name is needed from here on; letting fontconfig go frees its configuration,
  // which it would otherwise hold (and leak checkers report) until exit.
  FcFini();
  return f;
}

const char* FontSource::MissingHint() {
  return "no font found through fontconfig (install fonts-wqy-microhei or fonts-dejavu-core)";
}

#endif

}  // namespace hf

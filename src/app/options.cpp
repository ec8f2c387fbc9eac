/*
 * Turns argv into an AppOptions, or into an exit code once the help or one line of refusal has
 * been printed. CLI11 collects the numeric flags, the size, the screenshot frames and the taps as
 * plain text, and ParseOptions converts them after the parse, so a bad value is refused in this
 * program's own wording. A refusal travels as a UsageError from wherever it is found to the catch
 * blocks at the end of ParseOptions, next to CLI11's own errors. FrameCap works on the finished
 * options and derives the frame limit from them.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "art/grounds.h"
#include "frontend/texts.h"
#include "platform/render/texture.h"

namespace hf {

namespace {

// A flag given a value it cannot take. Caught in ParseOptions, which prints one line naming the
// flag, the value and what the flag takes, then points at --help.
struct UsageError {
  // Holds the flag, the value and what was expected; the catch block adds the program's name and
  // the pointer to --help.
  std::string line;
};

// The value is put in quotes so that an empty one still shows, as in: --events "": expected a file
// name.
[[noreturn]] void Refuse(std::string_view flag, std::string_view value, std::string_view expected) {
  throw UsageError{std::string(flag) + " \"" + std::string(value) + "\": expected " + std::string(expected)};
}

// A whole number in [lo, hi], written in decimal with nothing around it.
template <typename Int>
Int WholeNumber(std::string_view flag, const std::string& text, Int lo, Int hi) {
  // from_chars skips no blanks and takes no plus sign, and for an unsigned Int no minus either, so
  // "-1" as a seed is an error and does not wrap round to 2^64-1.
  Int v{};
  const char* end = text.data() + text.size();
  const auto [next, ec] = std::from_chars(text.data(), end, v);
  // next != end catches trailing text: "12x" reads 12 and stops at the x. A number too large for
  // Int sets ec, so v is compared with the range only after a full, successful read.
  if (ec != std::errc() || next != end || text.empty() || v < lo || v > hi)
    Refuse(flag, text, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// "1280x720" -> (1280, 720), within sane limits.
bool ParseSize(const std::string& s, int& w, int& h) {
  // w and h are written only when the whole text is good; on false the caller's values are
  // untouched.
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  int pw = 0, ph = 0;
  const char* end = s.data() + s.size();
  auto a = std::from_chars(s.data(), s.data() + x, pw);
  auto b = std::from_chars(s.data() + x + 1, end, ph);
  // Each number must fill its side of the first 'x' exactly: "1280x720p" stops at the p and
  // "1280x720x2" at the second x, and both are refused.
  if (a.ec != std::errc() || a.ptr != s.data() + x || b.ec != std::errc() || b.ptr != end) return false;
  if (pw < 16 || ph < 16 || pw > 8192 || ph > 8192) return false;
  w = pw;
  h = ph;
  return true;
}

}  // namespace

ParseOutcome ParseOptions(int argc, char** argv) {
  // The options below are bound by reference to o and to the local strings, which app.parse fills,
  // so these must live as long as app is used.
  CLI::App app{"Hillfire: a turn-based artillery game.", "hillfire"};
  app.footer(
      "Exit codes: 0 the run went as asked; 1 an output (--events, --log, --screenshot, the summary)\n"
      "could not be written; 2 a wrong flag or value, or nothing to run.");
  AppOptions o;
  // This default goes through ParseSize even without --size, so it replaces the width and height
  // that AppOptions starts with.
  std::string size = "1280x720";
  std::vector<std::string> shotsAt;
  std::string seed, maxFrames, map, tanks, battles, language, hotseat;
  std::string drawFps;
  std::vector<std::string> taps;

  app.add_flag("--headless", o.headless, "Run without a window or sound device, as fast as the CPU allows");
  app.add_option("--seed", seed, "Seed of the random numbers, 0 to 2^64-1 (same seed, same battle)")
      ->type_name("N");
  app.add_option("--scene", o.scene, "Scene to start: 0 menu, 1 battle, 2 results, or gallery, sandbox");
  app.add_option("--max-frames", maxFrames,
                 "Stop after this many frames (headless: 36000 by default; with --autoplay, " +
                     std::to_string(kFramesPerAutoplayBattle) + " for each battle)")
      ->type_name("N");
  // The option pointer is kept for the check after the parse, where count() tells a flag given an
  // empty name from a flag not given.
  auto* events =
      app.add_option("--events", o.eventsPath, "Write the event log (one JSON object per line) to FILE");
  auto* log = app.add_option("--log", o.logPath, "Write the debug log to FILE");
  app.add_flag("--verbose", o.verbose, "Also write the debug log to stderr");
  auto* dataDir = app.add_option("--data-dir", o.dataDir, "Folder of the stored settings (best score)");
  auto* screenshot = app.add_option("--screenshot", o.screenshotPath,
                                    "Save frames as PNG to FILE (frame numbers are added when several)");
  app.add_option("--screenshot-at", shotsAt, "Frames to save: numbers or 'last' (repeatable, or a comma list)")
      ->delimiter(',');
  app.add_option("--size", size, "Size of offscreen frames, WxH");
  std::string largest;
  app.add_option(
         "--largest-texture", largest,
         "Draw with textures no larger than N pixels a side, as a phone with that limit does (64 to 16384)")
      ->type_name("N");
  app.add_flag("--autoplay", o.autoplay, "A pilot plays the human's side through injected input");
  app.add_option("--tap", taps,
                 "Tap the screen at X,Y (pixels from the top-left) at FRAME: X,Y@FRAME (repeatable)");
  // The grounds by number, from the art itself, so the help stays right when one is added.
  std::string grounds = "Ground of the battle, 0 to " + std::to_string(Grounds::Count() - 1) + ":";
  for (int g = 0; g < Grounds::Count(); ++g)
    grounds += (g ? ", " : " ") + std::to_string(g) + " " + Grounds::Get(g).name;
  app.add_option("--map", map, grounds)->type_name("N");
  app.add_option("--tanks", tanks, "Number of tanks in the battle, the human's included (1 to 7)")->type_name("N");
  // The languages from the texts' own table, so the help and the check stay right when one is added.
  std::vector<std::string> codes;
  std::string languages;
  for (const Language& l : Texts::Languages()) {
    codes.emplace_back(l.code);
    languages += (languages.empty() ? "" : ", ") + std::string(l.code);
  }
  app.add_option("--lang", language,
                 "Language of the texts for this run: " + languages + " (the menu's choice is kept)")
      ->check(CLI::IsMember(codes));
  app.add_option("--hotseat", hotseat,
                 "A hot-seat battle of N people (2 to 4) on one device, on alternate sides; with --tanks, "
                 "the rest are computer tanks")
      ->type_name("N");
  app.add_option("--battles", battles, "Battles the autoplay pilot plays before it goes home (1 to 1000)")
      ->type_name("N");
  app.add_option("--replay", o.replayPath, "Play the battle recorded in FILE (the data folder keeps the last 20)")
      ->type_name("FILE");
  app.add_flag("--resume", o.resume, "Take up the battle the program was last stopped in, if any");
  app.add_option("--draw-fps", drawFps, "Test: run the window's frame loop drawing N times a second (offscreen)")
      ->type_name("N");

  try {
    app.parse(argc, argv);
    // count() asks whether the flag was there, not whether its text is empty: without the flag the
    // default in o stands, while an empty value reaches WholeNumber and is refused.
    if (app.count("--seed"))
      o.seed = WholeNumber<std::uint64_t>("--seed", seed, 0, std::numeric_limits<std::uint64_t>::max());
    if (app.count("--max-frames"))
      o.maxFrames = WholeNumber<long>("--max-frames", maxFrames, 1, std::numeric_limits<long>::max());
    if (app.count("--map")) o.map = WholeNumber<int>("--map", map, 0, Grounds::Count() - 1);
    if (app.count("--tanks")) o.tanks = WholeNumber<int>("--tanks", tanks, 1, 7);
    if (app.count("--hotseat")) o.hotseat = WholeNumber<int>("--hotseat", hotseat, 2, 4);
    if (app.count("--battles")) o.battles = WholeNumber<int>("--battles", battles, 1, 1000);
    if (app.count("--largest-texture"))
      o.largestTexture = WholeNumber<int>("--largest-texture", largest, 64, Texture::kNoLimit);
    if (app.count("--draw-fps")) o.drawFps = WholeNumber<int>("--draw-fps", drawFps, 1, 1000);
    // An empty name would quietly mean "none": the output asked for would never be written.
    if (dataDir->count() && o.dataDir.empty()) Refuse("--data-dir", "", "a folder");
    if (events->count() && o.eventsPath.empty()) Refuse("--events", "", "a file name");
    if (log->count() && o.logPath.empty()) Refuse("--log", "", "a file name");
    if (screenshot->count() && o.screenshotPath.empty()) Refuse("--screenshot", "", "a file name");
    if (!ParseSize(size, o.width, o.height)) Refuse("--size", size, "WxH between 16x16 and 8192x8192");
    for (const std::string& s : shotsAt) {
      if (s == "last") {
        o.screenshotFrames.push_back(-1);
        continue;
      }
      // A typed "-1" parses but is refused as negative, so the marker for the last frame can be
      // asked for only by the word 'last'.
      long f = -1;
      const auto [next, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
      if (ec != std::errc() || next != s.data() + s.size() || s.empty() || f < 0)
        Refuse("--screenshot-at", s, "a frame number or 'last'");
      o.screenshotFrames.push_back(f);
    }
    for (const std::string& t : taps) {
      float x = 0, y = 0;
      long f = 0;
      char tail = 0;
      // The %c is there to catch trailing text: "100,200@30" fills three values, "100,200@30x"
      // fills four and is refused. %f also reads "nan" and "inf", hence the isfinite checks.
      if (std::sscanf(t.c_str(), "%f,%f@%ld%c", &x, &y, &f, &tail) != 3 || f < 1 || !std::isfinite(x) ||
          !std::isfinite(y))
        Refuse("--tap", t, "X,Y@FRAME with FRAME >= 1");
      o.taps.push_back({x, y, f});
    }
    // Frames without a file are refused, but a file without frames is fine: it gets the last frame
    // below.
    if (!o.screenshotFrames.empty() && o.screenshotPath.empty())
      throw UsageError{"--screenshot-at needs --screenshot FILE"};
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a CLI::ParseError, so its catch must come before that one, or --help
    // would end with exit code 2.
    std::cout << app.help();
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    std::cerr << "hillfire: " << e.what() << "; see --help\n";
    return {std::nullopt, 2};
  } catch (const UsageError& e) {
    std::cerr << "hillfire: " << e.line << "; see --help\n";
    return {std::nullopt, 2};
  }
  if (!language.empty()) o.language = language;
  // Must stay after the check that pairs the two flags, which looks at the frames the user asked
  // for.
  if (!o.screenshotPath.empty() && o.screenshotFrames.empty()) o.screenshotFrames.push_back(-1);
  return {o, 0};
}

long FrameCap(const AppOptions& o, bool headless) {
  // ParseOptions lets no --max-frames below 1 through, so a value of 0 or more means it was given.
  // Otherwise a window gets the -1 back, meaning no limit.
  if (o.maxFrames >= 0 || !headless) return o.maxFrames;
  if (!o.autoplay) return 36000;
  // With 1 battle the cap is that of two, 600000 frames; with 5 it is 1500000.
  return kFramesPerAutoplayBattle * std::max(2L, static_cast<long>(o.battles));
}

}  // namespace hf

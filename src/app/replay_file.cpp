/*
 * Writes a battle's replay as text, one JSON value to a line, and reads such text back under
 * strict checks. The line functions each return one finished line, and ParseReplay expects them in
 * the order header, then frames and saved marks, then at most one end. Frames wait in a pending
 * list until a saved or end line covers them, so a file cut short loses just its tail. The readers
 * report trouble by throwing Damaged, which ParseReplay turns into an error text. What is written
 * and what is read must change together, and a change of layout calls for a new Replay::kFormat.
 */
#include "app/replay_file.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

#ifndef HF_VERSION
#define HF_VERSION "0.0.0"
#endif

namespace hf {

namespace {

using json = nlohmann::json;

// That is 5184000 frames at 60 a second, the upper bound for frame, saved and end numbers. These
// limits are applied on reading; the line functions do not check them.
constexpr long kMaxFrames = 60L * 60 * 60 * 24;  // a day of play
constexpr int kMaxPointerId = 1000;
constexpr float kMaxCoordinate = 100000;
constexpr int kMaxScreen = 16384;

// FNV-1a, 64 bits: enough to tell a damaged file from a whole one.
uint64_t Fnv(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  // The bytes are taken as unsigned char so that one above 127 is not sign-extended into the upper
  // bits of h. The product wraps modulo 2^64, which is well defined for an unsigned type.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The width is fixed, 16 digits and the closing zero, so two checks can be compared as text: 255
// gives 00000000000000ff.
std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Widening a float to double is exact, and the double is printed with enough digits to read back
// the same, so CoordIn returns the very float that was recorded.
json Coord(float v) { return static_cast<double>(v); }

// Carries the finished error text. Fail wraps its reason in "damaged (...)"; the version mismatch
// in ReadHeader throws this directly, because such a file is whole.
struct Damaged {
  std::string why;
};
[[noreturn]] void Fail(const std::string& why) { throw Damaged{"damaged (" + why + ")"}; }

// A number with a fraction part, even 3.0, is refused. An unsigned value above 2^63-1 turns
// negative in the long long and fails the lower bound, which is 0 or more in every call here. hi
// must fit an int for the cast to keep the value.
int IntIn(const json& v, long lo, long hi, const char* what) {
  if (!v.is_number_integer()) Fail(std::string(what) + " is not a whole number");
  const long long x = v.get<long long>();
  if (x < lo || x > hi) Fail(std::string(what) + " is out of range");
  return static_cast<int>(x);
}

long LongIn(const json& v, long lo, long hi, const char* what) {
  if (!v.is_number_integer()) Fail(std::string(what) + " is not a whole number");
  const long long x = v.get<long long>();
  if (x < lo || x > hi) Fail(std::string(what) + " is out of range");
  return static_cast<long>(x);
}

// Whole numbers are accepted too. The range is checked on the double, before the narrowing, so the
// cast cannot overflow.
float CoordIn(const json& v, const char* what) {
  if (!v.is_number()) Fail(std::string(what) + " is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) Fail(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

// Returns a reference into o, so the parsed line must outlive the result. The object check comes
// first, so a value of another type is reported as a missing field.
const json& Field(const json& o, const char* key) {
  if (!o.is_object() || !o.contains(key)) Fail(std::string("\"") + key + "\" is missing");
  return o.at(key);
}

// A braced list becomes a JSON array here because its elements are not all [text, value] pairs: a
// key 3 pressed gives ["k",3]. EventFrom reads the same shapes, so a new kind needs its letter in
// both.
json EventJson(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Down:
      return {"d", e.id, Coord(e.pos.x), Coord(e.pos.y)};
    case K::Move:
      return {"m", e.id, Coord(e.pos.x), Coord(e.pos.y)};
    case K::Up:
      return {"u", e.id};
    // The letters differ by case alone: "k" is a press, "K" a release.
    case K::KeyDown:
      return {"k", e.id};
    case K::KeyUp:
      return {"K", e.id};
    case K::Resize:
      return {"s", static_cast<int>(e.pos.x), static_cast<int>(e.pos.y)};
  }
  // Reached for a kind the switch does not list; EventFrom refuses the empty array.
  return json::array();
}

InputEvent EventFrom(const json& a) {
  using K = InputEvent::Kind;
  if (!a.is_array() || a.empty() || !a[0].is_string()) Fail("an input is not [kind, ...]");
  const std::string kind = a[0].get<std::string>();
  if (kind.size() != 1) Fail("an input's kind is not one letter");
  InputEvent e;
  // n counts the letter as well, the message does not: ["d",0,12.5] has size 3, not 4, and is
  // reported as 2 values. It must run before a[1] and later are read, since indexing a const array
  // past its end is undefined.
  auto need = [&](size_t n) {
    if (a.size() != n) Fail("input \"" + kind + "\" has " + std::to_string(a.size() - 1) + " values");
  };
  if (kind == "d" || kind == "m") {
    need(4);
    e.kind = kind == "d" ? K::Down : K::Move;
    e.id = IntIn(a[1], 0, kMaxPointerId, "a pointer id");
    e.pos = {CoordIn(a[2], "a pointer's x"), CoordIn(a[3], "a pointer's y")};
  } else if (kind == "u") {
    need(2);
    e.kind = K::Up;
    e.id = IntIn(a[1], 0, kMaxPointerId, "a pointer id");
  } else if (kind == "k" || kind == "K") {
    need(2);
    e.kind = kind == "k" ? K::KeyDown : K::KeyUp;
    e.id = IntIn(a[1], 0, kKeyCount - 1, "a key");
  } else if (kind == "s") {
    need(3);
    e.kind = K::Resize;
    e.pos = {static_cast<float>(IntIn(a[1], 1, kMaxScreen, "a screen width")),
             static_cast<float>(IntIn(a[2], 1, kMaxScreen, "a screen height"))};
  } else {
    Fail("unknown input \"" + kind + "\"");
  }
  return e;
}

void ReadHeader(const json& h, std::string_view version, Replay& r) {
  if (!h.is_object() || h.value("replay", "") != "hillfire") Fail("it is not a replay");
  const int format = IntIn(Field(h, "format"), 0, 1 << 20, "the format");
  const json& v = Field(h, "version");
  if (!v.is_string()) Fail("the version is not text");
  r.version = v.get<std::string>();
  // A version is short and plain (it goes into the one line that refuses the file).
  if (r.version.empty() || r.version.size() > 32 ||
      r.version.find_first_not_of("0123456789.abcdefghijklmnopqrstuvwxyz-+") != std::string::npos)
    Fail("the version is not a version");
  // Checked before the remaining fields are read, so a replay of another version is refused by its
  // version and not for a field that differs. Both the format and the version text must match
  // exactly.
  if (format != Replay::kFormat || r.version != version)
    throw Damaged{"recorded by version " + r.version + " (format " + std::to_string(format) + "); this is " +
                  std::string(version) + " (format " + std::to_string(Replay::kFormat) + ")"};
  const json& seed = Field(h, "seed");
  // The seed uses all 64 bits, up to 2^64-1, so it cannot go through LongIn, whose long long would
  // turn the upper half negative.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
    Fail("the seed is not a whole number");
  r.seed = seed.get<uint64_t>();
  const json& s = Field(h, "setup");
  r.setup.map = IntIn(Field(s, "map"), 0, 1000, "the ground");
  r.setup.tanks = IntIn(Field(s, "tanks"), 1, 7, "the tank count");
  r.setup.hotseatPeople = IntIn(Field(s, "hotseat_people"), 0, 4, "the hot-seat people");
  const json& sides = Field(s, "hotseat_sides");
  if (!sides.is_array() || sides.size() != 4) Fail("the hot-seat sides are not four");
  for (size_t i = 0; i < 4; ++i) r.setup.hotseatSides[i] = IntIn(sides[i], 0, 1, "a hot-seat side");
  r.setup.hotseatComputers = IntIn(Field(s, "hotseat_computers"), 0, 7, "the hot-seat computer tanks");
  const json& lang = Field(s, "language");
  // A language code ("zh", "ja"); one this build does not speak plays in the player's language.
  const auto isCode = [](const std::string& c) {
    return c.size() >= 2 && c.size() <= 8 &&
           std::all_of(c.begin(), c.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
  };
  if (!lang.is_string() || !isCode(lang.get<std::string>())) Fail("the language is not a language code");
  r.setup.language = lang.get<std::string>();
  const json& screen = Field(h, "screen");
  if (!screen.is_array() || screen.size() != 2) Fail("the screen is not [width, height]");
  r.screenWidth = IntIn(screen[0], 16, kMaxScreen, "the screen width");
  r.screenHeight = IntIn(screen[1], 16, kMaxScreen, "the screen height");
  const json& start = Field(h, "start");
  r.startFrame = LongIn(Field(start, "frame"), 0, 1L << 40, "the start frame");
  // The first frame is the start frame or the one after it: a start of 120 allows 120 or 121.
  r.firstFrame = LongIn(Field(start, "first"), r.startFrame, r.startFrame + 1, "the first frame");
  const json& t = Field(start, "time");
  if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0) Fail("the start time is wrong");
  r.startTime = t.get<double>();
  const json& held = Field(h, "held");
  const json& pointers = Field(held, "pointers");
  const json& keys = Field(held, "keys");
  const json& mouse = Field(held, "mouse");
  // The sizes are settled here, so the loops below are bounded and mouse[0] and mouse[1] exist.
  if (!pointers.is_array() || pointers.size() > 16 || !keys.is_array() || keys.size() > kKeyCount ||
      !mouse.is_array() || mouse.size() != 2)
    Fail("what is held at the start is not pointers, keys and the mouse");
  for (const json& p : pointers) {
    if (!p.is_array() || p.size() != 3) Fail("a held pointer is not [id, x, y]");
    r.held.pointers.push_back(
        {IntIn(p[0], 0, kMaxPointerId, "a pointer id"), Vec2{CoordIn(p[1], "x"), CoordIn(p[2], "y")}});
  }
  for (const json& k : keys) r.held.keys.push_back(IntIn(k, 0, kKeyCount - 1, "a key"));
  r.held.mouse = {CoordIn(mouse[0], "the mouse's x"), CoordIn(mouse[1], "the mouse's y")};
}

}  // namespace

const char* GameVersion() { return HF_VERSION; }

std::string ReplayHeaderLine(const Replay& r) {
  // Made as arrays from the start, so that nothing held is written as []; a plain json would be
  // null, which ReadHeader refuses.
  json pointers = json::array(), keys = json::array();
  for (const HeldInput::PointerAt& p : r.held.pointers)
    pointers.push_back({p.id, Coord(p.position.x), Coord(p.position.y)});
  for (int k : r.held.keys) keys.push_back(k);
  json h = {{"replay", "hillfire"},
            {"format", Replay::kFormat},
            {"version", r.version},
            {"seed", r.seed},
            {"setup",
             {{"map", r.setup.map},
              {"tanks", r.setup.tanks},
              {"hotseat_people", r.setup.hotseatPeople},
              {"hotseat_sides", r.setup.hotseatSides},
              {"hotseat_computers", r.setup.hotseatComputers},
              {"language", r.setup.language}}},
            {"screen", {r.screenWidth, r.screenHeight}},
            {"start", {{"frame", r.startFrame}, {"first", r.firstFrame}, {"time", r.startTime}}},
            {"held",
             {{"pointers", pointers}, {"keys", keys}, {"mouse", {Coord(r.held.mouse.x), Coord(r.held.mouse.y)}}}}};
  return h.dump() + "\n";
}

std::string ReplayFrameLine(const Replay::Frame& f) {
  // A frame 42 in which key 3 is pressed gives [42,["k",3]]; without events it is [42].
  json line = json::array({f.index});
  for (const InputEvent& e : f.events) line.push_back(EventJson(e));
  return line.dump() + "\n";
}

// Gives an object such as {"saved":600}. It vouches for all frame lines above it and, since frame
// numbers may have gaps, for the frames up to 600 that have no line.
std::string ReplaySavedLine(long frame) { return json{{"saved", frame}}.dump() + "\n"; }

// above must be the exact text of the file before this line, header and line breaks included,
// because ParseReplay computes the check over the same bytes.
std::string ReplayEndLine(long frames, std::string_view result, std::string_view above) {
  return json{{"end", frames}, {"result", std::string(result)}, {"check", Hex(Fnv(above))}}.dump() + "\n";
}

ReplayRead ParseReplay(std::string_view text, std::string_view version) {
  ReplayRead out;
  Replay r;
  try {
    size_t at = 0;
    bool header = false;
    std::vector<Replay::Frame> pending;  // frames not yet covered by a "saved" line
    long lastFrame = 0;
    while (at < text.size()) {
      const size_t nl = text.find('\n', at);
      if (nl == std::string_view::npos) break;  // cut short while being written: left out
      const std::string_view line = text.substr(at, nl - at);
      // Kept because at moves on before the line is read, and the end line's check covers the text
      // up to its own start.
      const size_t lineStart = at;
      at = nl + 1;
      if (r.ended) Fail("there are lines after its end");
      // With exceptions off, bad JSON comes back as a discarded value, so it gets a message of its
      // own.
      json v = json::parse(line, nullptr, false);
      if (v.is_discarded()) Fail("a line is not JSON");
      if (!header) {
        ReadHeader(v, version, r);
        header = true;
        out.goodBytes = at;
        continue;
      }
      if (v.is_array()) {
        if (v.empty()) Fail("a frame line is empty");
        Replay::Frame f;
        // Frame numbers start at 1 or later and strictly rise, so a repeated or earlier frame is
        // refused; gaps are allowed.
        f.index = LongIn(v[0], lastFrame + 1, kMaxFrames, "a frame number");
        // 257 is the frame number and up to 256 inputs.
        if (v.size() > 257) Fail("a frame has too many inputs");
        for (size_t i = 1; i < v.size(); ++i) f.events.push_back(EventFrom(v[i]));
        lastFrame = f.index;
        pending.push_back(std::move(f));
      } else if (v.is_object() && v.contains("saved")) {
        // A save may not lie before an earlier save or before the last frame read. With frames 5
        // and 9 above it, 9 or 60 is accepted and 8 is refused.
        const long saved = LongIn(v.at("saved"), std::max(r.saved, lastFrame), kMaxFrames, "a saved frame");
        r.saved = saved;
        for (Replay::Frame& f : pending) r.frames.push_back(std::move(f));
        pending.clear();
        // Moves past the header, a save or the end, not past a frame line, so cutting the text
        // here leaves no frame without its save.
        out.goodBytes = at;
      } else if (v.is_object() && v.contains("end")) {
        const long end = LongIn(v.at("end"), std::max(r.saved, lastFrame), kMaxFrames, "the end frame");
        const json& result = Field(v, "result");
        const json& check = Field(v, "check");
        if (!result.is_string() || (result != "won" && result != "lost" && result != "left"))
          Fail("the result is not won, lost or left");
        // A replay that did not end has no such line, so it is accepted on the checks of its
        // single lines alone.
        if (!check.is_string() || check.get<std::string>() != Hex(Fnv(text.substr(0, lineStart))))
          Fail("its check does not match what it holds");
        r.saved = end;
        r.ended = true;
        r.result = result.get<std::string>();
        for (Replay::Frame& f : pending) r.frames.push_back(std::move(f));
        pending.clear();
        out.goodBytes = at;
      } else {
        Fail("a line is neither a frame, a save nor the end");
      }
    }
    // Empty text ends up here, and so does a header without its line break.
    if (!header) Fail("it has no header line");
  } catch (const Damaged& d) {
    // goodBytes may already be above 0 here; the replay left empty is what marks the failure.
    out.error = d.why;
    return out;
  } catch (const nlohmann::json::exception& e) {
    // Thrown by the library's own conversions, for example when "replay" in the header is a
    // number.
    out.error = std::string("damaged (a value of the wrong type: ") + e.what() + ")";
    return out;
  }
  // Frames still pending are dropped. With a header, frames 1 and 2, a save at 2 and then frame 3,
  // the replay holds frames 1 and 2, and goodBytes ends after the save.
  out.replay = std::move(r);
  return out;
}

}  // namespace hf

// The terrain tool, run as a program on small pictures written here: its outlines and islands
// agree with the terrain maths, the picture keeps its way up, and bad input gets one line, exit 2.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace {

namespace fs = std::filesystem;
using Solid = std::function<bool(int, int)>;  // column, row from the bottom

// The two streams are kept apart because results arrive as JSON on standard output and complaints
// on standard error. The exit code stays -1 if the tool could not be started or did not exit
// normally.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class TerrainTool : public ::testing::Test {
 protected:
  hf::test::TempDir tmp{"hf-terrain-tool"};
  // Members are initialised in the order they are declared, so tmp must stay above this line.
  fs::path dir = tmp.path();

  // A PNG whose row 0 (the bottom row as the game counts) is the file's last row.
  std::string writePng(const std::string& name, int w, int h, const Solid& solid) {
    // This format puts red, green, blue and alpha in that byte order in memory on any machine,
    // which the indexes 0 to 3 below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      // Rows are stepped by pitch, as a surface may pad each row beyond 4 * w bytes.
      auto* line = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w; ++x) {
        const int row = h - 1 - y;
        std::uint8_t* p = line + 4 * x;
        // Colours change with column and row so that a flipped or shifted picture shows up later.
        // The values wrap at 256: column 39 gives 351, stored as 95.
        p[0] = std::uint8_t(x * 9), p[1] = std::uint8_t(row * 5), p[2] = 77;
        // Solid pixels get an alpha from 1 to 255, never 0, so even the faintest, such as alpha 1
        // at (0, 0), must be read as ground.
        p[3] = solid(x, row) ? std::uint8_t(1 + (x + row) % 255) : 0;
      }
    }
    const std::string path = (dir / name).string();
    // This has to be an EXPECT, since ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
  }

  std::string writeBytes(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  ToolRun run(const std::string& args) {
    // A pipe from popen carries only one stream, so standard error goes to a file that each run
    // overwrites.
    const std::string errPath = (dir / "stderr.txt").string();
    const std::string cmd = std::string(HF_BINARY_DIR "/hillfire-terrain ") + args + " 2>" + errPath;
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Waiting for the tool to end comes before reading the error file, which is complete only
    // then.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return r;
  }
};

// Built from the same rule that writePng takes, so the expected bits do not depend on reading a
// PNG.
hf::BinaryImage bitsOf(int w, int h, const Solid& solid) {
  hf::BinaryImage b(w, h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) b.Set(c, r, solid(c, r));
  return b;
}

// Works out the expected paths with the library: outline makes a new image and getPaths then uses
// it up.
nlohmann::json pathsJson(hf::BinaryImage b) {
  hf::BinaryImage lines = hf::outline(b);
  nlohmann::json out = nlohmann::json::array();
  for (const hf::Path& p : hf::getPaths(lines)) {
    nlohmann::json pts = nlohmann::json::array();
    // A braced pair of numbers becomes the array [x, y]; nlohmann::json would treat it as a key
    // and value only if the first were a string.
    for (const hf::Point& q : p) pts.push_back({int(q.x), int(q.y)});
    out.push_back(pts);
  }
  return out;
}

TEST_F(TerrainTool, TracePrintsTheOutlinePathsWithRowZeroAtTheBottom) {
  // An L: a 12 x 4 foot along the bottom and a 4-wide post up the left side.
  const Solid l = [](int c, int r) { return r < 4 || c < 4; };
  const std::string png = writePng("l.png", 12, 10, l);
  const ToolRun r = run("trace " + png);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["width"], 12);
  EXPECT_EQ(j["height"], 10);
  EXPECT_EQ(j["paths"], nlohmann::json::parse("[[[0,0],[0,9],[3,9],[3,3],[11,3],[11,0]]]"));
  EXPECT_FALSE(j.contains("islands"));
  // The report is written as it is made; byte for byte it is what a JSON library prints.
  EXPECT_EQ(r.out, j.dump() + "\n");
}

TEST_F(TerrainTool, TraceAgreesWithTheLibraryWithAndWithoutTidying) {
  // Two discs are mixed with a one-pixel row, a one-pixel column and scattered specks above row
  // 25, so the trace meets thick, thin and isolated ground.
  const Solid blobs = [](int c, int r) {
    return std::hypot(c - 20.0, r - 12.0) < 9 || std::hypot(c - 45.0, r - 20.0) < 6 || (r == 3 && c > 30) ||
           (c == 58 && r > 5) || ((c * 7 + r * 3) % 11 == 0 && r > 25);
  };
  const std::string png = writePng("blobs.png", 64, 33, blobs);
  const hf::BinaryImage bits = bitsOf(64, 33, blobs);
  for (bool tidy : {true, false}) {
    SCOPED_TRACE(tidy);
    const ToolRun r = run("trace " + png + (tidy ? "" : " --no-tidy"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // The tool tidies unless told not to, so the expected bits are tidied only when the option is
    // left off.
    EXPECT_EQ(j["paths"], pathsJson(tidy ? hf::tidyBinaryImage(bits) : bits));
  }
}

TEST_F(TerrainTool, CarveCutsCratersAndListsIslandsInSplitOrder) {
  const std::string png = writePng("solid.png", 40, 20, [](int, int) { return true; });
  const std::string out = (dir / "out.png").string();
  const ToolRun r = run("carve " + png + " --crater 20,10,10 --crater 2.5,17.25,2.5 --islands --out " + out);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  hf::BinaryImage bits = bitsOf(40, 20, [](int, int) { return true; });
  hf::clearDisc(bits, 20, 10, 10);
  // The second crater has a fractional radius and is cut here pixel by pixel, with the edge
  // counted as inside. Pixel (0, 17) is about 2.51 from its centre and stays solid, so column 0
  // survives and the first island's box is unchanged.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (std::sqrt((x - 2.5f) * (x - 2.5f) + (y - 17.25f) * (y - 17.25f)) <= 2.5f) bits.Set(x, y, false);
  // The bits are traced as carved, with no tidying after the cut.
  EXPECT_EQ(j["paths"], pathsJson(bits));
  // This must stop the test on failure, because the loop below indexes both entries.
  ASSERT_EQ(j["islands"].size(), 2u);
  const auto islands = hf::findIslands(bits);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(j["islands"][k]["box"],
              nlohmann::json({islands[k].minX, islands[k].minY, islands[k].maxX, islands[k].maxY}));
    EXPECT_EQ(j["islands"][k]["pixels"], islands[k].count);
  }
  EXPECT_EQ(j["islands"][0]["box"], nlohmann::json({0, 0, 19, 19}));
  EXPECT_EQ(j["islands"][1]["box"], nlohmann::json({21, 0, 39, 19}));
  // The carved picture: same way up, cleared pixels transparent with their colour kept.
  SDL_Surface* loaded = IMG_Load(out.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader may return another pixel format, so the picture is converted before its bytes are
  // read as red, green, blue and alpha.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(s->w, 40);
  ASSERT_EQ(s->h, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int row = 19 - y;
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
      // Colour is checked on cleared pixels as well as solid ones; only alpha may differ from what
      // writePng stored.
      EXPECT_EQ(p[0], std::uint8_t(x * 9));
      EXPECT_EQ(p[1], std::uint8_t(row * 5));
      EXPECT_EQ(p[3], bits.Get(x, row) ? std::uint8_t(1 + (x + row) % 255) : 0) << x << "," << row;
    }
  }
  SDL_FreeSurface(s);
}

// Makes just the start of a PNG, enough to claim any size without holding a picture. The explicit
// string lengths keep the zero bytes, at which a plain literal would be cut short.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  b += std::string("\0\0\0\x0dIHDR", 8);
  // Both sizes go in with the highest byte first: 16385 becomes 00 00 40 01.
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  b += std::string(4, '\0');  // a CRC the size check never gets to
  return b;
}

TEST_F(TerrainTool, BadInputGetsOneLineOnStderrAndExitTwo) {
  const std::string good = writePng("good.png", 8, 8, [](int, int) { return true; });
  // The files are written while this table is being built, so they all exist before the first run.
  // The size cases use 16385, one more than the largest side accepted at the end of this test.
  const struct {
    const char* what;
    std::string args;
  } cases[] = {
      {"missing file", "trace " + (dir / "nothing.png").string()},
      {"a folder", "trace " + dir.string()},
      {"not a PNG", "trace " + writeBytes("text.png", "just some text, not a picture\n")},
      {"empty file", "trace " + writeBytes("empty.png", "")},
      {"damaged PNG", "trace " + writeBytes("cut.png", pngHeader(8, 8) + "garbage")},
      {"zero width", "trace " + writeBytes("zero.png", pngHeader(0, 8))},
      {"too wide", "trace " + writeBytes("wide.png", pngHeader(16385, 1))},
      {"too high", "carve " + writeBytes("high.png", pngHeader(1, 16385)) + " --crater 1,1,1"},
      {"two numbers", "carve " + good + " --crater 1,2"},
      {"four numbers", "carve " + good + " --crater 1,2,3,4"},
      {"words", "carve " + good + " --crater a,b,c"},
      {"not finite", "carve " + good + " --crater 1,nan,3"},
      {"negative radius", "carve " + good + " --crater=1,1,-2"},
      {"trailing text", "carve " + good + " --crater 1,2,3x"},
      {"one bad among good", "carve " + good + " --crater 1,2,3 --crater 4,,5"},
      {"no crater", "carve " + good},
      {"no command", ""},
      {"unknown option", "trace " + good + " --frobnicate"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const ToolRun r = run(k.args);
    EXPECT_EQ(r.exitCode, 2);
    // Nothing may reach standard output, so a caller never mistakes part of a failed run for a
    // result.
    EXPECT_TRUE(r.out.empty()) << r.out;
    // An empty message must stop the test here, as back() below needs at least one character.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // One newline in all, and that at the very end, means exactly one finished line.
    EXPECT_EQ(r.err.back(), '\n');
  }
  // The largest allowed side is fine.
  const std::string edge = writePng("edge.png", 16384, 1, [](int c, int) { return c % 2 == 0; });
  const ToolRun ok = run("trace " + edge + " --no-tidy --islands");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // Every second column of 16384 is solid, which makes 8192 islands of one pixel each. Tidying is
  // off so that the drawn pixels are counted as they are.
  EXPECT_EQ(nlohmann::json::parse(ok.out)["islands"].size(), 8192u);
}

// A checkerboard of single pixels has an island in every other pixel, more than a report lists:
// the first ones are listed in order, the whole count is given (in the report and on stderr), and
// the tool holds a few bytes a pixel of the picture, whatever the number of islands.
TEST_F(TerrainTool, MillionsOfIslandsAreCountedAndTheFirstListedInLittleMemory) {
  const Solid checker = [](int c, int r) { return (c + r) % 2 == 0; };
  constexpr int kWide = 4096, kHigh = 2048;
  const std::string small = writePng("small.png", 64, 64, checker);
  const std::string big = writePng("checker.png", kWide, kHigh, checker);
  const std::string tool = HF_BINARY_DIR "/hillfire-terrain";
  const hf::test::ProgramRun few = hf::test::RunProgram(tool, {"trace", small, "--no-tidy", "--islands"}, 60);
  const hf::test::ProgramRun many = hf::test::RunProgram(tool, {"trace", big, "--no-tidy", "--islands"}, 60);
  ASSERT_EQ(few.exitCode, 0) << few.err;
  EXPECT_EQ(few.err, "");
  const auto all = nlohmann::json::parse(few.out);
  EXPECT_EQ(all["islands"].size(), 64u * 64u / 2u);
  EXPECT_FALSE(all.contains("islands_total"));

  ASSERT_EQ(many.exitCode, 0) << many.err;
  EXPECT_EQ(many.err, "hillfire-terrain: \"" + big + "\" has 4194304 islands; the first 100000 are listed\n");
  const auto j = nlohmann::json::parse(many.out);
  EXPECT_EQ(j["islands_total"], kWide * kHigh / 2);
  ASSERT_EQ(j["islands"].size(), 100000u);
  EXPECT_EQ(j["paths"], nlohmann::json::array()) << "a lone pixel has no outline path";
  // Column by column from the left, upwards in each: 1024 islands a column; the last listed is
  // number 671 of column 97, whose islands lie in the odd rows.
  EXPECT_EQ(j["islands"][0], nlohmann::json::parse(R"({"box":[0,0,0,0],"pixels":1})"));
  EXPECT_EQ(j["islands"][1024], nlohmann::json::parse(R"({"box":[1,1,1,1],"pixels":1})"));
  EXPECT_EQ(j["islands"][99999], nlohmann::json::parse(R"({"box":[97,1343,97,1343],"pixels":1})"));
  const long bytesPerPixel = (many.maxRssKb - few.maxRssKb) * 1024 / (kWide * kHigh);
  EXPECT_LE(bytesPerPixel, 6) << many.maxRssKb << " KB at most for " << kWide * kHigh << " pixels";
}

// A PNG made by hand, chunk by chunk, so a test knows where each chunk starts and ends. The image
// data is stored uncompressed, which needs no compressor here.
class HandMadePng {
 public:
  // Starts with the PNG signature; chunks are appended in the order of the calls, so IHDR must be
  // added first and IEND last.
  std::string bytes{"\x89PNG\r\n\x1a\n", 8};
  void chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers type and data. Six bytes
    // of data therefore add 4 + 4 + 6 + 4 = 18 bytes to the file.
    put32(std::uint32_t(data.size()));
    const std::string body = type + data;
    bytes += body;
    put32(crc(body));
  }
  static std::string be32(std::uint32_t v) {
    std::string b;
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xff);
    return b;
  }
  // A zlib stream of one stored block.
  static std::string stored(const std::string& raw) {
    std::string z("\x78\x01\x01", 3);
    // The length field has 16 bits, so raw may hold at most 65535 bytes; the picture below needs
    // 26.
    const auto len = std::uint16_t(raw.size());
    // The length goes in low byte first, followed by its complement: 26 is written as 1a 00 e5 ff.
    z += char(len & 0xff), z += char(len >> 8), z += char(~len & 0xff), z += char((~len >> 8) & 0xff);
    z += raw;
    // This is the Adler-32 checksum of the unpacked data. In the loop a must be updated before b,
    // which adds up the new values of a.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    return z + be32((b << 16) | a);
  }

 private:
  void put32(std::uint32_t v) { bytes += be32(v); }
  static std::uint32_t crc(const std::string& s) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char ch : s) {
      c ^= ch;
      // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
      // mixed in only for a set bit, without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
  }
};

// The faults found by feeding the tool damaged files: each ends at once with one line and exit 2,
// in little memory. A hang or a runaway read is killed at the deadline and fails.
TEST_F(TerrainTool, CutAndEndlessInputsEndAtOnceInLittleMemory) {
  const std::string tool = HF_BINARY_DIR "/hillfire-terrain";
  // 4 x 2 truecolour, one colour keyed transparent (tRNS), a text chunk, then the image data.
  HandMadePng png;
  png.chunk("IHDR", HandMadePng::be32(4) + HandMadePng::be32(2) + std::string("\x08\x02\0\0\0", 5));
  const std::size_t cutFrom = png.bytes.size();
  png.chunk("tRNS", std::string("\0\x10\0\x20\0\x30", 6));
  png.chunk("tEXt", std::string("Comment\0ground art for the tool", 31));
  const std::size_t cutTo = png.bytes.size();
  std::string raw;
  for (int row = 0; row < 2; ++row) {
    raw += '\0';  // no filter
    for (int x = 0; x < 4; ++x) raw += x == 1 ? std::string("\x10\x20\x30", 3) : std::string("\x99\x99\x99", 3);
  }
  png.chunk("IDAT", HandMadePng::stored(raw));
  png.chunk("IEND", "");

  const hf::test::ProgramRun whole =
      hf::test::RunProgram(tool, {"trace", writeBytes("whole.png", png.bytes), "--no-tidy", "--islands"}, 20);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const auto j = nlohmann::json::parse(whole.out);
  EXPECT_EQ(j["width"], 4);
  EXPECT_EQ(j["islands"].size(), 2u);  // the keyed column splits the picture in two

  struct Input {
    std::string what, path;
    std::string said = {};  // part of the line, when it matters which
  };
  std::vector<Input> inputs;
  for (std::size_t cut = cutFrom; cut < cutTo; ++cut) {
    inputs.push_back({"cut at " + std::to_string(cut),
                      writeBytes("cut" + std::to_string(cut) + ".png", png.bytes.substr(0, cut))});
  }
  // Cut after the picture's data is complete: in the data chunk's checksum or the end chunk.
  for (std::size_t cut = png.bytes.size() - 16; cut < png.bytes.size(); ++cut)
    inputs.push_back({"end cut at " + std::to_string(cut),
                      writeBytes("end" + std::to_string(cut) + ".png", png.bytes.substr(0, cut)),
                      "is cut off: the file ends before its end chunk"});
  // A wrong checksum on the data chunk (its last byte), then on the end chunk.
  for (std::size_t fromEnd : {13, 1}) {
    std::string damaged = png.bytes;
    damaged[damaged.size() - fromEnd] ^= 0x5a;
    inputs.push_back({"checksum " + std::to_string(fromEnd) + " from the end",
                      writeBytes("crc" + std::to_string(fromEnd) + ".png", damaged), "invalid chunk checksum"});
  }
  // A named pipe nobody writes to: opening it for reading would wait for a writer for ever.
  const std::string fifo = (dir / "pipe.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  inputs.push_back({"a pipe with no writer", fifo, "is not a regular file"});
  inputs.push_back({"/dev/zero", "/dev/zero", "is not a regular file"});
  inputs.push_back({"16384 x 16384", writeBytes("huge.png", pngHeader(16384, 16384))});
  inputs.push_back({"a picture as large as it claims",
                    writeBytes("claims.png", pngHeader(16384, 16384) + std::string(4096, 'x'))});
  long rss = 0;
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.what);
    const hf::test::ProgramRun r = hf::test::RunProgram(tool, {"trace", in.path}, 20);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(in.said), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    rss = std::max(rss, r.maxRssKb);
  }
  // Sanitizer builds carry tens of megabytes of their own; reading the claimed picture would take a gigabyte.
  EXPECT_LT(rss, 160 * 1024);
  const hf::test::ProgramRun huge = hf::test::RunProgram(tool, {"trace", (dir / "huge.png").string()}, 20);
  EXPECT_NE(huge.err.find("16384x16384, more than 33554432 pixels"), std::string::npos) << huge.err;
}

}  // namespace

// hillfire-terrain: checks ground art the way the game sees it.
//   hillfire-terrain trace IMAGE.png [--no-tidy] [--islands]
//   hillfire-terrain carve IMAGE.png --crater CX,CY,R [--crater ...] [--no-tidy] [--islands] [--out OUT.png]
// The bits come from the PNG's alpha (above zero is solid), tidied as a sprite's first frame does
// unless --no-tidy; craters clear every bit within R of (CX, CY) in pixels, rim included, with no
// tidying after them. One JSON object goes to stdout: width, height and the traced outline paths
// in pixel units with row 0 the picture's bottom row (the PNG's last row), and with --islands the
// four-connected islands in the order a split finds them: the first 100000, with "islands_total"
// and a line on stderr when there are more. Pictures may be up to 16384 pixels on a side and 32
// megapixels in all. Any bad input: one line on stderr, exit 2.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"
#include "terrain_check.h"

namespace {

constexpr int kExitBadInput = 2;

int BadInput(const std::string& line) {
  std::cerr << "hillfire-terrain: " << line << "\n";
  return kExitBadInput;
}

int Run(int argc, char** argv) {
  namespace tool = hf::terrain_tool;
  CLI::App app{"Checks ground art the way the game sees it: outlines, craters and islands."};
  app.require_subcommand(1);
  std::string image, outPath;
  std::vector<std::string> craterTexts;
  bool noTidy = false, islands = false;
  auto* trace = app.add_subcommand("trace", "print the traced outline paths of IMAGE.png");
  auto* carveCmd = app.add_subcommand("carve", "cut craters, then print the outline paths");
  for (CLI::App* sub : {trace, carveCmd}) {
    sub->add_option("image", image, "a PNG picture; alpha above zero is solid")->required();
    sub->add_flag("--no-tidy", noTidy, "keep the bits as read, without the start-up tidying");
    sub->add_flag("--islands", islands,
                  "also list the four-connected islands (the first " + std::to_string(tool::kMaxListedIslands) +
                      ", and how many there are when more)");
  }
  carveCmd->add_option("--crater", craterTexts, "CX,CY,R in pixels (row 0 at the bottom); repeatable")
      ->required()
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  carveCmd->add_option("--out", outPath, "write the carved picture here, the same way up as the input");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "hillfire-terrain: " << e.what() << " (see --help)\n";
    return kExitBadInput;
  }
  try {
    tool::CheckOptions options;
    options.tidy = !noTidy;
    options.islands = islands;
    for (const std::string& t : craterTexts) {
      tool::Crater k;
      std::string error;
      if (!tool::ParseCrater(t, k, error)) return BadInput(error);
      options.craters.push_back(k);
    }
    // The reader checks the signature, the file's size and the pixel budget before it decodes.
    hf::PngRead read = hf::ReadPngFile(image);
    if (!read.image) return BadInput(read.error);
    // One copy of the pixels at a time: the picture is turned over in place, and let go once its
    // bits are read (and the carved picture written).
    hf::PixelsRGBA8 px = tool::BottomUp(std::move(*read.image));
    read.image.reset();
    const hf::BinaryImage bits = tool::SolidBits(px, options);
    if (!outPath.empty()) {
      hf::ApplyBinaryImageToPixels(px, bits);
      const int width = px.width, height = px.height;
      std::string error;
      if (!hf::SavePngFile(outPath, width, height, tool::TopDown(std::move(px)), error)) return BadInput(error);
    }
    px = {};
    const tool::ReportCounts counts = tool::WriteReport(std::cout, bits, options);
    std::cout << std::flush;
    if (!std::cout) {
      std::cerr << "hillfire-terrain: cannot write the report to standard output\n";
      return 1;
    }
    if (counts.islands > counts.listedIslands)
      std::cerr << "hillfire-terrain: \"" << image << "\" has " << counts.islands << " islands; the first "
                << counts.listedIslands << " are listed\n";
    return 0;
  } catch (const std::bad_alloc&) {
    return BadInput("not enough memory for \"" + image + "\"");
  } catch (const std::exception& e) {
    return BadInput(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // What Run does not catch (setting up the command line) is a fault of the tool, not of its
  // input: one line and exit 1 rather than an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hillfire-terrain: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "hillfire-terrain: unexpected failure\n");
  }
  return 1;
}

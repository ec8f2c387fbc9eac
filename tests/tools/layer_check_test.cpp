// The layering check (scripts/check-layers.sh), run on small source trees written here: every
// kind of upward arrow is reported as "file:line: reason" and fails the run; a tree whose arrows
// all point down passes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 if the script could not be started or did not exit normally, which keeps
// such runs apart from a pass (0) and a report (1).
struct CheckRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

class LayerCheck : public ::testing::Test {
 protected:
  hf::test::TempDir tmp{"hf-layers"};

  // The file name is relative to the temporary tree. Parent folders are made first because
  // ofstream does not create them.
  void write(const std::string& file, const std::string& text) {
    const fs::path p = tmp / file;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // script reads it.
    std::ofstream(p) << text;
  }

  CheckRun run() {
    // Standard error joins the same pipe, so a shell or script error also shows up in the lines
    // and breaks the comparison.
    const std::string cmd = std::string(HF_SOURCE_DIR "/scripts/check-layers.sh ") + tmp.path().string() + " 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe is read to its end before this wait; a script blocked on a full pipe would
    // otherwise never finish.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) r.lines.push_back(l);
    return r;
  }
};

TEST_F(LayerCheck, DownwardArrowsPass) {
  write("src/platform/core/object.h", "#pragma once\n#include <vector>\n#include <nlohmann/json.hpp>\n");
  write("src/platform/physics/world.cpp", "#include <box2d/box2d.h>\n#include \"platform/core/object.h\"\n");
  write("src/platform/ui/button.cpp", "#include <SDL2/SDL.h>\n#include \"platform/render/texture.h\"\n");
  write("src/platform/render/texture.h", "#include <fontconfig/fontconfig.h>\n");
  write("src/terrain_core/bits.cpp", "#include \"terrain_core/bits.h\"\n#include <emmintrin.h>\n#include <bit>\n");
  write("src/shells/bullet.cpp",
        "#include \"shells/bullet.h\"\n#include \"terrain/sprite.h\"\n#include \"frontend/cue.h\"\n");
  // A header named without a folder is accepted, and an include inside a comment does not count as
  // an arrow.
  write("src/battle/tank.cpp",
        "#include \"tank.h\"\n#include \"shells/bullet.h\"\n// #include \"app/app.h\" in a comment\n");
  write("src/app/main.cpp", "#include \"scenes/scenes.h\"\n#include <CLI/CLI.hpp>\n");
  const CheckRun r = run();
  EXPECT_EQ(r.exitCode, 0);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(r.lines.empty()) << r.lines.front();
}

TEST_F(LayerCheck, EachUpwardArrowIsReportedWithItsFileAndLine) {
  write("src/shells/gift.cpp", "#include \"shells/gift.h\"\n\n#include \"battle/game.h\"\n");
  write("src/battle/tank.cpp",
        "#include <vector>\n  #  include <box2d/box2d.h>\n#include \"../shells/bullet.h\"\n");
  write("src/frontend/menu.cpp", "#include <AL/al.h>\n#include \"scenes/menu_scene.h\"\n");
  write("src/platform/core/log.cpp", "#include \"battle/game.h\"\n");
  // One file breaks two rules: it includes another runtime library's header, and an outside
  // library that belongs to that other one.
  write("src/platform/physics/body.cpp", "#include \"platform/render/sprite.h\"\n#include <SDL2/SDL.h>\n");
  write("src/terrain_core/tracer.cpp",
        "#include <cmath>\n#include <nlohmann/json.hpp>\n#include \"platform/core/math.h\"\n");
  write("src/terrain/sprite.cpp", "#include \"nowhere/thing.h\"\n");
  write("src/network/peer.cpp", "#include <vector>\n");
  const CheckRun r = run();
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> want = {
      "src/battle/tank.cpp:2: #include <box2d/box2d.h>: only the runtime (src/platform) includes Box2D",
      "src/battle/tank.cpp:3: #include \"../shells/bullet.h\": name the folder from src/ instead of a ../ path",
      "src/frontend/menu.cpp:1: #include <AL/al.h>: only the runtime (src/platform) includes OpenAL",
      "src/frontend/menu.cpp:2: #include \"scenes/menu_scene.h\": frontend sits below scenes and may not include it",
      "src/network/peer.cpp:1: src/network is in no layer: place it in the order in scripts/check-layers.sh and "
      "ARCHITECTURE.md",
      "src/platform/core/log.cpp:1: #include \"battle/game.h\": the runtime (src/platform) includes no game code",
      "src/platform/physics/body.cpp:1: #include \"platform/render/sprite.h\": platform/physics (physics) may include "
      "only the core and its own library, not media",
      "src/platform/physics/body.cpp:2: #include <SDL2/SDL.h>: belongs to the runtime library media, not to "
      "platform/physics",
      "src/shells/gift.cpp:3: #include \"battle/game.h\": shells sits below battle and may not include it",
      "src/terrain/sprite.cpp:1: #include \"nowhere/thing.h\": nowhere/ is no folder of src/",
      "src/terrain_core/tracer.cpp:2: #include <nlohmann/json.hpp>: the terrain maths includes the standard library "
      "only",
      "src/terrain_core/tracer.cpp:3: #include \"platform/core/math.h\": the terrain maths includes the standard "
      "library and itself only",
  };
  // The whole list is compared, so order counts: reports come sorted by path and then by line,
  // though the files were written in another order. An extra report fails as surely as a lost one.
  EXPECT_EQ(r.lines, want);
}

}  // namespace

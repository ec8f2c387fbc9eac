// The desktop main loop: frames until one says stop, then the closing step once, whose exit code
// the loop returns. (The browser's loop is driven by the page and tried by scripts/web.sh --test.)
#include "platform/core/main_loop.h"

#include <gtest/gtest.h>

#include <string>

namespace hf {
namespace {

TEST(MainLoop, RunsFramesUntilOneEndsThenTheClosingStepOnce) {
  std::string trace;
  int frames = 0;
  const int code = MainLoop::Run(
      [&] {
        trace += 'f';
        return ++frames < 3;
      },
      [&] {
        trace += 'd';
        return 7;
      });
  EXPECT_EQ(trace, "fffd");
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(MainLoop::pacedByHost());  // desktop frames keep their own pace
}

}  // namespace
}  // namespace hf

#pragma once
// Runs a built program as a child process, with a deadline, and reports how it ended: its exit code,
// what it wrote, and the most memory it held. A program that overruns the deadline is killed, so a
// hang fails the test instead of stopping the suite.
#include <string>
#include <vector>

namespace hf::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when it did not exit normally (killed, crashed)
  bool timedOut = false;
  std::string out, err;
  long maxRssKb = 0;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      double deadlineSeconds = 60);

}  // namespace hf::test

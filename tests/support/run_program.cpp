/*
 * Starts a program with fork and execv, polls for its end until the deadline, and gathers its exit
 * code, output and peak memory. Both output streams go to temporary files rather than pipes, so a
 * child that writes a lot cannot block on a full pipe while the parent only polls. The files are
 * made before the fork and are read and removed once the child has been reaped.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace hf::test {

namespace {

std::string ReadAndRemove(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  return text;
}

std::string TempFile(const char* tag) {
  std::string pattern = std::string(P_tmpdir) + "/hf-run-" + tag + "-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd >= 0) ::close(fd);
  return pattern;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, double deadlineSeconds) {
  ProgramRun r;
  const std::string outPath = TempFile("out"), errPath = TempFile("err");
  // argv points into these strings, so the vector must be complete before the pointers are taken.
  // Both are built before the fork, which leaves the child nothing to allocate.
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
    const int in = ::open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and stdio buffers inherited from the test. A failed open or
    // execv shows as exit code 127.
    if (out < 0 || err < 0 || in < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (pid < 0) return r;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      r.timedOut = true;
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.maxRssKb = usage.ru_maxrss;
  r.out = ReadAndRemove(outPath);
  r.err = ReadAndRemove(errPath);
  return r;
}

}  // namespace hf::test

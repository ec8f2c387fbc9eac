/*
 * Starts a program with its standard output and error sent to two temporary files, polls until it
 * ends or the deadline passes, then reads the files back and deletes them. Files rather than pipes
 * mean the child cannot block on a full pipe while the parent only waits. The files are read after
 * the child has been reaped, so everything it wrote itself is there.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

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

// mkstemp creates the file and writes its real name over the X's in place, so `pattern` ends up as
// the path; the child reopens it by name.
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
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // These pointers aim into the strings of `argvText`, which must stay unchanged until the spawn;
  // the null ends the list.
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A new process, never a copy of this one: the test process may have threads (the worker pool,
  // gtest's own), and a forked copy would hold their locks with none of the threads to free them.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    r.err = "could not start " + program;
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
  int status = 0;
  rusage usage{};
  for (;;) {
    // With WNOHANG this gives 0 while the child runs. Waiting comes before the deadline check, so
    // a child already finished is not marked as timed out.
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
  // exit(3) gives 3; death by a signal, SIGKILL included, gives -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.maxRssKb = usage.ru_maxrss;
  r.out = ReadAndRemove(outPath);
  r.err = ReadAndRemove(errPath);
  return r;
}

}  // namespace hf::test

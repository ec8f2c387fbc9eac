#pragma once
namespace hf {
// Parses the command line, runs the game and prints the summary line. Returns the exit code.
int RunApp(int argc, char** argv);
}  // namespace hf

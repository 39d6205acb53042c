#pragma once
// modStart: starts a program the way the bridge starts the main program -
// by its path and an argument vector, never through a shell, in a process
// of its own that the bridge does not wait for (it goes on after the bridge
// has ended, and no child is left unreaped).
#include <string>
#include <vector>

namespace bridge::modStart {

// Starts program (a full path) with the arguments, in the current folder
// (platform::Process::Start). Answers whether the program was started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace bridge::modStart

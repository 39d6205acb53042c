#pragma once
// modStart: starts a program the way the bridge starts the main program -
// by its path and an argument vector, never through a shell, in a process
// of its own that the bridge does not wait for (it goes on after the bridge
// has ended, and no child is left unreaped).
#include <string>
#include <vector>

namespace bridge::modStart {

// Starts program (a full path) with the arguments, in the current folder.
// Answers whether a process was made for it; a program that cannot be run
// is seen only by its silence.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace bridge::modStart

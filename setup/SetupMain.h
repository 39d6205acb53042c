#pragma once
// The start of setup: the command line chooses the role, the settings
// file beside the program (or beside the installed program named after
// "x") is read, and the role runs. Before that, files left in the pending
// list by an earlier removal are removed (Uninstall.h).
//
// The argument text is the arguments joined by blanks. One leading "/" is
// passed over; then "R" or "r" first asks for the uninstall (the rest is
// ignored), "x" (lower case only) is the uninstall run with the path from
// the text's third character on (blanks included), anything else the
// install wizard.
#include "setup/SetupState.h"

namespace setup {

enum class Role { Install, UninstallRequest, UninstallRun };

struct CommandLine {
  Role role = Role::Install;
  ustring path;  // UninstallRun: the installed setup program
};

CommandLine read_command_line(ustring_view arguments);

// Runs setup as the program does: own_path is the running program's file.
// Answers the exit code (1 in every case).
int setup_main(ustring_view arguments, ustring_view own_path, SetupState& state);

}  // namespace setup

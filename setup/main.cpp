// setup: installs and removes the product its settings file describes.
#include <filesystem>
#include <system_error>

#include "platform/Application.h"
#include "runtime/Cp932.h"
#include "setup/SetupMain.h"

// The arguments are joined with single blanks into one line, from which read_command_line takes
// the path after "x" as the whole rest, so blanks inside it survive.
int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  std::error_code ec;
  // The kernel's link names the running program's file whatever argv[0] says; argv[0] serves only
  // when the link cannot be read.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv[0], ec);
  runtime::ustring arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += u' ';
    arguments += runtime::FromUtf8(argv[i]);
  }
  platform::EnsureApplication();
  platform::App::setTitle(u"setup");
  setup::SetupState state;
  return setup::setup_main(arguments, runtime::FromUtf8(self.string()), state);
}

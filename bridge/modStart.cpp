/*
 * Builds one argument vector, the program's path first, converts each entry from UTF-8 and passes
 * it to Process::Start.
 */
#include "bridge/modStart.h"

#include "platform/Process.h"
#include "runtime/Cp932.h"

namespace bridge::modStart {

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<runtime::ustring> argv{runtime::FromUtf8(program)};
  for (const std::string& a : arguments) argv.push_back(runtime::FromUtf8(a));
  return platform::Process::Start(argv, u"");
}

}  // namespace bridge::modStart

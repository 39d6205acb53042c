// ZarvoA: the atlas's main program.
#include <string>

#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "runtime/Cp932.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  platform::EnsureApplication();
  platform::App::setTitle(frmMap::AppTitle);
  platform::App::setVersion(2, 1, 5);
  // The command line without the program's own path, its words joined by
  // blanks as the shell handed them over; a word with blanks is quoted.
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    std::u16string word = runtime::FromUtf8(argv[i]);
    if (word.find(u' ') != std::u16string::npos && argc == 2) word = u"\"" + word + u"\"";
    if (!line.empty()) line += u' ';
    line += word;
  }
  frmMap form(line);
  if (!form.Start()) return 1;
  return platform::Run();
}

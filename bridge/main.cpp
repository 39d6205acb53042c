// zarif: hands a place text to the running main program and starts it when
// none runs.
#include "bridge/frmZarif.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  platform::EnsureApplication();
  platform::App::setTitle(frmZarif::AppTitle);
  frmZarif form(frmZarif::CommandLine(argc, argv));
  if (!form.Start()) return 0;  // another bridge serves already
  return platform::Run(false);
}

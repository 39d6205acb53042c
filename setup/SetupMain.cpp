/*
 * Turns the command line into a role, fills the shared SetupState and starts that role. The paths
 * must be set before read_setup_inf, which reads through inf_path, and the roles rely on the
 * settings it loads.
 */
#include "setup/SetupMain.h"

#include "setup/SetupWizard.h"
#include "setup/Uninstall.h"

namespace setup {

CommandLine read_command_line(ustring_view arguments) {
  ustring_view a = arguments;
  if (!a.empty() && a.front() == u'/') a.remove_prefix(1);
  CommandLine c;
  if (!a.empty() && (a.front() == u'R' || a.front() == u'r')) {
    c.role = Role::UninstallRequest;
  } else if (!a.empty() && a.front() == u'x') {
    c.role = Role::UninstallRun;
    // "/x /opt/app/setup" has lost its first "/" here, so the path is "/opt/app/setup". A bare "x"
    // leaves the path empty, which setup_main refuses.
    if (a.size() > 2) c.path = ustring(a.substr(2));
  }
  return c;
}

int setup_main(ustring_view arguments, ustring_view own_path, SetupState& s) {
  process_pending_removals();
  const CommandLine c = read_command_line(arguments);
  s.own_path = ustring(own_path);
  // An uninstall run works on the installed program's folder and settings, not on those of the
  // running file.
  const ustring& source = c.role == Role::UninstallRun ? c.path : s.own_path;
  const std::size_t slash = source.rfind(u'/');
  s.setup_dir = slash == ustring::npos ? ustring() : source.substr(0, slash + 1);
  s.own_name = slash == ustring::npos ? source : source.substr(slash + 1);
  s.inf_name = inf_name_for(s.own_name);
  s.inf_path = s.setup_dir + s.inf_name;
  // Without an absolute folder there is no settings file to read.
  if (s.setup_dir.empty() || s.setup_dir.front() != u'/' || s.own_name.empty()) {
    error_box(u"設定ファイルが壊れているか、または見つかりません。");
    return 1;
  }
  if (!read_setup_inf(s)) return 1;
  switch (c.role) {
    case Role::UninstallRequest:
      uninstall_request(s);
      break;
    case Role::UninstallRun:
      run_uninstall(s);
      break;
    case Role::Install: {
      SetupWizard wizard(s);
      wizard.ShowModal();
      break;
    }
  }
  return 1;
}

}  // namespace setup

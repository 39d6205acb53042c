/*
 * Checks that a help file exists and hands its address to the desktop's opener, with a message box
 * and false when either step fails. The check and the address both use LocalPath, so they mean the
 * same file.
 */
#include "platform/WinHelp.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Url.h"
#include "runtime/Cp932.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string LocalPath(runtime::ustring_view helpFile) {
  runtime::ustring t(helpFile);
  for (char16_t& c : t)
    if (c == u'\\') c = u'/';
  std::error_code ec;
  // On failure absolute gives an empty path, which the check in WinHelp then reports as a missing
  // file.
  const fs::path p = fs::absolute(fs::path(runtime::ToUtf8(t)), ec);
  return p.lexically_normal().string();
}

}  // namespace

std::string HelpAddress(runtime::ustring_view helpFile, uint32_t topic) {
  // The path begins with "/", which is kept, so the address starts with three slashes.
  std::string address = "file://" + PercentEncode(LocalPath(helpFile), "/");
  if (topic != 0) address += "#ctx" + std::to_string(topic);
  return address;
}

bool WinHelp(const void*, runtime::ustring_view helpFile, uint32_t command, uint32_t data) {
  // Answered before the file is looked at, so quitting succeeds even without one.
  if (command == HELP_QUIT) return true;
  if (command != HELP_CONTEXT && command != HELP_FINDER) return false;
  struct stat st {};
  if (helpFile.empty() || ::stat(LocalPath(helpFile).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    MsgBox(u"ヘルプファイル " + runtime::ustring(helpFile) + u" が見つかりません。", vbOKOnly);
    return false;
  }
  if (Process::OpenAddress(runtime::FromUtf8(HelpAddress(helpFile, command == HELP_CONTEXT ? data : 0)))) return true;
  // Without a desktop opener the page can still be read: say where it is.
  MsgBox(u"ヘルプを表示できません。文書を開くプログラム (xdg-open) を起動できませんでした。\r\n"
         u"ブラウザーで次のファイルを開いてください:\r\n" +
             runtime::FromUtf8(LocalPath(helpFile)),
         vbOKOnly);
  return false;
}

}  // namespace platform

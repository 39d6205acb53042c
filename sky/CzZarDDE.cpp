/*
 * Links a host's label to an item of the atlas's DDE topic, and starts the bridge program with a
 * text. The Init calls set only item and topic; ModeSet then switches the link on. SendZarif needs
 * no label: it reads the folder from the settings, falls back to the chooser, stores a new choice
 * and starts the program found there.
 */
#include "sky/CzZarDDE.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "geo/WinPath.h"
#include "hostkit/WinIni.h"
#include "hostkit/modGetOpenFile.h"
#include "platform/Dde.h"
#include "platform/Process.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace sky {

using runtime::ustring;

namespace {

constexpr char16_t kTopic[] = u"zarvo-oru|zarvo";
constexpr char16_t kBridge[] = u"zarif";

platform::LinkTarget& Target(runtime::Object* dd) {
  if (!dd) throw runtime::Error(runtime::ErrObjectNotSet, "no label");
  auto* t = dynamic_cast<platform::LinkTarget*>(dd);
  if (!t) throw runtime::Error(runtime::ErrNotSupported, "the object has no link properties");
  return *t;
}

// The bridge of a folder: a regular file named "zarif" that may be run.
bool IsBridge(const std::string& path) {
  // stat follows links, so a link to a program counts. The type test keeps out folders, which can
  // pass the execute check as well.
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
         access(path.c_str(), X_OK) == 0;
}

// The name is appended without a separator, so folder must end in one: "/opt/z/" becomes
// "/opt/z/zarif", but "/opt/z" becomes "/opt/zzarif".
std::string BridgePath(const ustring& folder) {
  return runtime::ResolvePath(folder + kBridge).string();
}

// Starts program with one argument in folder, detached, by argument vector.
bool Spawn(const std::string& program, const std::string& argument, const std::string& folder) {
  return platform::Process::Start({runtime::FromUtf8(program), runtime::FromUtf8(argument)},
                                  runtime::FromUtf8(folder));
}

}  // namespace

CzZarDDE::CzZarDDE() {
  chooser_ = [](ustring& path) {
    int16_t index = 0;
    return hostkit::modGetOpenFile::ShowOpenDialog(path, u"ZarIfを選択してください。",
                                                    u"zarif|zarif", index,
                                                    geo::WinPath::GetAppPath(), nullptr);
  };
}

void CzZarDDE::Init_IK(runtime::Object* dd) {
  // Each setting has its own guard, so a refused item does not keep the topic from being set.
  runtime::ResumeNext([&] { Target(dd).setLinkItem(u"lblDDE_IK"); });
  runtime::ResumeNext([&] { Target(dd).setLinkTopic(kTopic); });
}

void CzZarDDE::Init_shsno(runtime::Object* dd) {
  Target(dd).setLinkItem(u"lblDDE_Shsno");
  Target(dd).setLinkTopic(kTopic);
}

void CzZarDDE::Init_Ifret(runtime::Object* dd) {
  Target(dd).setLinkItem(u"lbldde_ifret");
  Target(dd).setLinkTopic(kTopic);
}

bool CzZarDDE::ModeSet(runtime::Object* dd) {
  try {
    platform::LinkTarget& t = Target(dd);
    if (t.LinkMode() == 1) return true;
    t.setLinkMode(1);
    return true;
  } catch (const runtime::Error&) {
    return false;
  }
}

int32_t CzZarDDE::SendZarif(const ustring& sendtxt, int32_t mhWnd) {
  try {
    folder_ = hostkit::WinIni::IniGetStr(u"ZARIF", u"PATH", u"");
    if (folder_.empty() || !IsBridge(BridgePath(folder_))) {
      ustring chosen;
      if (!chooser_ || !chooser_(chosen)) return 0;
      // Only a program named as the bridge is taken.
      const ustring dir = geo::WinPath::GetDirPart(chosen);
      // What follows the folder part must equal the bridge's name exactly, case included;
      // otherwise the stored path stays as it was.
      if (chosen.substr(dir.size()) != kBridge) return 2;
      folder_ = dir;
      hostkit::WinIni::IniPutStr(u"ZARIF", u"PATH", folder_);
    }
    const std::string program = BridgePath(folder_);
    // A newly chosen file has passed only the name test so far. Its folder is already stored, but
    // while it holds no bridge the next call asks again.
    if (!IsBridge(program)) return 2;
    const std::string folder = runtime::ResolvePath(folder_).string();
    return Spawn(program, runtime::ToUtf8(sendtxt), folder) ? 33 : 2;
  } catch (const runtime::Error&) {
    return 2;
  }
}

}  // namespace sky

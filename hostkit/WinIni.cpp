#include "hostkit/WinIni.h"

#include "geo/WinPath.h"
#include "platform/Application.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Profile.h"

namespace hostkit::WinIni {

using runtime::ustring;
using runtime::ustring_view;

namespace {

ustring& BaseName() {
  static ustring name;
  return name;
}

// The platform's reader answered through a 255-byte buffer.
constexpr std::size_t kValueBuffer = 255;
// What must stay on the screen of a window put back in its place.
constexpr int32_t kReachPixels = 32;

// Left (or Top) as read when the window keeps kReachPixels on the screen
// from both sides along that axis, else 0.
int32_t Reachable(int32_t start, int32_t size, int32_t screen, int32_t reach) {
  const int64_t end = int64_t(start) + size;
  return (start < int64_t(screen) - reach && end > reach) ? start : 0;
}

}  // namespace

void SetIniName(ustring_view name) { BaseName() = ustring(name); }

ustring IniFileName() {
  // Only the last component counts: the file stays in the settings folder
  // whatever the host hands over.
  const ustring_view base = BaseName();
  const auto cut = base.find_last_of(u"\\/");
  ustring name(cut == ustring_view::npos ? base : base.substr(cut + 1));
  if (name.empty()) name = platform::App::EXEName();
  return name + u".INI";
}

ustring ProfileGetStr(ustring_view file, ustring_view section, ustring_view key,
                      ustring_view def) {
  return runtime::GetPrivateProfileString(section, key, def, file, kValueBuffer);
}

int32_t ProfileGetInt(ustring_view file, ustring_view section, ustring_view key, int32_t def) {
  return runtime::GetPrivateProfileInt(section, key, def, file);
}

void ProfilePutStr(ustring_view file, ustring_view section, ustring_view key,
                   ustring_view value) {
  try {
    runtime::WritePrivateProfileString(section, key, value, file);
  } catch (const runtime::Error&) {
    // A setting that cannot be written is lost, as the platform's writer lost it.
  }
}

ustring IniGetStr(ustring_view section, ustring_view key, ustring_view def) {
  return ProfileGetStr(IniFileName(), section, key, def);
}

int32_t IniGetInt(ustring_view section, ustring_view key, int32_t def) {
  return ProfileGetInt(IniFileName(), section, key, def);
}

void IniPutStr(ustring_view section, ustring_view key, ustring_view value) {
  ProfilePutStr(IniFileName(), section, key, value);
}

void IniGetForm(platform::Form& form, ustring_view section, int32_t left, int32_t top,
                int32_t width, int32_t height) {
  namespace Screen = platform::Screen;
  const int32_t tx = Screen::TwipsPerPixelX(), ty = Screen::TwipsPerPixelY();
  const ustring file = IniFileName();
  int32_t l = ProfileGetInt(file, section, u"Left", int32_t(left) * tx);
  int32_t t = ProfileGetInt(file, section, u"Top", int32_t(top) * ty);
  const int32_t w = ProfileGetInt(file, section, u"Width", int32_t(width) * tx);
  const int32_t h = ProfileGetInt(file, section, u"Height", int32_t(height) * ty);
  l = Reachable(l, w, Screen::Width(), kReachPixels * tx);
  t = Reachable(t, h, Screen::Height(), kReachPixels * ty);
  try {
    form.Move(float(l), float(t), float(w), float(h));
  } catch (const runtime::Error&) {
    // A size the window system cannot take: the window stays as it is.
  }
}

void IniPutForm(platform::Form& form, ustring_view section) {
  if (form.WindowState() != platform::vbNormal) form.setWindowState(platform::vbNormal);
  const ustring file = IniFileName();
  struct Edge {
    const char16_t* key;
    float value;
  };
  const Edge edges[] = {{u"Left", form.Left()},
                        {u"Top", form.Top()},
                        {u"Width", form.Width()},
                        {u"Height", form.Height()}};
  for (const Edge& e : edges) ProfilePutStr(file, section, e.key, runtime::Str(e.value));
}

}  // namespace hostkit::WinIni

#pragma once
// WinIni: the host's settings file (HostIniFile) as every host reaches it
// (the main program, the sky view, the composite control for itself, its
// inner controls through their settings events and the map tools), and the
// saved places of windows.
//
// The file is named anew on every call: the base name given to SetIniName
// (only its last path component: a name never climbs out of the settings
// folder), or, while that is empty, the running program's name; then
// ".INI". It carries no folder, so it lies in the settings folder of
// runtime/Profile.h and never in the current folder.
//
// Reading follows the private-profile rules: a missing file, section or key
// answers the default; blanks around a value and one pair of quotes are
// dropped; a text comes back cut to 254 code page 932 bytes; an integer is
// the value's leading decimal number (0 without digits). Nothing is cached.
// Writing never reports a failure: a value that cannot be written is lost.
//
// A window's place is kept in its own section as "Left", "Top", "Width" and
// "Height", twips as written by Str (a leading blank when not negative).
#include <cstdint>

#include "platform/Form.h"
#include "runtime/Strings.h"

namespace hostkit::WinIni {

// Keeps name as the base name of the settings file for the whole process.
void SetIniName(runtime::ustring_view name);
// The settings file's name: base name (or program name) + ".INI".
runtime::ustring IniFileName();

runtime::ustring IniGetStr(runtime::ustring_view section, runtime::ustring_view key,
                           runtime::ustring_view def);
int32_t IniGetInt(runtime::ustring_view section, runtime::ustring_view key, int32_t def);
void IniPutStr(runtime::ustring_view section, runtime::ustring_view key,
               runtime::ustring_view value);

// Moves form to the place kept in section; the defaults are pixels (turned
// into twips by the screen's twips per pixel). Left and Top are kept only
// where at least 32 pixels of the window stay on the screen on each side:
// Left below the screen's width less 32 pixels and Left + Width above 32
// pixels, and the same for Top with the height; a coordinate that fails
// becomes 0. Width and Height are used as read; a place the window system
// cannot take leaves the window where it is.
void IniGetForm(platform::Form& form, runtime::ustring_view section, int32_t left, int32_t top,
                int32_t width, int32_t height);
// Keeps form's place in section; a minimised or maximised window is set
// back to its normal state first, so that its normal place is kept.
void IniPutForm(platform::Form& form, runtime::ustring_view section);

// The same on a named settings file (a plain name: in the settings folder).
runtime::ustring ProfileGetStr(runtime::ustring_view file, runtime::ustring_view section,
                               runtime::ustring_view key, runtime::ustring_view def);
int32_t ProfileGetInt(runtime::ustring_view file, runtime::ustring_view section,
                      runtime::ustring_view key, int32_t def);
void ProfilePutStr(runtime::ustring_view file, runtime::ustring_view section,
                   runtime::ustring_view key, runtime::ustring_view value);

}  // namespace hostkit::WinIni

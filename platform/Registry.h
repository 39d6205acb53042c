#pragma once
// Registry: a small tree of keys holding named text values, for the
// installer's uninstall entries and the trees a product asks to have
// removed with it. It lives in the settings file "registry.ini" of the
// settings folder (runtime/Profile.h), so it is the user's own and
// survives like the other settings.
//
// Keys. A key is named by its root and a path of components separated by
// "\" ("SOFTWARE\Abc\Def"); components are compared without regard to
// letter case, as settings sections are. The empty path is the root
// itself: it can be enumerated but never written or deleted. An empty
// component ("A\\B", a leading or trailing "\") is error 5.
//
// Storage. Each key that holds values is one section named by the root's
// name and the path ("[HKEY_LOCAL_MACHINE\SOFTWARE\Abc]"); its values are
// the section's entries. A key exists while its section or a section of a
// key below it exists. Characters the settings file could not keep ("%",
// "[", "]", "=", ";", control characters, characters code page 932 cannot
// hold, blanks at either end) are written as %XX or %uXXXX and read back
// as they were, so any text survives a round trip; value texts are kept
// between double quotes, blanks and quotes inside them included.
//
// Errors: the file errors of runtime::WritePrivateProfileString when
// writing; reading never fails (a missing or unreadable file is an empty
// registry).
#include <cstddef>
#include <optional>

#include "runtime/Strings.h"

namespace platform::Registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

inline constexpr char16_t kFileName[] = u"registry.ini";

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
runtime::ustring_view RootName(Root root);

bool KeyExists(Root root, runtime::ustring_view key);
// The value name of key holds, or nullopt when the key or the value is
// not there. Error 5 for an empty name.
std::optional<runtime::ustring> QueryValue(Root root, runtime::ustring_view key, runtime::ustring_view name);
// Sets the value, creating the key (and so the keys above it). Error 5 for
// the root itself or an empty name.
void SetValue(Root root, runtime::ustring_view key, runtime::ustring_view name, runtime::ustring_view value);
// The name of the index-th direct sub-key of key (from 0, in the file's
// order, each once with its first spelling), or nullopt past the last.
std::optional<runtime::ustring> EnumKey(Root root, runtime::ustring_view key, std::size_t index);
// Deletes key with its values when it has no sub-keys. Answers true when
// the key is gone (it was not there, or it was deleted), false when it
// still has sub-keys and nothing was deleted. Error 5 for the root itself.
bool DeleteKey(Root root, runtime::ustring_view key);

}  // namespace platform::Registry

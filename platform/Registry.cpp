/*
 * Maps a tree of keys onto the flat section list of one settings file. A root and key path become
 * a single encoded section name, and a key without values of its own shows up only as the front
 * part of longer section names, so listing, existence and deletion all scan the section names.
 * Names and texts are escaped on the way in and unescaped on the way out. No state is kept between
 * calls; each call asks the profile functions afresh.
 */
#include "platform/Registry.h"

#include <array>
#include <string>
#include <vector>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/Profile.h"

namespace platform::Registry {

using runtime::ustring;
using runtime::ustring_view;

namespace {

// Indexed by the numeric value of Root, so the order must follow that enum. The texts are also the
// start of the stored section names: changing one cuts off the keys already saved under it.
constexpr std::array<std::u16string_view, 3> kRootNames = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                                           u"HKEY_LOCAL_MACHINE"};
constexpr char16_t kHex[] = u"0123456789ABCDEF";
// Long enough for any value an installer writes.
constexpr std::size_t kValueBuffer = 1 << 16;
// A default no stored value can equal: stored control characters are
// always escaped.
constexpr char16_t kAbsent[] = u"\x01";

bool Keeps(char16_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c < 0x80) return ustring_view(u"%[]=;").find(c) == ustring_view::npos;
  // Beyond ASCII, a character is kept only if it comes back from code page 932 unchanged; a
  // lookalike substitute would differ and so gets escaped.
  const char16_t one[1] = {c};
  return runtime::FromCp932(runtime::ToCp932(ustring_view(one, 1))) == ustring_view(one, 1);
}

// Two forms: 0x25 becomes "%25", U+00E9 becomes "%u00E9". As "u" is no hexadecimal digit, Decode
// can tell them apart by the character after "%".
void AppendEscape(ustring& out, char16_t c) {
  out += u'%';
  if (c < 0x80) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
    return;
  }
  out += u'u';
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
}

ustring Encode(ustring_view s) {
  ustring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A blank is escaped only as the first or last character: " a b " is stored as "%20a b%20".
    const bool atEnd = i == 0 || i + 1 == s.size();
    if (Keeps(s[i]) && !(atEnd && s[i] == u' '))
      out += s[i];
    else
      AppendEscape(out, s[i]);
  }
  return out;
}

int Hex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The code of the count hexadecimal digits at s[at], or -1.
long HexRun(ustring_view s, std::size_t at, int count) {
  if (at + count > s.size()) return -1;
  long v = 0;
  for (int i = 0; i < count; ++i) {
    const int d = Hex(s[at + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Undoes Encode. A "%" without enough valid digits behind it is copied as it stands, so a
// hand-edited "100%" reads back as "100%".
ustring Decode(ustring_view s) {
  ustring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'%') {
      const bool wide = i + 1 < s.size() && s[i + 1] == u'u';
      const long v = wide ? HexRun(s, i + 2, 4) : HexRun(s, i + 1, 2);
      if (v >= 0) {
        out += static_cast<char16_t>(v);
        // Together with the loop's own step this passes the 6 characters of "%uXXXX" or the 3 of
        // "%XX".
        i += wide ? 5 : 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The components of a key path; error 5 for an empty one.
std::vector<ustring> Components(ustring_view key) {
  std::vector<ustring> parts;
  if (key.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = key.find(u'\\', start);
    const ustring_view part = key.substr(start, cut == ustring_view::npos ? ustring_view::npos : cut - start);
    // After a trailing "\" start equals key.size(); substr then gives an empty part, so that case
    // ends here too.
    if (part.empty()) throw runtime::Error(runtime::ErrInvalidCall, "empty registry key component");
    parts.emplace_back(part);
    if (cut == ustring_view::npos) return parts;
    start = cut + 1;
  }
}

// Components are encoded one by one and joined afterwards, so every "\" in the result is a
// separator.
ustring Section(Root root, ustring_view key) {
  ustring s(RootName(root));
  for (const ustring& part : Components(key)) s += u'\\' + Encode(part);
  return s;
}

ustring NotRoot(Root root, ustring_view key) {
  if (key.empty()) throw runtime::Error(runtime::ErrInvalidCall, "the registry root itself");
  return Section(root, key);
}

ustring ValueName(ustring_view name) {
  if (name.empty()) throw runtime::Error(runtime::ErrInvalidCall, "empty registry value name");
  return Encode(name);
}

// The section names below section, each as the encoded path behind it.
std::vector<ustring> Below(const ustring& section) {
  // The trailing "\" belongs to the prefix, so that "A\BC" does not count as lying below "A\B".
  const ustring prefix = runtime::UCase(section + u'\\');
  std::vector<ustring> out;
  for (const ustring& name : runtime::GetProfileSectionNames(kFileName)) {
    if (name.size() > prefix.size() && runtime::UCase(name.substr(0, prefix.size())) == prefix)
      out.push_back(name.substr(prefix.size()));
  }
  return out;
}

bool SectionExists(const ustring& section) {
  for (const ustring& name : runtime::GetProfileSectionNames(kFileName))
    if (runtime::TextEqual(name, section)) return true;
  return false;
}

}  // namespace

ustring_view RootName(Root root) { return kRootNames[static_cast<std::size_t>(root)]; }

bool KeyExists(Root root, ustring_view key) {
  const ustring section = Section(root, key);
  // Section has already run, so a malformed path raises its error before existence is judged.
  return key.empty() || SectionExists(section) || !Below(section).empty();
}

std::optional<ustring> QueryValue(Root root, ustring_view key, ustring_view name) {
  // Encoded before the key is looked at, so an empty name is an error even when asked of the root.
  const ustring n = ValueName(name);
  if (key.empty()) return std::nullopt;
  const ustring v = runtime::GetPrivateProfileString(Section(root, key), n, kAbsent, kFileName, kValueBuffer);
  if (v == kAbsent) return std::nullopt;
  return Decode(v);
}

void SetValue(Root root, ustring_view key, ustring_view name, ustring_view value) {
  const ustring section = NotRoot(root, key);
  runtime::WritePrivateProfileString(section, ValueName(name), u'"' + Encode(value) + u'"', kFileName);
}

// With sections "A\X", "a\Y" and "B" below the key, index 0 gives "A" and index 1 gives "B".
// Positions are counted anew on each call, so deleting a sub-key moves the later ones down by one.
std::optional<ustring> EnumKey(Root root, ustring_view key, std::size_t index) {
  std::vector<ustring> seen;
  for (const ustring& rest : Below(Section(root, key))) {
    const ustring first = rest.substr(0, rest.find(u'\\'));
    bool known = false;
    for (const ustring& s : seen) known = known || runtime::TextEqual(s, first);
    if (known) continue;
    if (seen.size() == index) return Decode(first);
    seen.push_back(first);
  }
  return std::nullopt;
}

bool DeleteKey(Root root, ustring_view key) {
  const ustring section = NotRoot(root, key);
  if (!Below(section).empty()) return false;
  // Leaving out both entry and value removes the whole section. A parent without a section of its
  // own disappears along with its last sub-key.
  runtime::WritePrivateProfileString(section, std::nullopt, std::nullopt, kFileName);
  return true;
}

}  // namespace platform::Registry

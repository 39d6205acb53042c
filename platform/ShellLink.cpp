/*
 * Finds the user's folders for launchers and writes and reads desktop entry files. Save checks a
 * link, then builds its text in two layers: arguments are quoted for the command line first, and
 * the finished line is then escaped as a string value. OwnerOf goes the other way for a single
 * field, the owner mark that Save adds, so a caller can tell whose entry a file is. Nothing is
 * cached: the folders are worked out from the environment on each call.
 */
#include "platform/ShellLink.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace platform::ShellLink {

using runtime::ustring;
using runtime::ustring_view;

namespace {

namespace fs = std::filesystem;

constexpr char16_t kOwnerKey[] = u"X-Setup-Owner=";

// An unset variable reads as an empty text, so Base treats it like one that is set but empty.
ustring Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? runtime::FromUtf8(v) : ustring();
}

ustring Home() { return Env("HOME"); }

// An XDG base folder: the variable when it is an absolute path, else the
// fall-back under the home folder.
ustring Base(const char* variable, ustring_view fallback) {
  const ustring v = Env(variable);
  if (!v.empty() && v[0] == u'/') return v;
  return Home() + u'/' + ustring(fallback);
}

ustring WithSlash(ustring s) {
  if (s.empty() || s.back() != u'/') s += u'/';
  return s;
}

// XDG_DESKTOP_DIR="$HOME/Desktop" from user-dirs.dirs, or nullopt.
std::optional<ustring> UserDirsDesktop() {
  const ustring file = Base("XDG_CONFIG_HOME", u".config") + u"/user-dirs.dirs";
  std::string bytes;
  try {
    bytes = runtime::ReadAllBytes(file);
  } catch (const runtime::Error&) {
    return std::nullopt;
  }
  const ustring text = runtime::FromUtf8(bytes);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(u'\n', at);
    if (end == ustring::npos) end = text.size();
    ustring line = runtime::Trim(text.substr(at, end - at));
    at = end + 1;
    constexpr ustring_view key = u"XDG_DESKTOP_DIR=";
    // The key must open the trimmed line, which also passes over lines commented out with "#".
    if (line.compare(0, key.size(), key) != 0) continue;
    ustring v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
    // Only a leading $HOME is expanded: with HOME=/home/u, "$HOME/Desktop" becomes
    // "/home/u/Desktop".
    if (v.compare(0, 5, u"$HOME") == 0) v = Home() + v.substr(5);
    // The first absolute path wins; a relative value is passed over and the search goes on.
    if (!v.empty() && v[0] == u'/') return v;
  }
  return std::nullopt;
}

bool HasControl(ustring_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A string value of the format: "\" doubled (no other escapes are needed
// without control characters).
ustring StringValue(ustring_view s) {
  ustring out;
  for (char16_t c : s) {
    if (c == u'\\') out += u'\\';
    out += c;
  }
  return out;
}

// Undoes StringValue and also reads the format's \s, \t, \n and \r, which StringValue does not
// write. Before any other character the "\" is dropped; a lone one at the end stays.
ustring FromStringValue(ustring_view s) {
  ustring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size()) {
      const char16_t n = s[++i];
      out += n == u's' ? u' ' : n == u't' ? u'\t' : n == u'n' ? u'\n' : n == u'r' ? u'\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// One argument of Exec: quoted when it holds anything the format reserves,
// with '"', '`', '$' and '\' escaped inside the quotes, and '%' doubled
// everywhere (a field code otherwise).
ustring QuoteArgument(ustring_view a) {
  constexpr ustring_view reserved = u" \t\"'\\><~|&;$*?#()`";
  // An empty argument needs its quotes, or it would vanish between two blanks.
  bool quote = a.empty();
  for (char16_t c : a) quote = quote || reserved.find(c) != ustring_view::npos;
  ustring out;
  if (quote) out += u'"';
  for (char16_t c : a) {
    if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += u'\\';
    out += c;
    if (c == u'%') out += u'%';
  }
  if (quote) out += u'"';
  return out;
}

}  // namespace

ustring FolderPath(Folder folder) {
  switch (folder) {
    case Folder::Programs:
      return WithSlash(Base("XDG_DATA_HOME", u".local/share") + u"/applications");
    case Folder::Desktop:
      // A missing or unreadable user-dirs.dirs, or one without a usable entry, leads to Desktop
      // under the home folder.
      return WithSlash(UserDirsDesktop().value_or(Home() + u"/Desktop"));
    case Folder::Startup:
      return WithSlash(Base("XDG_CONFIG_HOME", u".config") + u"/autostart");
  }
  return {};
}

// With both slashes, "." and ".." refused, an accepted name is one component directly inside the
// folder it is joined to.
bool IsPlainName(ustring_view name) {
  if (name.empty() || name == u"." || name == u".." || HasControl(name)) return false;
  return name.find_first_of(u"/\\") == ustring_view::npos;
}

// Quotes switch blanks between separating and belonging to the word, and are themselves dropped:
// a"b c"d is the one word "ab cd". A "\" is an ordinary character here, and an unclosed quote runs
// to the end of the text.
std::vector<ustring> SplitArguments(ustring_view text) {
  std::vector<ustring> words;
  ustring word;
  bool inWord = false, quoted = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
      // Set by the quote itself, so that "" yields an empty word instead of none.
      inWord = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The result is quoted for the command line only; before it goes into a file it still needs
// StringValue, as in Save.
ustring ExecLine(ustring_view target, const std::vector<ustring>& arguments) {
  ustring line = QuoteArgument(target);
  for (const ustring& a : arguments) line += u' ' + QuoteArgument(a);
  return line;
}

void Save(ustring_view file, const Link& link, bool executable) {
  // The target must be an absolute path. Control characters are refused in every text because a
  // line break would end the value and start a new line of the entry.
  bool bad = link.name.empty() || link.target.empty() || link.target[0] != u'/';
  for (ustring_view s : {ustring_view(link.name), ustring_view(link.description), ustring_view(link.target),
                         ustring_view(link.owner)})
    bad = bad || HasControl(s);
  for (const ustring& a : link.arguments) bad = bad || HasControl(a);
  if (bad) throw runtime::Error(runtime::ErrInvalidCall, "link that a desktop entry cannot hold");
  ustring text = u"[Desktop Entry]\nType=Application\nName=" + StringValue(link.name) + u"\n";
  if (!link.description.empty()) text += u"Comment=" + StringValue(link.description) + u"\n";
  // Both layers show in an argument such as a$b: QuoteArgument makes it "a\$b" with its quotes,
  // and StringValue then writes "a\\$b". Swapping the order would leave the inner backslash
  // single.
  text += u"Exec=" + StringValue(ExecLine(link.target, link.arguments)) + u"\nTerminal=false\n";
  if (!link.owner.empty()) text += ustring(kOwnerKey) + StringValue(link.owner) + u"\n";
  const fs::path path = runtime::ResolvePath(file);
  std::error_code ec;
  // The error code is not looked at; a folder that could not be made matters only when the write
  // that follows needs it.
  fs::create_directories(path.parent_path(), ec);
  runtime::WriteAllBytes(file, runtime::ToUtf8(text));
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

std::optional<ustring> OwnerOf(ustring_view file) {
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link has no owner here, even when it points to
  // an entry that has one.
  if (::lstat(runtime::ResolvePath(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  ustring text;
  try {
    text = runtime::FromUtf8(runtime::ReadAllBytes(file));
  } catch (const runtime::Error&) {
    return std::nullopt;
  }
  bool inEntry = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(u'\n', at);
    if (end == ustring::npos) end = text.size();
    const ustring line = text.substr(at, end - at);
    at = end + 1;
    // Each group header switches this on or off, so an owner line in another group does not count.
    // The match is exact, without trimming.
    if (!line.empty() && line[0] == u'[') inEntry = line == u"[Desktop Entry]";
    if (inEntry && line.compare(0, std::char_traits<char16_t>::length(kOwnerKey), kOwnerKey) == 0)
      return FromStringValue(line.substr(std::char_traits<char16_t>::length(kOwnerKey)));
  }
  return std::nullopt;
}

}  // namespace platform::ShellLink

#include "runtime/Profile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace runtime {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

ustring TrimBlanks(ustring_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return ustring(s.substr(b, e - b));
}

ustring Fold(ustring_view s) { return UCase(TrimBlanks(s)); }

// One line of a settings file, its bytes kept as read.
struct Line {
  enum Kind { Other, Section, Entry };
  std::string raw;  // without its line end
  std::string end;  // "\r\n", "\r", "\n", or "" for a last line without one
  Kind kind = Other;
  ustring name;     // section name or key, trimmed, in the file's spelling
  ustring folded;   // name for comparison
  ustring value;    // Entry: the text after the first "=", as it stands
};

std::vector<Line> Parse(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t e = bytes.find_first_of("\r\n", i);
    Line line;
    if (e == std::string::npos) {
      line.raw = bytes.substr(i);
      i = bytes.size();
    } else {
      line.raw = bytes.substr(i, e - i);
      std::size_t len = bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n' ? 2 : 1;
      line.end = bytes.substr(e, len);
      i = e + len;
    }
    // Brackets and "=" are looked for in the decoded text: "[" and "]" can
    // be the second byte of a double-byte character.
    const ustring text = FromCp932(line.raw);
    const ustring trimmed = TrimBlanks(text);
    if (!trimmed.empty() && trimmed[0] == u'[') {
      std::size_t close = trimmed.find(u']');
      if (close != ustring::npos) {
        line.kind = Line::Section;
        line.name = TrimBlanks(ustring_view(trimmed).substr(1, close - 1));
      }
    } else if (!trimmed.empty() && trimmed[0] != u';') {
      std::size_t eq = text.find(u'=');
      if (eq != ustring::npos) {
        ustring key = TrimBlanks(ustring_view(text).substr(0, eq));
        if (!key.empty()) {
          line.kind = Line::Entry;
          line.name = std::move(key);
          line.value = text.substr(eq + 1);
        }
      }
    }
    line.folded = UCase(line.name);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Lines [first, last) of the first section named folded; first is the
// header. Not found: first == npos.
struct Range {
  std::size_t first = std::string::npos, last = 0;
};

Range FindSection(const std::vector<Line>& lines, const ustring& folded) {
  Range r;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::Section && lines[i].folded == folded) {
      r.first = i;
      r.last = i + 1;
      while (r.last < lines.size() && lines[r.last].kind != Line::Section) ++r.last;
      break;
    }
  }
  return r;
}

std::size_t FindKey(const std::vector<Line>& lines, Range r, const ustring& folded) {
  if (r.first == std::string::npos) return std::string::npos;
  for (std::size_t i = r.first + 1; i < r.last; ++i) {
    if (lines[i].kind == Line::Entry && lines[i].folded == folded) return i;
  }
  return std::string::npos;
}

// The parsed file; a file that cannot be read has no lines.
std::vector<Line> Load(ustring_view file) {
  try {
    return Parse(ReadAllBytes(FromUtf8(ProfilePath(file).string())));
  } catch (const Error&) {
    return {};
  }
}

// At most bufferSize - 1 code page 932 bytes of text, never half a
// double-byte character.
ustring CutToBuffer(ustring_view text, std::size_t bufferSize) {
  if (bufferSize == 0) return ustring();
  const std::size_t limit = bufferSize - 1;
  std::size_t bytes = 0, i = 0;
  while (i < text.size()) {
    std::size_t units = 1;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      units = 2;
    }
    std::size_t w = Cp932Length(text.substr(i, units));
    if (bytes + w > limit) break;
    bytes += w;
    i += units;
  }
  return ustring(text.substr(0, i));
}

ustring Unquote(ustring s) {
  if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

bool HasLineBreakOrNul(ustring_view s) { return s.find_first_of(u"\r\n\0"sv) != ustring_view::npos; }

bool IsPlainName(ustring_view file) { return file.find_first_of(u"\\/") == ustring_view::npos; }

}  // namespace

fs::path SettingsFolder() {
  if (const char* w = std::getenv("ZARVO_WINDIR"); w && *w) return fs::path(w);
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return fs::path(x) / "zarvo";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : "/";
  }
  return fs::path(home) / ".config" / "zarvo";
}

fs::path ProfilePath(ustring_view file) {
  if (!file.empty() && IsPlainName(file)) {
    return ResolvePath(FromUtf8(SettingsFolder().string()) + u"/" + ustring(file));
  }
  return ResolvePath(file);
}

ustring GetPrivateProfileString(ustring_view section, ustring_view key, ustring_view def,
                                ustring_view file, std::size_t bufferSize) {
  const std::vector<Line> lines = Load(file);
  const std::size_t at = FindKey(lines, FindSection(lines, Fold(section)), Fold(key));
  if (at == std::string::npos) {
    std::size_t e = def.size();
    while (e > 0 && def[e - 1] == u' ') --e;
    return CutToBuffer(def.substr(0, e), bufferSize);
  }
  ustring value = Unquote(TrimBlanks(lines[at].value));
  std::size_t nul = value.find(u'\0');
  if (nul != ustring::npos) value.resize(nul);
  return CutToBuffer(value, bufferSize);
}

std::int32_t GetPrivateProfileInt(ustring_view section, ustring_view key, std::int32_t def,
                                  ustring_view file) {
  const ustring text = GetPrivateProfileString(section, key, u"", file, 4096);
  if (text.empty()) return def;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::uint32_t n = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    n = n * 10u + static_cast<std::uint32_t>(text[i] - u'0');
  }
  if (negative) n = 0u - n;
  return static_cast<std::int32_t>(n);
}

std::vector<ustring> GetProfileSectionNames(ustring_view file) {
  std::vector<ustring> names, seen;
  for (const Line& l : Load(file)) {
    if (l.kind != Line::Section) continue;
    bool dup = false;
    for (const ustring& s : seen) dup = dup || s == l.folded;
    if (dup) continue;
    seen.push_back(l.folded);
    names.push_back(l.name);
  }
  return names;
}

std::vector<ustring> GetProfileKeys(ustring_view section, ustring_view file) {
  const std::vector<Line> lines = Load(file);
  const Range r = FindSection(lines, Fold(section));
  std::vector<ustring> keys, seen;
  if (r.first == std::string::npos) return keys;
  for (std::size_t i = r.first + 1; i < r.last; ++i) {
    const Line& l = lines[i];
    if (l.kind != Line::Entry) continue;
    bool dup = false;
    for (const ustring& s : seen) dup = dup || s == l.folded;
    if (dup) continue;
    seen.push_back(l.folded);
    keys.push_back(l.name);
  }
  return keys;
}

void WritePrivateProfileString(ustring_view section, std::optional<ustring_view> key,
                               std::optional<ustring_view> value, ustring_view file) {
  const ustring sec = TrimBlanks(section);
  if (sec.empty() || HasLineBreakOrNul(sec) || sec.find(u']') != ustring::npos) {
    throw Error(ErrInvalidCall);
  }
  ustring k;
  if (key) {
    k = TrimBlanks(*key);
    if (k.empty() || HasLineBreakOrNul(k) || k.find(u'=') != ustring::npos || k[0] == u'[' ||
        k[0] == u';') {
      throw Error(ErrInvalidCall);
    }
  }
  if (key && value && HasLineBreakOrNul(*value)) throw Error(ErrInvalidCall);

  const fs::path path = ProfilePath(file);
  const ustring upath = FromUtf8(path.string());
  std::string bytes;
  try {
    bytes = ReadAllBytes(upath);
  } catch (const Error& e) {
    if (e.number != ErrFileNotFound && e.number != ErrPathNotFound) throw;
    if (!key || !value) return;  // nothing to delete
    if (e.number == ErrPathNotFound) {
      if (!IsPlainName(file)) throw;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      if (ec) throw Error(ErrPathFileAccess, path.parent_path().string());
    }
  }
  std::vector<Line> lines = Parse(bytes);
  const Range r = FindSection(lines, UCase(sec));

  if (!key) {
    if (r.first == std::string::npos) return;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(r.first),
                lines.begin() + static_cast<std::ptrdiff_t>(r.last));
  } else if (!value) {
    const std::size_t at = FindKey(lines, r, UCase(k));
    if (at == std::string::npos) return;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    const std::string newValue = ToCp932(*value);
    const std::size_t at = FindKey(lines, r, UCase(k));
    auto endLine = [](Line& l) {
      if (l.end.empty()) l.end = "\r\n";
    };
    Line entry;
    entry.raw = ToCp932(k) + "=" + newValue;
    entry.end = "\r\n";
    if (at != std::string::npos) {
      // "=" cannot be the second byte of a double-byte character, so the
      // first "=" byte is the one the parser split at.
      std::string& raw = lines[at].raw;
      std::size_t cut = raw.find('=') + 1;
      while (cut < raw.size() && (raw[cut] == ' ' || raw[cut] == '\t')) ++cut;
      std::string changed = raw.substr(0, cut) + newValue;
      if (changed == raw) return;
      raw = std::move(changed);
    } else if (r.first != std::string::npos) {
      std::size_t after = r.first;
      for (std::size_t i = r.first + 1; i < r.last; ++i) {
        if (!TrimBlanks(FromCp932(lines[i].raw)).empty()) after = i;
      }
      endLine(lines[after]);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(entry));
    } else {
      if (!lines.empty()) endLine(lines.back());
      Line header;
      header.raw = "[" + ToCp932(sec) + "]";
      header.end = "\r\n";
      lines.push_back(std::move(header));
      lines.push_back(std::move(entry));
    }
  }

  std::string out;
  out.reserve(bytes.size() + 64);
  for (const Line& l : lines) out += l.raw + l.end;
  WriteAllBytes(upath, out);
}

}  // namespace runtime

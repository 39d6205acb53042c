#include "runtime/Profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace runtime {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

ustring TrimBlanks(ustring_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return ustring(s.substr(b, e - b));
}

ustring Fold(ustring_view s) { return UCase(TrimBlanks(s)); }

// A settings file as read: its bytes, and where its sections and entries
// stand. Lines that are neither (blank lines, comments, text without "=")
// take no room: a file of nothing but line ends costs its bytes and no more.
// Names and values are decoded from the bytes when they are asked for.
struct Parsed {
  struct Item {
    std::uint32_t begin = 0;  // the line, without its line end: [begin, end)
    std::uint32_t end = 0;
    bool section = false;     // a "[name]" line, else a "key=value" line
    ustring folded;           // the name for comparison
  };
  std::string bytes;
  std::vector<Item> items;
  // The first section of each folded name: its index in items.
  std::unordered_map<ustring, std::size_t> sections;

  std::string_view Raw(const Item& it) const {
    return std::string_view(bytes).substr(it.begin, it.end - it.begin);
  }
};

// The name of a "[name]" line, or nothing. Brackets are looked for in the
// decoded text: "]" can be the second byte of a double-byte character.
std::optional<ustring> SectionName(std::string_view raw) {
  const ustring trimmed = TrimBlanks(FromCp932(raw));
  if (trimmed.empty() || trimmed[0] != u'[') return std::nullopt;
  const std::size_t close = trimmed.find(u']');
  if (close == ustring::npos) return std::nullopt;
  return TrimBlanks(ustring_view(trimmed).substr(1, close - 1));
}

// Key and value of a "key=value" line. "=" and the blanks around a key are
// single bytes that no double-byte character holds, so the line can be cut
// at the byte level and each part decoded alone.
ustring EntryKey(std::string_view raw) {
  return TrimBlanks(FromCp932(raw.substr(0, raw.find('='))));
}
ustring EntryValue(std::string_view raw) { return FromCp932(raw.substr(raw.find('=') + 1)); }

// One line's place in the bytes: [begin, end) and the start of the next.
struct LineSpan {
  std::size_t begin, end, next;
};
LineSpan LineAt(const std::string& bytes, std::size_t begin) {
  std::size_t e = bytes.find_first_of("\r\n", begin);
  if (e == std::string::npos) return {begin, bytes.size(), bytes.size()};
  const std::size_t len = bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n' ? 2 : 1;
  return {begin, e, e + len};
}

// Files longer than this are not settings files; reading them answers the
// defaults and writing them is refused (error 7), so a huge file named by
// mistake costs neither the time nor the memory of reading it.
constexpr std::int64_t kMaxProfileBytes = 64 << 20;

void Parse(Parsed& p) {
  const std::string& b = p.bytes;
  for (std::size_t at = 0; at < b.size();) {
    const LineSpan line = LineAt(b, at);
    at = line.next;
    std::size_t first = line.begin;
    while (first < line.end && IsBlankByte(b[first])) ++first;
    if (first == line.end || b[first] == ';') continue;
    const std::string_view raw = std::string_view(b).substr(line.begin, line.end - line.begin);
    Parsed::Item item;
    item.begin = static_cast<std::uint32_t>(line.begin);
    item.end = static_cast<std::uint32_t>(line.end);
    if (b[first] == '[') {
      std::optional<ustring> name = SectionName(raw);
      if (!name) continue;
      item.section = true;
      item.folded = UCase(*name);
      p.sections.try_emplace(item.folded, p.items.size());
    } else {
      if (raw.find('=') == std::string_view::npos) continue;
      ustring key = EntryKey(raw);
      if (key.empty()) continue;
      item.folded = UCase(key);
    }
    p.items.push_back(std::move(item));
  }
}

std::shared_ptr<Parsed> ParseBytes(std::string bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > kMaxProfileBytes) throw Error(ErrOutOfMemory);
  auto p = std::make_shared<Parsed>();
  p->bytes = std::move(bytes);
  Parse(*p);
  return p;
}

// Items [first, last) of the first section named folded; first is the
// header. Not found: first == npos.
struct Range {
  std::size_t first = std::string::npos, last = 0;
};

Range FindSection(const Parsed& p, const ustring& folded) {
  Range r;
  const auto it = p.sections.find(folded);
  if (it == p.sections.end()) return r;
  r.first = it->second;
  r.last = r.first + 1;
  while (r.last < p.items.size() && !p.items[r.last].section) ++r.last;
  return r;
}

std::size_t FindKey(const Parsed& p, Range r, const ustring& folded) {
  if (r.first == std::string::npos) return std::string::npos;
  for (std::size_t i = r.first + 1; i < r.last; ++i)
    if (p.items[i].folded == folded) return i;
  return std::string::npos;
}

// ---- The files already read ----
//
// A file is parsed once for each state it is in on disk, known by its
// device, inode, size and change times. A second change within the same
// tick of the file system's clock would leave all of those as they were,
// so a file modified less than a couple of seconds before it was read is
// kept unconfirmed: until a look after that settling time finds the same
// bytes, each use compares the file's bytes with the kept ones (a read,
// no parse) and parses again only when they differ.

struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool operator==(const Stamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Stamp StampOf(const struct stat& st) {
  return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool SettledAt(const Stamp& s, const timespec& now) {
  constexpr std::time_t kSettle = 2;
  return s.mtime.tv_sec + kSettle < now.tv_sec && s.ctime.tv_sec + kSettle < now.tv_sec;
}

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// Whether the file at path holds exactly bytes, read in small pieces.
bool HoldsBytes(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  char buffer[16384];
  std::size_t at = 0;
  bool same = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      same = false;
      break;
    }
    if (n == 0) break;
    const auto got = static_cast<std::size_t>(n);
    if (got > bytes.size() - at || bytes.compare(at, got, std::string_view(buffer, got)) != 0) {
      same = false;
      break;
    }
    at += got;
  }
  ::close(fd);
  return same && at == bytes.size();
}

class ParsedFiles {
 public:
  // The parsed file at path, read again only when it changed; a file that
  // cannot be read (or is no settings file) answers nothing.
  std::shared_ptr<const Parsed> Get(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxProfileBytes)
      return nullptr;
    const Stamp stamp = StampOf(st);
    const std::string key = path.string();
    std::shared_ptr<const Parsed> unconfirmed;
    {
      std::lock_guard lock(mutex_);
      for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->path != key) continue;
        if (it->stamp == stamp) {
          kept_.splice(kept_.begin(), kept_, it);
          if (it->confirmed) return it->parsed;
          unconfirmed = it->parsed;
        } else {
          kept_.erase(it);
        }
        break;
      }
    }
    timespec now = Now();
    if (unconfirmed) {
      if (HoldsBytes(path, unconfirmed->bytes)) {
        if (SettledAt(stamp, now)) Confirm(key, stamp, unconfirmed);
        return unconfirmed;
      }
      Forget(path);
      now = Now();
    }
    std::shared_ptr<Parsed> parsed;
    try {
      parsed = ParseBytes(ReadAllBytes(FromUtf8(key)));
    } catch (const Error&) {
      return nullptr;
    }
    // What was read must be the state stamped: a change in between is read
    // again next time.
    if (::stat(path.c_str(), &st) == 0 && StampOf(st) == stamp) {
      std::lock_guard lock(mutex_);
      kept_.remove_if([&](const Kept& k) { return k.path == key; });
      kept_.push_front(Kept{key, stamp, parsed, SettledAt(stamp, now)});
      if (kept_.size() > kFiles) kept_.pop_back();
    }
    return parsed;
  }

  void Forget(const fs::path& path) {
    std::lock_guard lock(mutex_);
    kept_.remove_if([&](const Kept& k) { return k.path == path.string(); });
  }

 private:
  // A program reads a handful of settings files; a few more are kept in
  // case, the least recently used going first.
  static constexpr std::size_t kFiles = 8;
  struct Kept {
    std::string path;
    Stamp stamp;
    std::shared_ptr<const Parsed> parsed;
    // Read after its last change had settled, or found the same since.
    bool confirmed = false;
  };

  void Confirm(const std::string& key, const Stamp& stamp, const std::shared_ptr<const Parsed>& p) {
    std::lock_guard lock(mutex_);
    for (Kept& k : kept_)
      if (k.path == key && k.stamp == stamp && k.parsed == p) k.confirmed = true;
  }
  std::mutex mutex_;
  std::list<Kept> kept_;
};

ParsedFiles& Files() {
  static ParsedFiles files;
  return files;
}

// The parsed file; a file that cannot be read has no items.
std::shared_ptr<const Parsed> Load(ustring_view file) {
  static const auto kNone = std::make_shared<const Parsed>();
  auto p = Files().Get(ProfilePath(file));
  return p ? p : kNone;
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

ustring DefaultAnswer(ustring_view def, std::size_t bufferSize) {
  std::size_t e = def.size();
  while (e > 0 && def[e - 1] == u' ') --e;
  return CutToBuffer(def.substr(0, e), bufferSize);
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

// Reading never fails: whatever goes wrong on the way (an unreadable file,
// memory running out) answers as a missing file does.

ustring GetPrivateProfileString(ustring_view section, ustring_view key, ustring_view def,
                                ustring_view file, std::size_t bufferSize) {
  try {
    const auto p = Load(file);
    const std::size_t at = FindKey(*p, FindSection(*p, Fold(section)), Fold(key));
    if (at != std::string::npos) {
      ustring value = Unquote(TrimBlanks(EntryValue(p->Raw(p->items[at]))));
      std::size_t nul = value.find(u'\0');
      if (nul != ustring::npos) value.resize(nul);
      return CutToBuffer(value, bufferSize);
    }
  } catch (const std::exception&) {
  }
  try {
    return DefaultAnswer(def, bufferSize);
  } catch (const std::exception&) {
    return ustring();
  }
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
  try {
    const auto p = Load(file);
    std::vector<ustring> names;
    names.reserve(p->sections.size());
    for (std::size_t i = 0; i < p->items.size(); ++i) {
      const Parsed::Item& it = p->items[i];
      if (it.section && p->sections.at(it.folded) == i) names.push_back(*SectionName(p->Raw(it)));
    }
    return names;
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<ustring> GetProfileKeys(ustring_view section, ustring_view file) {
  try {
    const auto p = Load(file);
    const Range r = FindSection(*p, Fold(section));
    std::vector<ustring> keys;
    if (r.first == std::string::npos) return keys;
    std::unordered_set<ustring> seen;
    for (std::size_t i = r.first + 1; i < r.last; ++i) {
      const Parsed::Item& it = p->items[i];
      if (seen.insert(it.folded).second) keys.push_back(EntryKey(p->Raw(it)));
    }
    return keys;
  } catch (const std::exception&) {
    return {};
  }
}

namespace {

// The edit WritePrivateProfileString makes: bytes [at, at + erase) of the
// file replaced by insert.
struct Splice {
  std::size_t at = 0, erase = 0;
  std::string insert;
};

std::string EndedEntry(ustring_view key, const std::string& value) {
  return ToCp932(key) + "=" + value + "\r\n";
}

// Where a new entry of section r goes: after the last line of the section
// that is not blank (the header when there is none), with a line end put
// after that line when it is the file's last and has none.
Splice AddToSection(const Parsed& p, Range r, ustring_view key, const std::string& value) {
  const std::string& b = p.bytes;
  const std::size_t stop = r.last < p.items.size() ? p.items[r.last].begin : b.size();
  LineSpan after = LineAt(b, p.items[r.first].begin);
  for (std::size_t at = after.next; at < stop;) {
    const LineSpan line = LineAt(b, at);
    at = line.next;
    for (std::size_t k = line.begin; k < line.end; ++k)
      if (!IsBlankByte(b[k])) {
        after = line;
        break;
      }
  }
  Splice s;
  s.at = after.next;
  if (after.next == after.end) s.insert = "\r\n";
  s.insert += EndedEntry(key, value);
  return s;
}

}  // namespace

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
    if (FileLen(upath) > kMaxProfileBytes) throw Error(ErrOutOfMemory, path.string());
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
  const auto p = ParseBytes(std::move(bytes));
  const std::string& b = p->bytes;
  const Range r = FindSection(*p, UCase(sec));
  auto lineOf = [&](std::size_t item) { return LineAt(b, p->items[item].begin); };

  Splice s;
  if (!key) {
    if (r.first == std::string::npos) return;
    s.at = p->items[r.first].begin;
    s.erase = (r.last < p->items.size() ? p->items[r.last].begin : b.size()) - s.at;
  } else if (!value) {
    const std::size_t at = FindKey(*p, r, UCase(k));
    if (at == std::string::npos) return;
    const LineSpan line = lineOf(at);
    s = Splice{line.begin, line.next - line.begin, {}};
  } else {
    const std::string newValue = ToCp932(*value);
    const std::size_t at = FindKey(*p, r, UCase(k));
    if (at != std::string::npos) {
      // A changed entry keeps its key and the blanks after "=", unless the
      // new value brings blanks of its own (a number's sign blank): those
      // replace them, or every save of the same number would add one.
      const LineSpan line = lineOf(at);
      std::size_t cut = b.find('=', line.begin) + 1;
      if (newValue.empty() || !IsBlankByte(newValue[0]))
        while (cut < line.end && IsBlankByte(b[cut])) ++cut;
      if (std::string_view(b).substr(cut, line.end - cut) == newValue) return;
      s = Splice{cut, line.end - cut, newValue};
    } else if (r.first != std::string::npos) {
      s = AddToSection(*p, r, k, newValue);
    } else {
      s.at = b.size();
      if (!b.empty() && b.back() != '\n' && b.back() != '\r') s.insert = "\r\n";
      s.insert += "[" + ToCp932(sec) + "]\r\n" + EndedEntry(k, newValue);
    }
  }

  std::string out;
  out.reserve(b.size() - s.erase + s.insert.size());
  out.append(b, 0, s.at).append(s.insert).append(b, s.at + s.erase, std::string::npos);
  Files().Forget(path);
  WriteAllBytes(upath, out);
}

}  // namespace runtime

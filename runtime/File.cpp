/*
 * Gives classic BASIC-style file handling on top of POSIX calls: paths with either separator and
 * any letter case, text, binary and record files, and folder operations. A path text goes through
 * ResolvePath first, and system failures are turned into runtime::Error by the Fail helpers. The
 * reader, writer and record classes hold a detail::OpenFile, which enters the file in a
 * process-wide table guarded by one mutex; copying, replacing, renaming and deleting consult that
 * table before they touch a file. Whole-file writes go to a temporary file that is renamed into
 * place. Dir keeps its listing per thread, so a listing must be started before it can be
 * continued.
 */
#include "runtime/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;

namespace runtime {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// A buffer of many megabytes is filled whole and at once: on large pages it
// costs a few hundred page faults instead of tens of thousands. A buffer of
// that size has a mapping of its own; advice the system does not take
// changes nothing.
void AdviseLargeBuffer(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr std::size_t kLarge = 32u << 20;
  constexpr std::uintptr_t kPage = 2u << 20;
  if (bytes < kLarge) return;
  // The start is rounded up and the end down to 2 MiB, so the advice covers only whole large pages
  // inside the buffer. A 32 MiB buffer that starts 16 bytes past a boundary gets advice for 30
  // MiB, that is 15 pages.
  const auto from = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDir(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder that holds p ("." for a bare name).
fs::path ParentOf(const fs::path& p) {
  fs::path parent = p.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// The classic error number of a failed system call on p. folder is true when
// p names a folder the caller works on (MkDir, RmDir, ChDir), where access
// problems are path/file access errors rather than permission errors.
int ErrorNumberFor(int err, const fs::path& p, bool folder) {
  // The missing-file case looks at the disk again: for "a/b.txt" it is error 53 when "a" is a
  // folder and 76 when it is not. A path with a trailing separator, "a/b/", has no file name, so
  // its last component is taken off first and "a" is tested there too.
  switch (err) {
    case ENOENT:
      if (folder) return ErrPathNotFound;
      return IsDir(ParentOf(p.has_filename() ? p : p.parent_path())) ? ErrFileNotFound
                                                                     : ErrPathNotFound;
    case ENOTDIR: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return folder ? ErrPathFileAccess : ErrPermissionDenied;
    case EEXIST: return folder ? ErrPathFileAccess : ErrFileExists;
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case ELOOP: return ErrPathFileAccess;
    case ENXIO:  // a pipe without a reader, a device without its unit
    case ENODEV: return ErrDeviceUnavailable;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return ErrBadFileName;
    default: return ErrDeviceIO;
  }
}

// Takes the errno value as an argument. A caller that must close or unlink something first saves
// errno beforehand, because those calls may overwrite it.
[[noreturn]] void Fail(int err, const fs::path& p, bool folder = false) {
  throw Error(ErrorNumberFor(err, p, folder), p.string());
}

[[noreturn]] void Fail(int number) { throw Error(number); }

// ---- The process's table of open files ----

struct FileId {
  // Device and inode identify the file itself, so two spellings, a symbolic link or a hard link
  // all lead to the same table entry.
  std::uint64_t dev, ino;
  bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};
struct OpenCount {
  // OpenFile keeps this to either one writer and no readers, or any number of readers and no
  // writer. An entry whose counts both reach zero is erased.
  int readers = 0, writers = 0;
};

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
// Callers hold TableMutex for as long as they use the map or a reference into it.
std::map<FileId, OpenCount>& Table() {
  static std::map<FileId, OpenCount> t;
  return t;
}

// Follows symbolic links, as open does, so the identity is that of the file a link points to.
// Empty when the path cannot be reached.
std::optional<FileId> IdOf(const fs::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Whether p is open in this process (for writing only, when writersOnly).
bool IsOpenHere(const fs::path& p, bool writersOnly) {
  auto id = IdOf(p);
  // A path that leads to no file cannot be in the table, so a target still to be created counts as
  // not open.
  if (!id) return false;
  std::lock_guard lock(TableMutex());
  auto it = Table().find(*id);
  if (it == Table().end()) return false;
  return it->second.writers > 0 || (!writersOnly && it->second.readers > 0);
}

// ---- Texts and names ----

std::string Utf8(ustring_view text) { return ToUtf8(text); }

// Both sides of a name comparison must pass through this same folding, or names that differ only
// in case will not match.
ustring Fold(ustring_view s) { return UCase(s); }

// The entry of dir whose name equals name without regard to case; the first
// in binary order of UTF-16 names when several do.
std::optional<std::string> MatchEntry(const fs::path& dir, const std::string& name) {
  // An unreadable folder is treated like one without a match; the system call made later on the
  // unresolved path then reports the real error.
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  const ustring want = Fold(FromUtf8(name));
  std::optional<std::string> best;
  ustring bestName;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    ustring u = FromUtf8(n);
    if (Fold(u) != want) continue;
    // The system lists entries in no fixed order. Keeping the smallest name makes the choice
    // between "Data" and "DATA" the same on each run: "DATA" wins, since 'A' sorts before 'a'.
    if (!best || u < bestName) {
      best = n;
      bestName = std::move(u);
    }
  }
  ::closedir(d);
  return best;
}

void WriteAllTo(int fd, const char* data, std::size_t size, const fs::path& p) {
  while (size > 0) {
    // A write may take only part of the data, so the loop moves on by what was taken; a call
    // interrupted by a signal is simply repeated.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, p);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::string ReadAllFrom(int fd, const fs::path& p) {
  std::string out;
  // Room for the whole file at once: growing by doubling would hold up to
  // three times its size for a moment.
  struct stat st;
  // The size is checked before any memory is reserved, so an oversized file fails without a large
  // allocation.
  if (::fstat(fd, &st) == 0 && st.st_size > kMaxWholeFileBytes) Fail(ErrOutOfMemory);
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[kChunk];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, p);
    }
    if (n == 0) return out;
    // A file still growing is held to the same ceiling.
    if (out.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxWholeFileBytes)) {
      Fail(ErrOutOfMemory);
    }
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

std::uint32_t RandomNumber() {
  // One generator per thread, so no lock is needed. The numbers only make name clashes rare; that
  // a temporary name is really new is settled by O_EXCL at the open.
  static thread_local std::mt19937 gen(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint32_t>(::getpid()) << 16));
  return gen();
}

// Replaces target with what write() puts into a new file of the same folder,
// renamed over the target once complete.
void ReplaceFile(fs::path target, const std::function<void(int fd, const fs::path&)>& write) {
  struct stat st;
  bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    // The target becomes the file behind the link, so the link stays and the temporary file is
    // made in the real file's folder.
    std::error_code ec;
    fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;  // a dangling link is replaced by the file itself
    exists = ::lstat(target.c_str(), &st) == 0;
  }
  if (exists && S_ISDIR(st.st_mode)) Fail(ErrPathFileAccess);
  // Only writers stand in the way. A reader that already has the old file open keeps reading the
  // old content after the rename.
  if (exists && IsOpenHere(target, true)) Fail(ErrFileAlreadyOpen);

  // A file its owner made read-only is not replaced behind its back, though
  // the folder would allow it.
  if (exists && (((st.st_mode & S_IWUSR) == 0 && st.st_uid == ::geteuid()) ||
                 (::access(target.c_str(), W_OK) != 0 && errno == EACCES))) {
    Fail(ErrPermissionDenied);
  }

  // The temporary file must lie in the target's own folder, since a rename cannot cross from one
  // file system to another.
  const fs::path dir = ParentOf(target);
  fs::path temp;
  int fd = -1;
  // The new file has the old one's access from the start: a private file is
  // never readable by others, not even while it is written.
  const mode_t mode = exists ? (st.st_mode & 0777) : 0666;
  for (int attempt = 0; fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", RandomNumber());
    // "list.txt" gives a name such as ".list.txt.0a1b2c3d". The leading dot keeps it out of
    // listings that do not ask for hidden files.
    temp = dir / ("." + target.filename().string() + suffix);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Only a name already taken is worth another try, and after about a hundred of those the loop
    // gives up too.
    if (fd < 0 && (errno != EEXIST || attempt > 100)) Fail(errno, target);
  }
  try {
    write(fd, target);
    // The mode given to open is trimmed by the process's umask and leaves out the set-id and
    // sticky bits, so the old mode is set again in full.
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file. EINVAL means that this kind of file cannot be synced and is accepted.
    if (::fsync(fd) != 0 && errno != EINVAL) Fail(errno, target);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    // Up to here the target has not been touched: a failed write removes the temporary file and
    // leaves the old content in place.
    throw;
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail(err, target);
  }
  // The rename swaps the file in one step, so others see either the whole old content or the whole
  // new one.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fail(err, target);
  }
  // Syncing the folder makes the rename itself last through a crash. Its result is not checked,
  // because the new content is already in place by now.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Copies from the current position of one descriptor to its end; the two paths serve only to name
// the failing side in an error.
void CopyContent(int from, const fs::path& fromPath, int to, const fs::path& toPath) {
  char chunk[kChunk];
  for (;;) {
    ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, fromPath);
    }
    if (n == 0) return;
    WriteAllTo(to, chunk, static_cast<std::size_t>(n), toPath);
  }
}

// ---- Patterns ----

// * and ? over UTF-16 units; both texts already folded.
bool WildMatch(ustring_view name, ustring_view pat) {
  // starP is the last '*' seen and starN the place in name where its share ends. On a mismatch
  // that star takes one more unit and matching resumes behind it. "ABAC" against "*AC": the first
  // 'A' fits, 'B' against 'C' does not, the star grows over "AB", and "AC" then fits. Going back
  // to the last star is enough, as an earlier one gains nothing by growing.
  std::size_t n = 0, p = 0, starP = ustring_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == u'?' || pat[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pat.size() && pat[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != ustring_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == u'*') ++p;
  return p == pat.size();
}

// The name rules of the classic listing: "x.*" also takes names without a
// dot, "x." takes only names without one.
bool NameMatches(ustring_view name, ustring_view pat) {
  const bool noDot = name.find(u'.') == ustring_view::npos;
  if (pat.size() >= 2 && pat.substr(pat.size() - 2) == u".*") {
    // For "*.*" the name "README" fails the first test for want of a dot, then passes the second,
    // where the pattern is just "*".
    return WildMatch(name, pat) || (noDot && WildMatch(name, pat.substr(0, pat.size() - 2)));
  }
  if (!pat.empty() && pat.back() == u'.') {
    return noDot && WildMatch(name, pat.substr(0, pat.size() - 1));
  }
  return WildMatch(name, pat);
}

bool HasWildcard(ustring_view s) { return s.find_first_of(u"*?") != ustring_view::npos; }

struct SplitPattern {
  fs::path folder;  // resolved; "." for the current folder
  ustring name;     // the name pattern, "*" when empty
};

// Cuts at the last separator of either kind: "data\*.txt" becomes the folder "data/" and the name
// "*.txt". Wildcards are meant for the name part; the folder part is looked up literally.
SplitPattern Split(ustring_view pattern) {
  if (pattern.empty()) Fail(ErrBadFileName);
  std::size_t cut = pattern.find_last_of(u"\\/");
  SplitPattern out;
  if (cut == ustring_view::npos) {
    out.folder = ".";
    out.name = ustring(pattern);
  } else {
    // The separator stays with the folder part, so that "\*.txt" leaves "\" and resolves to the
    // root instead of an empty path.
    out.folder = ResolvePath(pattern.substr(0, cut + 1));
    out.name.assign(pattern.begin() + static_cast<std::ptrdiff_t>(cut + 1), pattern.end());
  }
  // ResolvePath refuses a NUL in the folder part; the name part does not pass through it and needs
  // its own test.
  if (out.name.find(u'\0') != ustring::npos) Fail(ErrBadFileName);
  if (out.name.empty()) out.name = u"*";
  return out;
}

std::vector<ustring> ListFolder(const fs::path& folder, ustring_view namePattern, int attributes) {
  std::vector<ustring> names;
  DIR* d = ::opendir(folder.c_str());
  // A folder that cannot be opened yields an empty list, not an error; callers that need the
  // difference test the folder themselves.
  if (!d) return names;
  const ustring pat = Fold(namePattern);
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    // Hidden means a leading dot here, the Unix custom.
    if (n[0] == '.' && !(attributes & vbHidden)) continue;
    ustring u = FromUtf8(n);
    if (!NameMatches(Fold(u), pat)) continue;
    struct stat st;
    // Links are followed, so a link to a file is listed as a file, while a dangling link or an
    // entry deleted in the meantime is passed over.
    if (::stat((folder / n).c_str(), &st) != 0) continue;
    // Folders come in addition to files when vbDirectory is set. Regular files are listed in
    // either case; pipes, sockets and devices are not.
    if (S_ISDIR(st.st_mode) ? !(attributes & vbDirectory) : !S_ISREG(st.st_mode)) continue;
    names.push_back(std::move(u));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

struct DirState {
  // A snapshot taken when the listing starts: files created or deleted between two calls of Dir do
  // not disturb it.
  std::vector<ustring> names;
  std::size_t next = 0;
  bool active = false;
};
thread_local DirState tDir;

void RemoveFile(const fs::path& p) {
  // The system would let an open file be unlinked, so the refusal has to come from the table, for
  // readers as well as writers.
  if (IsOpenHere(p, false)) Fail(ErrPathFileAccess);
  if (::unlink(p.c_str()) != 0) Fail(errno, p);
}

}  // namespace

// ---- Paths ----

fs::path ResolvePath(ustring_view text) {
  // A NUL would cut the path short in the system calls, which take C strings.
  if (text.empty() || text.find(u'\0') != ustring_view::npos) Fail(ErrBadFileName);
  // Drive letters have no counterpart here, so "C:\data" is reported as a path that does not
  // exist.
  if (text.size() >= 2 && text[1] == u':' &&
      ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z'))) {
    Fail(ErrPathNotFound);
  }
  const std::string s = Utf8(text);
  fs::path cur = IsSep(text.front()) ? fs::path("/") : fs::path();
  // Becomes false at the first component that is not found. Nothing can exist below it, so the
  // rest is appended as written, which lets a new file or folder be named in the caller's
  // spelling.
  bool matching = true;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find_first_of("\\/", i);
    if (j == std::string::npos) j = s.size();
    const std::string comp = s.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    if (comp == "." || comp == ".." || !matching) {
      cur /= comp;
      continue;
    }
    const fs::path exact = cur / comp;
    struct stat st;
    // The exact spelling wins, and the folder is searched only when it is absent. With
    // "data/list.txt" on disk, "DATA\List.txt" finds "data" by search, then "list.txt" inside it.
    if (::lstat(exact.c_str(), &st) == 0) {
      cur = exact;
    } else if (auto found = errno == ENOENT ? MatchEntry(cur.empty() ? fs::path(".") : cur, comp)
                                            : std::nullopt) {
      cur /= *found;
    } else {
      cur = exact;
      matching = false;
    }
  }
  // A trailing separator is kept, because the code that splits folder from file name depends on
  // it.
  if (IsSep(text.back()) && !cur.empty() && cur != "/") cur /= "";
  if (cur.empty()) cur = ".";
  return cur;
}

// ---- Open files ----

namespace detail {

// If any step here throws, the destructor does not run, so each failure after the open closes the
// descriptor by hand.
OpenFile::OpenFile(const fs::path& path, int flags, bool write) : write_(write) {
  // Not blocking: opening a pipe waits for its other end otherwise, before
  // it can be told from a file.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) Fail(errno, path);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    Fail(err, path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(S_ISDIR(st.st_mode) ? ErrPathFileAccess : ErrDeviceUnavailable);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The identity comes from the open descriptor, not from the path, so it belongs to the file
  // really opened even if the name has changed hands since.
  FileId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  {
    // Test and count happen under one lock; otherwise two threads could both find the file free
    // and both open it for writing.
    std::lock_guard lock(TableMutex());
    OpenCount& c = Table()[id];
    if (c.writers > 0 || (write && c.readers > 0)) {
      ::close(fd);
      Fail(ErrFileAlreadyOpen);
    }
    ++(write ? c.writers : c.readers);
  }
  fd_ = fd;
  dev_ = id.dev;
  ino_ = id.ino;
}

// Drops the result of closing. A caller that must know whether it failed calls close() itself
// beforehand.
OpenFile::~OpenFile() { close(); }

int OpenFile::fd() const {
  // The other classes fetch the descriptor through here, which is how using a closed file becomes
  // error 52.
  if (fd_ < 0) Fail(ErrBadFileName);
  return fd_;
}

int OpenFile::close() {
  // A second close does nothing, so the destructor may follow an explicit close without lowering
  // the count twice.
  if (fd_ < 0) return 0;
  {
    std::lock_guard lock(TableMutex());
    auto it = Table().find(FileId{dev_, ino_});
    if (it != Table().end()) {
      --(write_ ? it->second.writers : it->second.readers);
      if (it->second.readers == 0 && it->second.writers == 0) Table().erase(it);
    }
  }
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

}  // namespace detail

// ---- Text files ----

TextReader::TextReader(ustring_view path, LineEnds ends)
    : file_(ResolvePath(path), O_RDONLY, false), ends_(ends) {
  if (LOF() > kMaxWholeFileBytes) Fail(ErrOutOfMemory);
}

TextReader::~TextReader() = default;

// Drops the bytes already consumed and appends up to one chunk. pos_ becomes 0, so an index into
// buf_ taken before the call is no longer valid after it.
bool TextReader::Fill() {
  if (atEnd_) return false;
  buf_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buf_.size();
  buf_.resize(old + kChunk);
  for (;;) {
    ssize_t n = ::read(file_.fd(), buf_.data() + old, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The enlarged part holds no data yet and is cut off again before the error leaves.
      buf_.resize(old);
      Fail(ErrDeviceIO);
    }
    buf_.resize(old + static_cast<std::size_t>(n));
    if (n == 0) atEnd_ = true;
    return n > 0;
  }
}

bool TextReader::Eof() {
  file_.fd();  // a closed reader is error 52
  // May have to read from the file, since the end is known only once a read returns nothing.
  return pos_ >= buf_.size() && !Fill();
}

ustring TextReader::LineInput() {
  if (Eof()) Fail(ErrInputPastEnd);
  const char* ends = ends_ == LineEnds::Any ? "\r\n" : "\r";
  std::string line;
  for (;;) {
    // Leaves the loop at the end of the file, so a last line without a line end is still returned.
    if (pos_ >= buf_.size() && !Fill()) break;
    std::size_t e = buf_.find_first_of(ends, pos_);
    if (e == std::string::npos) {
      line.append(buf_, pos_, std::string::npos);
      pos_ = buf_.size();
      continue;
    }
    line.append(buf_, pos_, e - pos_);
    pos_ = e + 1;
    // The '\n' of a pair may lie in the next chunk, hence the Fill. buf_[e] must be tested first,
    // as Fill shifts the buffer. A '\n' after '\r' is skipped in either mode, so "a\r\nb" gives
    // "a" and then "b".
    if (buf_[e] == '\r' && (pos_ < buf_.size() || Fill()) && buf_[pos_] == '\n') ++pos_;
    break;
  }
  // Decoding waits for the complete line, so a two-byte character that straddles two chunks is not
  // torn apart. Line-end bytes cannot be the second byte of such a character.
  return FromCp932(line);
}

std::int64_t TextReader::LOF() const {
  struct stat st;
  if (::fstat(file_.fd(), &st) != 0) Fail(ErrDeviceIO);
  return st.st_size;
}

void TextReader::Close() {
  file_.close();
  buf_.clear();
  pos_ = 0;
  atEnd_ = true;
}

TextWriter::TextWriter(ustring_view path, WriteMode mode)
    : file_(ResolvePath(path), O_WRONLY | O_CREAT | (mode == WriteMode::Append ? O_APPEND : 0),
            true) {
  // Emptied only now that the table has let the open through: a refused
  // second open must not destroy what the first one wrote.
  if (mode == WriteMode::Output && ::ftruncate(file_.fd(), 0) != 0) Fail(errno, fs::path());
}

TextWriter::~TextWriter() {
  // A destructor must not throw, so a failed last write goes unnoticed here; call Close to learn
  // of it.
  try {
    Close();
  } catch (const Error&) {
  }
}

void TextWriter::Print(ustring_view line) {
  Write(line);
  buf_ += "\r\n";
  if (buf_.size() >= kChunk) Flush();
}

void TextWriter::Write(ustring_view text) {
  file_.fd();  // a closed writer is error 52
  buf_ += ToCp932(text);
  if (buf_.size() >= kChunk) Flush();
}

void TextWriter::Flush() {
  std::string pending;
  // The buffer is emptied before the write. If the write fails partway, a later Close does not
  // write the same bytes a second time.
  pending.swap(buf_);
  WriteAllTo(file_.fd(), pending.data(), pending.size(), fs::path());
}

void TextWriter::Close() {
  if (!file_.isOpen()) return;
  try {
    Flush();
  } catch (...) {
    // The descriptor and the table entry are given up even when the last flush fails, so the file
    // can be opened again.
    file_.close();
    throw;
  }
  if (int err = file_.close()) Fail(err, fs::path());
}

ustring ReadAllText(ustring_view path) {
  // Decoded as it is read, a piece at a time: a long file is never held as
  // bytes and as text at once. The text ends at its first NUL byte (a NUL
  // is never part of a double-byte character); the rest is still read, so
  // a file too long or unreadable fails as it always did.
  const fs::path p = ResolvePath(path);
  detail::OpenFile f(p, O_RDONLY, false);
  const int fd = f.fd();
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > kMaxWholeFileBytes) Fail(ErrOutOfMemory);
  ustring text;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // A byte of code page 932 yields at most one UTF-16 unit, so the byte count is room enough and
    // the text does not have to grow while reading.
    text.reserve(static_cast<std::size_t>(st.st_size));
    AdviseLargeBuffer(text.data(), text.capacity() * sizeof(char16_t));
  }
  constexpr std::size_t kPiece = 4 * kChunk;
  std::string piece(kPiece + 1, '\0');  // one byte kept from the piece before, then the piece
  std::size_t kept = 0;
  std::size_t total = 0;
  bool ended = false;
  for (;;) {
    // Reads behind the byte kept from last time, if there is one; the extra byte of the buffer
    // makes room for it.
    ssize_t n = ::read(fd, piece.data() + kept, kPiece);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, p);
    }
    if (n == 0) break;
    if (total + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxWholeFileBytes)) {
      Fail(ErrOutOfMemory);
    }
    total += static_cast<std::size_t>(n);
    // Past the NUL the bytes are only counted against the ceiling and then discarded.
    if (ended) continue;
    std::size_t len = kept + static_cast<std::size_t>(n);
    if (const void* nul = std::memchr(piece.data() + kept, 0, static_cast<std::size_t>(n))) {
      len = static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data());
      ended = true;
    }
    // If a piece ends in 0x82 and the next begins with 0xA0, 0x82 is left unused, moves to
    // piece[0], and the two decode together next time. After a NUL nothing follows, so a lone lead
    // byte is converted at once.
    const std::size_t used = AppendFromCp932(text, std::string_view(piece.data(), len), !ended);
    kept = len - used;
    if (kept > 0) piece[0] = piece[used];
  }
  // A lead byte at the very end of the file has no partner and is decoded alone, which gives its
  // escape.
  if (!ended && kept > 0) AppendFromCp932(text, std::string_view(piece.data(), kept), false);
  return text;
}

std::string ReadAllBytes(ustring_view path) {
  const fs::path p = ResolvePath(path);
  detail::OpenFile f(p, O_RDONLY, false);
  return ReadAllFrom(f.fd(), p);
}

// The text is converted in full before the file is touched, and no line end is added.
void WriteAllText(ustring_view path, ustring_view text) { WriteAllBytes(path, ToCp932(text)); }

void WriteAllBytes(ustring_view path, std::string_view bytes) {
  ReplaceFile(ResolvePath(path), [&](int fd, const fs::path& p) {
    WriteAllTo(fd, bytes.data(), bytes.size(), p);
  });
}

// ---- Binary and fixed-record files ----

BinaryFile::BinaryFile(ustring_view path, Access access)
    : file_(ResolvePath(path), access == Access::Read ? O_RDONLY : O_RDWR | O_CREAT,
            access == Access::ReadWrite),
      writable_(access == Access::ReadWrite) {}

BinaryFile::~BinaryFile() = default;

// Positions count from 1. In a file of 10 bytes, reading 4 at position 9 gets 2 bytes, fills the
// other 2 with zero, moves the position to 13 and sets the end flag.
std::size_t BinaryFile::Get(std::int64_t pos, std::span<std::uint8_t> buf) {
  if (pos < 1) Fail(ErrBadRecordNumber);
  const int fd = file_.fd();
  std::size_t got = 0;
  while (got < buf.size()) {
    // pread takes its offset as an argument, so the descriptor's own position plays no part and
    // pos_ is the one that counts.
    ssize_t n = ::pread(fd, buf.data() + got, buf.size() - got,
                        static_cast<off_t>(pos - 1 + static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno == EINVAL ? ErrBadRecordNumber : ErrDeviceIO);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::fill(buf.begin() + static_cast<std::ptrdiff_t>(got), buf.end(), std::uint8_t{0});
  pos_ = pos + static_cast<std::int64_t>(buf.size());
  eof_ = got < buf.size();
  return got;
}

std::size_t BinaryFile::Get(std::span<std::uint8_t> buf) { return Get(pos_, buf); }

void BinaryFile::Put(std::int64_t pos, std::span<const std::uint8_t> buf) {
  if (pos < 1) Fail(ErrBadRecordNumber);
  const int fd = file_.fd();
  if (!writable_) Fail(ErrPathFileAccess);
  std::size_t done = 0;
  // Writing beyond the end is allowed; the system makes the gap read as zeros.
  while (done < buf.size()) {
    ssize_t n = ::pwrite(fd, buf.data() + done, buf.size() - done,
                         static_cast<off_t>(pos - 1 + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, fs::path());
    done += static_cast<std::size_t>(n);
  }
  pos_ = pos + static_cast<std::int64_t>(buf.size());
}

void BinaryFile::Put(std::span<const std::uint8_t> buf) { Put(pos_, buf); }

void BinaryFile::Seek(std::int64_t pos) {
  if (pos < 1) Fail(ErrBadRecordNumber);
  // Called only for its check that the file is still open; seeking itself needs no system call.
  file_.fd();
  pos_ = pos;
  eof_ = false;
}

std::int64_t BinaryFile::LOF() const {
  struct stat st;
  if (::fstat(file_.fd(), &st) != 0) Fail(ErrDeviceIO);
  return st.st_size;
}

void BinaryFile::Close() {
  if (int err = file_.close()) Fail(err, fs::path());
}

// The path, once the record length has been found usable: a bad length must
// not create the file.
static ustring_view CheckedLength(ustring_view path, std::int64_t len) {
  if (len < 1) Fail(ErrBadRecordLength);
  return path;
}

RandomFile::RandomFile(ustring_view path, std::int64_t recordLength, Access access)
    : file_(CheckedLength(path, recordLength), access), len_(recordLength) {}

// An incomplete record at the end is not counted: 250 bytes at length 100 are 2 records.
std::int64_t RandomFile::RecordCount() const { return file_.LOF() / len_; }

std::int64_t RandomFile::Offset(std::int64_t record, std::size_t size) const {
  // The bound is tested by division, since the product itself could overflow. Record 3 at length
  // 100 starts at position 201.
  if (record < 1 || record - 1 > (INT64_MAX - len_) / len_) Fail(ErrBadRecordNumber);
  // A shorter buffer is accepted and covers only the front of the record, but a longer one would
  // run into the next record.
  if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(len_)) Fail(ErrBadRecordLength);
  return (record - 1) * len_ + 1;
}

bool RandomFile::Get(std::int64_t record, std::span<std::uint8_t> buf) {
  const std::size_t got = file_.Get(Offset(record, buf.size()), buf);
  // Moves on even after a short read, so the next sequential call asks for the following record.
  next_ = record + 1;
  return got == buf.size();
}

bool RandomFile::Get(std::span<std::uint8_t> buf) { return Get(next_, buf); }

void RandomFile::Put(std::int64_t record, std::span<const std::uint8_t> buf) {
  file_.Put(Offset(record, buf.size()), buf);
  next_ = record + 1;
}

void RandomFile::Put(std::span<const std::uint8_t> buf) { Put(next_, buf); }

// ---- Files and folders ----

std::int64_t FileLen(ustring_view path) {
  const fs::path p = ResolvePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) Fail(errno, p);
  return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

bool FileExists(ustring_view path) {
  try {
    // True only for a regular file of at least one byte: FileLen gives 0 for an empty file and for
    // a folder.
    return FileLen(path) > 0;
  } catch (const Error&) {
    return false;
  }
}

void FileCopy(ustring_view source, ustring_view target) {
  const fs::path from = ResolvePath(source);
  const fs::path to = ResolvePath(target);
  // Tested before the open below, which would report a source being written as error 55 instead of
  // 70.
  if (IsOpenHere(from, true) || IsOpenHere(to, true)) Fail(ErrPermissionDenied);
  detail::OpenFile in(from, O_RDONLY, false);
  // The source stays registered as a reader during the copy, so no writer of this process can open
  // it meanwhile.
  ReplaceFile(to, [&](int fd, const fs::path& p) { CopyContent(in.fd(), from, fd, p); });
}

void Kill(ustring_view pattern) {
  SplitPattern sp = Split(pattern);
  if (!HasWildcard(sp.name)) {
    const fs::path p = ResolvePath(pattern);
    struct stat st;
    // lstat looks at a link itself, so a link to a folder passes the test below and only the link
    // is removed.
    if (::lstat(p.c_str(), &st) != 0) Fail(errno, p);
    if (S_ISDIR(st.st_mode)) Fail(ErrPathFileAccess);
    RemoveFile(p);
    return;
  }
  if (!IsDir(sp.folder)) Fail(ErrPathNotFound);
  // With vbNormal, hidden files and folders are left alone. The names are collected before the
  // first removal; a failure stops the loop, and files removed before it stay removed.
  const std::vector<ustring> names = ListFolder(sp.folder, sp.name, vbNormal);
  if (names.empty()) Fail(ErrFileNotFound);
  // The escapes made by FromUtf8 turn back into the raw bytes here, so even names that are not
  // UTF-8 are found again.
  for (const ustring& n : names) RemoveFile(sp.folder / Utf8(n));
}

void Name(ustring_view oldPath, ustring_view newPath) {
  const fs::path from = ResolvePath(oldPath);
  fs::path to = ResolvePath(newPath);
  struct stat a, b;
  if (::lstat(from.c_str(), &a) != 0) Fail(errno, from);
  if (::lstat(to.c_str(), &b) == 0) {
    // "abc" As "ABC": the new name found the file itself; rename it to the
    // spelling asked for.
    std::size_t cut = newPath.find_last_of(u"\\/");
    const std::string asked = Utf8(newPath.substr(cut == ustring_view::npos ? 0 : cut + 1));
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino || asked.empty() ||
        asked == to.filename().string()) {
      Fail(ErrFileExists);
    }
    to = to.parent_path() / asked;
  }
  if (IsOpenHere(from, false)) Fail(ErrPathFileAccess);
  // Refusing an existing target is part of the rename itself, so a file that appears after the
  // tests above is not overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {  // a file system without the no-replace rename
    struct stat c;
    // A target with the source's own identity is allowed, as happens when only the letter case
    // changes on a file system that ignores case.
    if (::lstat(to.c_str(), &c) == 0 && (c.st_dev != a.st_dev || c.st_ino != a.st_ino)) {
      Fail(ErrFileExists);
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    err = errno;
  }
  // A rename cannot cross file systems, so a regular file is copied and then deleted. A folder is
  // not copied and ends in the error below.
  if (err == EXDEV && S_ISREG(a.st_mode)) {
    detail::OpenFile in(from, O_RDONLY, false);
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, a.st_mode & 07777);
    if (fd < 0) Fail(errno, to);
    try {
      CopyContent(in.fd(), from, fd, to);
      if (::fsync(fd) != 0 && errno != EINVAL) Fail(errno, to);
    } catch (...) {
      ::close(fd);
      ::unlink(to.c_str());
      throw;
    }
    if (::close(fd) != 0) {
      int e = errno;
      ::unlink(to.c_str());
      Fail(e, to);
    }
    in.close();
    // The source goes only after the copy has been synced and closed without error; an earlier
    // failure removes the copy and leaves the source whole.
    if (::unlink(from.c_str()) != 0) Fail(errno, from);
    return;
  }
  Fail(err, to);
}

void MkDir(ustring_view path) {
  const fs::path p = ResolvePath(path);
  // Creates one level only: a missing parent is error 76, an existing folder error 75.
  if (::mkdir(p.c_str(), 0777) != 0) Fail(errno, p, true);
}

void RmDir(ustring_view path) {
  const fs::path p = ResolvePath(path);
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) Fail(errno, p, true);
  // A link to a folder is refused as well, because lstat reports the link and not its target.
  if (!S_ISDIR(st.st_mode)) Fail(ErrPathFileAccess);
  if (::rmdir(p.c_str()) != 0) Fail(errno, p, true);
}

ustring CurDir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  if (ec) Fail(ec.value(), p, true);
  return FromUtf8(p.string());
}

void ChDir(ustring_view path) {
  const fs::path p = ResolvePath(path);
  // The current folder belongs to the whole process, so relative paths in other threads change
  // with it.
  if (::chdir(p.c_str()) != 0) Fail(errno, p, true);
}

int GetAttr(ustring_view path) {
  const fs::path p = ResolvePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) Fail(errno, p);
  int attr = S_ISDIR(st.st_mode) ? vbDirectory : vbNormal;
  // With a trailing separator the file name is empty, so for "a/.cfg/" the name is taken from the
  // part before it.
  const fs::path name = p.has_filename() ? p.filename() : p.parent_path().filename();
  if (!name.empty() && name.string()[0] == '.' && name != "." && name != "..") attr |= vbHidden;
  if (::access(p.c_str(), W_OK) != 0) attr |= vbReadOnly;
  return attr;
}

std::vector<ustring> DirList(ustring_view pattern, int attributes) {
  SplitPattern sp = Split(pattern);
  return ListFolder(sp.folder, sp.name, attributes);
}

ustring Dir(ustring_view pattern, int attributes) {
  // The new listing is complete before the state changes; if the pattern is refused, the thread's
  // earlier listing can still be continued.
  tDir.names = DirList(pattern, attributes);
  tDir.next = 0;
  tDir.active = true;
  return Dir();
}

ustring Dir() {
  // With two matches, the first two calls give the names, the third an empty text, and the fourth
  // fails with error 5. The call with the pattern counts as the first.
  if (!tDir.active) Fail(ErrInvalidCall);
  if (tDir.next < tDir.names.size()) return tDir.names[tDir.next++];
  tDir.active = false;
  tDir.names.clear();
  return ustring();
}

ustring TempPath() {
  std::string dir = "/tmp";
  // TMPDIR is used only when it names an existing folder.
  if (const char* t = std::getenv("TMPDIR"); t && *t && IsDir(t)) dir = t;
  if (dir.back() != '/') dir += '/';
  return FromUtf8(dir);
}

ustring TempFileName(ustring_view prefix) { return TempFileName(TempPath(), prefix); }

ustring TempFileName(ustring_view folder, ustring_view prefix) {
  const fs::path dir = ResolvePath(folder);
  const std::string pre = Utf8(prefix.substr(0, std::min<std::size_t>(3, prefix.size())));
  const std::uint32_t start = RandomNumber();
  for (std::uint32_t k = 0; k < 0xFFFF; ++k) {
    // Counts upward from a random start and wraps: a start of 65534 gives FFFF, then 0001.
    const std::uint32_t unique = (start + k) % 0xFFFF + 1;  // 1..FFFF, never 0
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", unique);
    const fs::path p = dir / (pre + digits + ".tmp");
    // The empty file is created and left behind, which reserves the name for the caller; O_EXCL
    // ensures that it was not there before.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return FromUtf8(p.string());
    }
    if (errno != EEXIST) Fail(errno, p);
  }
  Fail(ErrPathFileAccess);
}

}  // namespace runtime

#pragma once
// Files and folders with the semantics of the classic runtime.
//
// Paths. Every function takes the path as a text, the way procedures build
// them: folder texts ending in "\" joined to names ("mapdata\ZARVO1.MAP",
// "pname\japan*.dat"). ResolvePath turns such a text into a path of this
// file system:
//  - "\" and "/" both separate components; empty components ("a\\b") are
//    dropped; a leading separator makes the path absolute, otherwise it is
//    relative to the current folder (CurDir). "." and ".." are kept as they
//    are (keeping a name inside its folder is the caller's business);
//  - a component whose exact name is missing is matched against the folder's
//    entries without regard to letter case (the letters UCase knows); when
//    several entries match, the first in binary order of their UTF-16 names
//    is taken. From the first component that matches nothing on, the rest is
//    kept as written, so a new file can be created under a matched folder;
//  - a trailing separator is kept;
//  - names on disk are UTF-8; bytes that are not UTF-8 survive through the
//    escapes of Cp932.h (U+DC80..U+DCFF);
//  - an empty text or one holding NUL is a bad file name (52); a drive
//    prefix such as "C:" is refused as a path that cannot be found (76):
//    there are no drives here, and guessing what it stood for could reach
//    the wrong file.
// Paths handed back (CurDir, TempPath, TempFileName) use "/".
//
// Failures throw runtime::Error with these numbers:
//   52 bad file name (empty, NUL, name too long or invalid)
//   53 file not found            76 a folder of the path is missing
//   55 file already open (see "Open files" below)
//   57 device I/O error          58 file already exists
//   61 disk full                 62 input past end of file
//   63 bad record number         59 bad record length
//   68 device unavailable (a device, pipe or socket where a file was
//      expected: only regular files are opened, so none can block a
//      reader or feed it without end)
//   70 permission denied (a file)
//   75 path/file access error (a folder where a file was expected, access
//      denied on a folder, a folder that is not empty or already exists)
//
// Open files. The process keeps track of the files it has open. Opening a
// file for writing while any handle of this process has it open, or for
// reading while one has it open for writing, is error 55; so is replacing it
// whole (WriteAllText) while it is open for writing. Kill and Name of a file
// open in this process are error 75; FileCopy from or onto a file open for
// writing is error 70. Handles close in their destructor; Close() reports
// errors of the last write, the destructor swallows them.
//
// Texts in files are code page 932 (see Cp932.h): undecodable bytes read
// back unchanged when written again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Strings.h"

namespace runtime {

std::filesystem::path ResolvePath(ustring_view path);

namespace detail {
// A descriptor entered in the process's table of open files (see "Open
// files" above); closing it takes it out again.
class OpenFile {
 public:
  OpenFile() = default;
  // flags are open(2) flags; write says whether it counts as a writer.
  OpenFile(const std::filesystem::path& path, int flags, bool write);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // The descriptor; error 52 once closed.
  int fd() const;
  bool isOpen() const { return fd_ >= 0; }
  // Closes; answers the errno of a failed close, or 0.
  int close();

 private:
  int fd_ = -1;
  bool write_ = false;
  std::uint64_t dev_ = 0, ino_ = 0;
};
}  // namespace detail

// ---- Text files ----------------------------------------------------------

// Where a line ends for TextReader::LineInput.
enum class LineEnds {
  // CR LF, a lone CR or a lone LF (files written by editors of this system
  // end lines with LF alone).
  Any,
  // CR LF or a lone CR only; a lone LF stays inside the line, as the classic
  // Line Input read it. For readers whose behaviour depends on exactly that.
  CrOnly,
};

// A text file open for input (Open ... For Input). The file must exist (53)
// and be no longer than kMaxWholeFileBytes (7).
class TextReader {
 public:
  explicit TextReader(ustring_view path, LineEnds ends = LineEnds::Any);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // The next line without its line end, decoded from code page 932. A last
  // line without a line end is read too. Reading when Eof() is true is
  // error 62. A NUL byte stays in the line.
  ustring LineInput();
  // True when nothing is left to read.
  bool Eof();
  // Length of the file in bytes.
  std::int64_t LOF() const;
  void Close();

 private:
  bool Fill();
  detail::OpenFile file_;
  LineEnds ends_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
};

enum class WriteMode {
  Output,  // created, or emptied when it exists
  Append,  // created when missing; writing goes on at its end
};

// A text file open for output or append (Open ... For Output/Append). Text
// is written in code page 932; characters it cannot hold become '?'.
class TextWriter {
 public:
  TextWriter(ustring_view path, WriteMode mode);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Print # file, text: the text followed by CR LF.
  void Print(ustring_view line);
  // Print # file, text; — the text without a line end.
  void Write(ustring_view text);
  // Writes out what is buffered; a failure is 61 (disk full) or 57.
  void Flush();
  void Close();

 private:
  detail::OpenFile file_;
  std::string buf_;
};

// The longest file ReadAllText, ReadAllBytes and TextReader take (256 MiB,
// far above any list, gazetteer or tree file): a longer one is error 7 (out
// of memory) before anything is read.
constexpr std::int64_t kMaxWholeFileBytes = std::int64_t{256} << 20;

// The whole file as text: all bytes decoded from code page 932, cut at the
// first NUL character. An empty file gives the empty text.
ustring ReadAllText(ustring_view path);
// The whole file as bytes.
std::string ReadAllBytes(ustring_view path);
// Replace the whole file with text in code page 932 (no line ends added) or
// with bytes. The content goes to a new file in the same folder that is
// then renamed over the target, so the target holds either the old or the
// new content, never a part. An existing file keeps its permissions (the
// new file is created with them); one its owner may not write is not
// replaced (70); a symbolic link is followed and its target replaced.
void WriteAllText(ustring_view path, ustring_view text);
void WriteAllBytes(ustring_view path, std::string_view bytes);

// ---- Binary and fixed-record files ----------------------------------------

enum class Access {
  Read,       // the file must exist (53)
  ReadWrite,  // created empty when missing
};

// Open ... For Binary. Positions count bytes from 1.
class BinaryFile {
 public:
  BinaryFile(ustring_view path, Access access);
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Get: fill buf from byte position pos (or the current position) and move
  // the current position past it. Bytes beyond the end of the file are
  // filled with 0 and make Eof() true. Answers how many bytes came from the
  // file. A position below 1 is error 63.
  std::size_t Get(std::int64_t pos, std::span<std::uint8_t> buf);
  std::size_t Get(std::span<std::uint8_t> buf);
  // Put: write buf at pos (or the current position); writing beyond the end
  // makes the file longer (a gap reads as zeros). Read access: error 75.
  void Put(std::int64_t pos, std::span<const std::uint8_t> buf);
  void Put(std::span<const std::uint8_t> buf);

  // The position of the next byte (1 = first byte). Seek(pos) sets it; a
  // position below 1 is error 63; beyond the end is allowed.
  std::int64_t Seek() const { return pos_; }
  void Seek(std::int64_t pos);
  // True after a Get that ran past the end of the file (cleared by Seek and
  // by a Get that is served whole).
  bool Eof() const { return eof_; }
  std::int64_t LOF() const;
  void Close();

 private:
  detail::OpenFile file_;
  bool writable_ = false;
  std::int64_t pos_ = 1;
  bool eof_ = false;
};

// Open ... For Random Len = recordLength. Records count from 1; record n
// occupies bytes (n-1)*len .. n*len-1. A record number below 1 is error 63;
// a record length below 1, or a buffer longer than a record, is error 59.
//
// Beyond the end the file reads as zeros: a Get of a record that the file
// does not hold whole fills what is missing with 0, answers false and makes
// Eof() true. Readers that must take whole records only ask RecordCount().
class RandomFile {
 public:
  RandomFile(ustring_view path, std::int64_t recordLength, Access access);

  std::int64_t RecordLength() const { return len_; }
  // Number of whole records in the file (a final partial record is not
  // counted).
  std::int64_t RecordCount() const;
  std::int64_t LOF() const { return file_.LOF(); }

  // Get record n (or the record after the last one got or put) into buf
  // (buf.size() <= RecordLength()). True when every byte came from the file.
  bool Get(std::int64_t record, std::span<std::uint8_t> buf);
  bool Get(std::span<std::uint8_t> buf);
  // Put buf at the start of record n (or the next record); the rest of the
  // record is left as it is.
  void Put(std::int64_t record, std::span<const std::uint8_t> buf);
  void Put(std::span<const std::uint8_t> buf);
  bool Eof() const { return file_.Eof(); }
  void Close() { file_.Close(); }

 private:
  std::int64_t Offset(std::int64_t record, std::size_t size) const;
  BinaryFile file_;
  std::int64_t len_;
  std::int64_t next_ = 1;
};

// ---- Files and folders -----------------------------------------------------

// Attribute bits of Dir, DirList and GetAttr.
enum FileAttr : int {
  vbNormal = 0,
  vbReadOnly = 1,   // GetAttr: this process may not write it
  vbHidden = 2,     // a name beginning with "."
  vbDirectory = 16,
};

// Length in bytes; 53 when missing. A folder or other non-file answers 0.
std::int64_t FileLen(ustring_view path);
// True when the file exists and is longer than 0 bytes; any error is false.
bool FileExists(ustring_view path);
// Copy source onto target, replacing it as WriteAllBytes does.
void FileCopy(ustring_view source, ustring_view target);
// Delete the files that match: a name with * or ? deletes every matching
// ordinary file (as DirList lists them); none matching is error 53. A
// folder is not deleted (75).
void Kill(ustring_view pattern);
// Name oldPath As newPath: rename or move a file or folder. 53 when oldPath
// is missing, 58 when newPath exists. A move to another file system copies
// a file and deletes the original.
void Name(ustring_view oldPath, ustring_view newPath);
// 75 when it exists, 76 when its parent folder is missing.
void MkDir(ustring_view path);
// 76 when missing, 75 when not empty or not a folder.
void RmDir(ustring_view path);
ustring CurDir();
void ChDir(ustring_view path);
// vbDirectory for a folder, vbHidden for a dot name, vbReadOnly when not
// writable; 0 for a plain file. 53 when missing.
int GetAttr(ustring_view path);

// Every entry matching pattern, as names without their folder, sorted by
// binary comparison of their UTF-16 names.
//  - pattern = folder part (up to its last "\" or "/") + name pattern; an
//    empty name pattern ("mapdata\") means "*"; the folder is resolved as by
//    ResolvePath and a missing or unreadable folder gives an empty list;
//  - * matches any run of characters, ? one character, both without regard
//    to letter case; a name pattern ending in ".*" also matches names
//    without a dot ("*.*" matches every name), one ending in "." matches
//    names without a dot only;
//  - ordinary files are listed; folders only with vbDirectory, names
//    beginning with "." only with vbHidden; "." and ".." never; other kinds
//    of entries (devices, sockets, dangling links) never.
// An empty pattern is error 52.
std::vector<ustring> DirList(ustring_view pattern, int attributes = vbNormal);
// The stateful form for code that iterates: Dir(pattern) answers the first
// name of DirList(pattern, attributes) or the empty text; each Dir() then
// answers the next, and the empty text after the last. Dir() without a
// pattern before it, or after it answered the empty text, is error 5. The
// state belongs to the calling thread.
ustring Dir(ustring_view pattern, int attributes = vbNormal);
ustring Dir();

// The temporary folder ($TMPDIR when it names a folder, else "/tmp") with a
// trailing "/".
ustring TempPath();
// Creates a new empty file with a unique name in folder (default TempPath()):
// the first three characters of prefix, four hexadecimal digits, ".tmp".
// Answers its full name. 75 when no name is left, other file errors as they
// come.
ustring TempFileName(ustring_view prefix);
ustring TempFileName(ustring_view folder, ustring_view prefix);

}  // namespace runtime

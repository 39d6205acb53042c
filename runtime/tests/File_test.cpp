/*
 * Checks the runtime's file layer against a real folder on disk: path resolution, text, binary and
 * record files, whole-file reads and writes, listing, and the calls that move, copy or delete. The
 * fixture makes a new temporary folder the current one, so the relative names in tests and helpers
 * land there. Make and Bytes plant and inspect files through the standard library, which gives a
 * second view of the disk apart from the code under test. Failures are compared as numbers, which
 * ErrorOf takes from the thrown Error. The current folder, and in one test TMPDIR, belong to the
 * whole process, so these tests must not run side by side in threads.
 */
#include "runtime/File.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

using namespace runtime;
namespace fs = std::filesystem;

namespace {

// Runs each test inside a fresh folder of its own, as the current folder.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/rtfile-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // Read before the switch below, because TearDown needs the earlier folder to go back to.
    old_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    // Leave the folder before deleting it: with its current folder gone, the process could no
    // longer ask for it, and the next SetUp does just that.
    fs::current_path(old_);
    fs::remove_all(root_);
  }

  // Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
  // is flushed and closed when its statement ends, before the code under test opens the file.
  static void Make(const fs::path& p, const std::string& bytes = "x") {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A file that cannot be opened gives an empty string as well.
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gives the full path as runtime text with "/" separators. An empty rel yields the folder with a
  // "/" at its end, the form in which TempPath is expected to answer.
  ustring Abs(const std::string& rel) const { return FromUtf8((root_ / rel).string()); }

  fs::path root_, old_;
};

// Gives 0 when f returns normally. Exceptions of other types are not caught here, so they fail the
// test instead of passing for an error number.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

// Writes the bytes to lines.txt and reads them back line by line, asking Eof before each read. The
// reader is local, so the file is closed again on return and the next call can write it anew.
std::vector<ustring> ReadLines(const std::string& bytes, LineEnds ends) {
  std::ofstream("lines.txt", std::ios::binary) << bytes;
  TextReader r(u"lines.txt", ends);
  std::vector<ustring> lines;
  while (!r.Eof()) lines.push_back(r.LineInput());
  // One read past the end must be an error and not an empty line, or a file ending in an empty
  // line could not be told from one that is over.
  EXPECT_EQ(ErrorOf([&] { r.LineInput(); }), ErrInputPastEnd);
  return lines;
}

TEST_F(FileTest, ResolvesComponentsWithoutRegardToCase) {
  Make("Data/MapData/ZARVO1.MAP");
  Make("pname/Japan1.dat");
  // dup and DUP can be two folders only on a file system that tells case apart. "D" sorts before
  // "d" in binary order, so "Dup\\A", which matches neither exactly, resolves to DUP/a.
  Make("dup/a");
  Make("DUP/a");
  Make("\uFF21\uFF22.txt");  // full-width "ＡＢ"
  struct Case {
    ustring in;
    std::string out;
  };
  const Case cases[] = {
      {u"Data/MapData/ZARVO1.MAP", "Data/MapData/ZARVO1.MAP"},
      {u"data\\mapdata\\zarvo1.map", "Data/MapData/ZARVO1.MAP"},
      {u"DATA\\\\MAPDATA\\", "Data/MapData/"},
      {u"PNAME\\japan1.DAT", "pname/Japan1.dat"},
      {u"data\\New\\x.txt", "Data/New/x.txt"},       // the rest kept as written
      {u"missing\\Data", "missing/Data"},            // no matching once one fails
      {u".\\data\\..\\PNAME", "./Data/../pname"},
      {u"Dup\\A", "DUP/a"},                          // several match: binary order
      {u"\uFF41\uFF42.TXT", "\uFF21\uFF22.txt"},      // full-width letters fold too
  };
  for (const auto& c : cases) {
    // Paths compare element by element: a separator at the end counts, so "Data/MapData/" differs
    // from "Data/MapData", while a doubled separator in the middle makes no difference.
    EXPECT_EQ(ResolvePath(c.in), fs::path(ToUtf8(FromUtf8(c.out)))) << ToUtf8(c.in);
  }
  // Absolute paths given with "\" separators.
  ustring abs = Abs("data/MAPDATA/zarvo1.map");
  // The root folder's own separators change too, so a leading "\" has to be read as the start of
  // an absolute path.
  for (auto& ch : abs) ch = ch == u'/' ? u'\\' : ch;
  EXPECT_EQ(ResolvePath(abs), root_ / "Data/MapData/ZARVO1.MAP");

  EXPECT_EQ(ErrorOf([] { ResolvePath(u""); }), ErrBadFileName);
  // The length is given because a plain literal would end at the NUL and ask for just "a".
  EXPECT_EQ(ErrorOf([] { ResolvePath(ustring(u"a\0b", 3)); }), ErrBadFileName);
  EXPECT_EQ(ErrorOf([] { ResolvePath(u"C:\\data\\x"); }), ErrPathNotFound);
}

TEST_F(FileTest, NamesThatAreNotUtf8SurviveListingAndOpening) {
  Make("\xff\x41.dat", "raw");
  const std::vector<ustring> names = DirList(u"*.DAT");
  ASSERT_EQ(names.size(), 1u);
  // A byte that is not UTF-8 appears as a lone surrogate, 0xDC00 plus the byte: 0xFF gives 0xDCFF.
  // The literal is split because the escape would otherwise take the "A" as one more hex digit.
  EXPECT_EQ(names[0], u"\xDCFF" u"A.dat");
  EXPECT_EQ(ReadAllBytes(names[0]), "raw");
  // Matching without case still works on the rest of such a name, while the escaped byte must come
  // back as the same byte.
  EXPECT_EQ(ReadAllBytes(u"\xDCFF" u"a.DAT"), "raw");
}

TEST_F(FileTest, LineInputEndsLinesAsAsked) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<ustring> any, crOnly;
  };
  // Any ends a line at CR LF, CR or LF. CrOnly ends it at CR, with a following LF swallowed, and
  // keeps a lone LF as text: "b\rc\nd" gives "b" and "c\nd". In "a\n\rb" the LF and the CR are two
  // ends under Any, which leaves an empty line between them. An end at the very end of the file
  // starts no further line.
  const Case cases[] = {
      {"mixed ends", "a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}, {u"a", u"b", u"c\nd"}},
      {"empty file", "", {}, {}},
      {"last line ended", "a\r\n", {u"a"}, {u"a"}},
      {"empty lines", "\r\n\r\n", {u"", u""}, {u"", u""}},
      {"lone cr at end", "a\r", {u"a"}, {u"a"}},
      {"lf then cr", "a\n\rb", {u"a", u"", u"b"}, {u"a\n", u"b"}},
      {"kanji and broken byte", "\x93\x8c\x8b\x9e\r\n\xff" "a\r\n", {u"東京", u"\xDCFF" u"a"},
       {u"東京", u"\xDCFF" u"a"}},
      {"nul stays", std::string("a\0b\r\n", 5), {std::u16string(u"a\0b", 3)},
       {std::u16string(u"a\0b", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes, LineEnds::Any), c.any) << c.name;
    EXPECT_EQ(ReadLines(c.bytes, LineEnds::CrOnly), c.crOnly) << c.name;
  }
  // A CR LF split across the reader's internal buffer is still one line end.
  for (std::size_t len : {65535u, 65536u, 131071u}) {
    // With 65535 letters the CR is the last byte of a 64 KiB block and the LF the first of the
    // next; 131071 does the same one block later, and 65536 puts both in the second block. If the
    // pair were taken apart, an empty third line would appear.
    const std::vector<ustring> lines =
        ReadLines(std::string(len, 'x') + "\r\ny", LineEnds::Any);
    ASSERT_EQ(lines.size(), 2u) << len;
    EXPECT_EQ(lines[0].size(), len);
    EXPECT_EQ(lines[1], u"y");
  }
}

TEST_F(FileTest, TextWriterWritesCodePage932WithCrLf) {
  {
    // The writer lives in a block of its own so that it is closed before Bytes reads the file.
    TextWriter w(u"out.txt", WriteMode::Output);
    w.Print(u"東京");
    w.Write(u"ｶﾅ");
    w.Write(u"\xDC81");  // an escaped broken byte goes back out as the byte
    w.Print(u"");
    w.Print(u"\U0001F600");  // nothing in code page 932 for it
  }
  // Print adds CR LF and Write does not. So the four bytes of the first text get their line end,
  // B6 C5 and the raw 81 run together until the empty Print ends that line, and the emoji, two
  // UTF-16 units, becomes a single "?".
  EXPECT_EQ(Bytes("out.txt"), "\x93\x8c\x8b\x9e\r\n\xb6\xc5\x81\r\n?\r\n");
  {
    // The other spelling must find out.txt and add to it; a second file would leave out.txt
    // without the new line.
    TextWriter w(u"OUT.TXT", WriteMode::Append);
    w.Print(u"end");
  }
  EXPECT_EQ(Bytes("out.txt"), "\x93\x8c\x8b\x9e\r\n\xb6\xc5\x81\r\n?\r\nend\r\n");
  {
    // Opening for Output empties the file even when nothing is written.
    TextWriter w(u"out.txt", WriteMode::Output);
  }
  EXPECT_EQ(Bytes("out.txt"), "");
  EXPECT_EQ(ErrorOf([] { TextWriter(u"nofolder\\out.txt", WriteMode::Output); }),
            ErrPathNotFound);
  fs::create_directory("folder");
  EXPECT_EQ(ErrorOf([] { TextWriter(u"folder", WriteMode::Output); }), ErrPathFileAccess);
}

TEST_F(FileTest, OpenFilesAreTrackedInTheProcess) {
  Make("a.txt", "keep\r\n");
  {
    // While this writer is open, other opens get ErrFileAlreadyOpen, deleting and renaming get
    // ErrPathFileAccess, and copying gets ErrPermissionDenied. "A.TXT" is refused as well, so the
    // tracking does not go by the spelling of the name.
    TextWriter w(u"a.txt", WriteMode::Append);
    // Refused opens change nothing: the file is not emptied.
    EXPECT_EQ(ErrorOf([] { TextWriter(u"A.TXT", WriteMode::Output); }), ErrFileAlreadyOpen);
    EXPECT_EQ(ErrorOf([] { TextReader r(u"a.txt"); }), ErrFileAlreadyOpen);
    EXPECT_EQ(ErrorOf([] { BinaryFile(u"a.txt", Access::Read); }), ErrFileAlreadyOpen);
    EXPECT_EQ(ErrorOf([] { WriteAllText(u"a.txt", u"x"); }), ErrFileAlreadyOpen);
    EXPECT_EQ(ErrorOf([] { Kill(u"a.txt"); }), ErrPathFileAccess);
    EXPECT_EQ(ErrorOf([] { Name(u"a.txt", u"b.txt"); }), ErrPathFileAccess);
    EXPECT_EQ(ErrorOf([] { FileCopy(u"a.txt", u"c.txt"); }), ErrPermissionDenied);
    w.Print(u"more");
    w.Close();
    // Close comes before the end of the block here, to show that a closed writer refuses to print.
    EXPECT_EQ(ErrorOf([&] { w.Print(u"closed"); }), ErrBadFileName);
  }
  // "keep" is still there, so the refused Output open did not empty the file before it failed.
  EXPECT_EQ(Bytes("a.txt"), "keep\r\nmore\r\n");
  {
    TextReader r1(u"a.txt");
    TextReader r2(u"a.txt");  // readers share
    EXPECT_EQ(ErrorOf([] { TextWriter(u"a.txt", WriteMode::Output); }), ErrFileAlreadyOpen);
    EXPECT_EQ(ErrorOf([] { BinaryFile(u"a.txt", Access::ReadWrite); }), ErrFileAlreadyOpen);
    // Each reader has its own position.
    EXPECT_EQ(r2.LineInput(), u"keep");
  }
  // Both readers ended with the block above. Had they not given the file up, this open would throw
  // and fail the test.
  TextWriter again(u"a.txt", WriteMode::Output);  // all closed: allowed
}

TEST_F(FileTest, WholeFileReadAndAtomicReplace) {
  // Nine bytes: four for the two characters, the NUL, and "tail". ReadAllText stops at the NUL,
  // while ReadAllBytes returns all nine.
  Make("t.txt", std::string("\x93\x8c\x8b\x9e\0tail", 9));
  EXPECT_EQ(ReadAllText(u"T.TXT"), u"東京");
  EXPECT_EQ(ReadAllBytes(u"t.txt").size(), 9u);
  Make("empty.txt", "");
  EXPECT_EQ(ReadAllText(u"empty.txt"), u"");
  fs::create_directory("dir");
  // A missing name in an existing folder is ErrFileNotFound. A missing folder, or a file used as
  // one ("t.txt\\x"), is ErrPathNotFound.
  const std::pair<ustring, int> failures[] = {
      {u"missing.txt", ErrFileNotFound},
      {u"nofolder\\x.txt", ErrPathNotFound},
      {u"t.txt\\x", ErrPathNotFound},
      {u"dir", ErrPathFileAccess},
  };
  for (const auto& [path, number] : failures) {
    EXPECT_EQ(ErrorOf([&] { ReadAllText(path); }), number) << ToUtf8(path);
  }

  // The old file is replaced by a new one, not rewritten in place: a reader
  // that had it open still reads the old content whole.
  Make("r.txt", "old1\r\nold2\r\n");
  ::chmod("r.txt", 0640);
  // An open reader does not stop WriteAllText, though it stops a TextWriter opened for Output:
  // here the reader keeps the old file and the name moves on to the new one.
  TextReader reader(u"r.txt");
  WriteAllText(u"R.txt", u"新しい\r\n");
  EXPECT_EQ(reader.LineInput(), u"old1");
  EXPECT_EQ(reader.LineInput(), u"old2");
  EXPECT_EQ(ReadAllText(u"r.txt"), u"新しい\r\n");
  struct stat st;
  ASSERT_EQ(::stat("r.txt", &st), 0);
  // The new file must take over the mode of the one it replaces; 0640 was set above so that a
  // default mode would usually show.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  EXPECT_EQ(DirList(u"*", vbHidden),
            (std::vector<ustring>{u"empty.txt", u"r.txt", u"t.txt"}));

  // A link is followed: the file it points at is replaced.
  Make("real.txt", "a");
  fs::create_symlink("real.txt", "link.txt");
  WriteAllBytes(u"link.txt", "b");
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(Bytes("real.txt"), "b");

  EXPECT_EQ(ErrorOf([] { WriteAllText(u"nofolder\\x.txt", u"x"); }), ErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { WriteAllText(u"dir", u"x"); }), ErrPathFileAccess);
}

// A long file is read a piece at a time: a character cut by the end of a
// piece, a broken one, a NUL after a lead byte and a lead byte at the very
// end read as the whole file read at once (FromCp932, up to the first NUL).
TEST_F(FileTest, WholeTextReadsAlikeWhereverAPieceEnds) {
  const struct {
    const char* name;
    std::string bytes;  // its first byte ends a 64 KiB block
  } cases[] = {
      {"pair", "\x93\x8c"},
      {"half-width", "\xB1\xB2"},
      {"broken pair", "\x81\x7F"},
      {"lead, trail of no character", "\x85\x40"},
      {"lead then ASCII", "\x93" "A"},
      {"lead then NUL", std::string("\x93\0tail", 6)},
  };
  constexpr std::size_t kBlock = 64 * 1024;
  const std::string filler = "ascii text<A HREF=\"\">";
  for (const auto& c : cases) {
    std::string bytes;
    // Each round fills up to one byte short of m blocks and then adds the case. For m = 1 that is
    // 65535 bytes of filler, so the first byte of the case has index 65535 and the rest starts the
    // next block. The sixteen rounds build one text of about 1 MiB.
    for (std::size_t m = 1; m <= 16; ++m) {
      while (bytes.size() < m * kBlock - 1) bytes += filler;
      bytes.resize(m * kBlock - 1);
      bytes += c.bytes;
    }
    bytes += "\x93";  // a lead byte at the end
    Make("long.txt", bytes);
    std::u16string whole = FromCp932(bytes);
    // find gives npos when there is no NUL, and min then keeps the whole length.
    whole.resize(std::min(whole.size(), whole.find(u'\0')));
    const ustring text = ReadAllText(u"long.txt");
    EXPECT_EQ(text.size(), whole.size()) << c.name;
    // Compared as a truth value, so a mismatch does not print two texts of up to a million
    // characters; the sizes above give the first hint.
    EXPECT_TRUE(text == whole) << c.name;
    // The expected text comes from the runtime as well, so its start is also checked against plain
    // ASCII.
    EXPECT_EQ(text.substr(0, filler.size()), ustring(filler.begin(), filler.end())) << c.name;
  }
}

TEST_F(FileTest, AReadOnlyFileIsNotReplacedAndAFileBeyondTheCeilingIsNotRead) {
  Make("ro.txt", "old");
  Make("src.txt", "new");
  ::chmod("ro.txt", 0444);
  // Putting a new file in the place of an old one needs only a writable folder, so the refusal has
  // to come from the mode of the old file itself.
  EXPECT_EQ(ErrorOf([] { WriteAllText(u"ro.txt", u"new"); }), ErrPermissionDenied);
  EXPECT_EQ(ErrorOf([] { FileCopy(u"src.txt", u"ro.txt"); }), ErrPermissionDenied);
  EXPECT_EQ(Bytes("ro.txt"), "old");
  // vbHidden lists names with a leading dot too, so a leftover temporary file of that kind would
  // show.
  EXPECT_EQ(DirList(u"*", vbHidden), (std::vector<ustring>{u"ro.txt", u"src.txt"}));

  // Sparse: no disk space, and nothing of it is read.
  Make("big.txt", "");
  // One byte above the limit. The cast comes first so that the sum is done in the wide type.
  fs::resize_file("big.txt", static_cast<std::uintmax_t>(kMaxWholeFileBytes) + 1);
  EXPECT_EQ(ErrorOf([] { ReadAllBytes(u"big.txt"); }), ErrOutOfMemory);
  EXPECT_EQ(ErrorOf([] { ReadAllText(u"big.txt"); }), ErrOutOfMemory);
  EXPECT_EQ(ErrorOf([] { TextReader r(u"big.txt"); }), ErrOutOfMemory);
}

TEST_F(FileTest, BinaryFileGetAndPut) {
  EXPECT_EQ(ErrorOf([] { BinaryFile(u"none.bin", Access::Read); }), ErrFileNotFound);
  // Read access must not create the file; the ReadWrite open below does.
  EXPECT_FALSE(fs::exists("none.bin"));
  BinaryFile f(u"b.bin", Access::ReadWrite);
  EXPECT_EQ(f.LOF(), 0);
  const std::uint8_t data[] = {1, 2, 3, 4, 5};
  // Positions count from 1: five bytes at 3 fill 3 to 7, so the length is 7 and the next position
  // 8.
  f.Put(3, data);  // the gap before reads as zeros
  EXPECT_EQ(f.LOF(), 7);
  EXPECT_EQ(f.Seek(), 8);
  std::uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(f.Get(1, buf), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 4), (std::vector<std::uint8_t>{0, 0, 1, 2}));
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.Get(buf), 3u);  // from the current position 5: 3, 4, 5, then beyond the end
  EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 4), (std::vector<std::uint8_t>{3, 4, 5, 0}));
  EXPECT_TRUE(f.Eof());
  f.Seek(2);
  EXPECT_FALSE(f.Eof());
  f.Put(std::span<const std::uint8_t>(data, 1));
  // Seek(2) and the one-byte Put replaced the second zero with 1. The length is given because the
  // string starts with a NUL.
  EXPECT_EQ(Bytes("b.bin"), std::string("\0\1\1\2\3\4\5", 7));
  EXPECT_EQ(ErrorOf([&] { f.Get(0, buf); }), ErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { f.Seek(0); }), ErrBadRecordNumber);
  f.Close();
  BinaryFile r(u"b.bin", Access::Read);
  EXPECT_EQ(ErrorOf([&] { r.Put(1, data); }), ErrPathFileAccess);
}

TEST_F(FileTest, RandomFileReadsWholeRecordsAndZerosBeyond) {
  // Two whole 16 KB blocks and 8 bytes of a third.
  std::string bytes(2 * 16384 + 8, '\0');
  bytes[16384] = 'B';
  bytes[2 * 16384] = 'C';
  Make("map.dat", bytes);
  RandomFile f(u"MAP.DAT", 16384, Access::Read);
  // 32776 / 16384 is 2 with 8 bytes over, and those do not count as a record.
  EXPECT_EQ(f.RecordCount(), 2);
  // Filled with 0xEE so that a zero found later must have been written by Get.
  std::vector<std::uint8_t> block(16384, 0xEE);
  EXPECT_TRUE(f.Get(2, block));
  EXPECT_EQ(block[0], 'B');
  EXPECT_FALSE(f.Eof());
  EXPECT_FALSE(f.Get(block));  // record 3: the partial block, then zeros
  EXPECT_EQ(block[0], 'C');
  EXPECT_EQ(block[8], 0);
  EXPECT_EQ(block[16383], 0);
  EXPECT_TRUE(f.Eof());
  // Record 100 lies wholly beyond the end: the result is false, and the old bytes in the buffer
  // must not remain.
  EXPECT_FALSE(f.Get(100, block));
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(ErrorOf([&] { f.Get(0, block); }), ErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { f.Get(-1, block); }), ErrBadRecordNumber);
  std::vector<std::uint8_t> tooLong(16385);
  EXPECT_EQ(ErrorOf([&] { f.Get(1, tooLong); }), ErrBadRecordLength);

  EXPECT_EQ(ErrorOf([] { RandomFile(u"new.dat", 0, Access::ReadWrite); }), ErrBadRecordLength);
  // The record length is checked before the file is created.
  EXPECT_FALSE(fs::exists("new.dat"));
  RandomFile w(u"rec.dat", 4, Access::ReadWrite);
  const std::uint8_t two[] = {'a', 'b'};
  w.Put(2, two);
  w.Put(two);  // the next record, 3
  // A short Put does not pad its record. Record 2 starts at offset 4 and record 3 at offset 8;
  // bytes 6 and 7 are the gap between them, and the file ends after 10 bytes, not 12.
  EXPECT_EQ(Bytes("rec.dat"), std::string("\0\0\0\0ab\0\0ab", 10));
  EXPECT_EQ(w.RecordCount(), 2);
}

TEST_F(FileTest, FileLenExistsCopy) {
  Make("a.txt", "hello");
  Make("empty.txt", "");
  fs::create_directory("dir");
  EXPECT_EQ(FileLen(u"A.TXT"), 5);
  EXPECT_EQ(FileLen(u"dir"), 0);
  EXPECT_EQ(ErrorOf([] { FileLen(u"none.txt"); }), ErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { FileLen(u"nodir\\none.txt"); }), ErrPathNotFound);
  // An empty file counts as not existing, and so does a folder. Names for which ResolvePath
  // throws, such as "" or one with a drive letter, answer false here.
  const std::pair<ustring, bool> exists[] = {
      {u"a.txt", true}, {u"empty.txt", false}, {u"none.txt", false},
      {u"dir", false},  {u"C:\\a.txt", false}, {u"", false},
  };
  for (const auto& [path, want] : exists) EXPECT_EQ(FileExists(path), want) << ToUtf8(path);

  Make("dir/Target.txt", "old content");
  FileCopy(u"a.txt", u"DIR\\target.txt");
  // The copy went into the existing file under its own spelling, Target.txt.
  EXPECT_EQ(Bytes("dir/Target.txt"), "hello");
  FileCopy(u"a.txt", u"dir\\new.txt");
  EXPECT_EQ(Bytes("dir/new.txt"), "hello");
  EXPECT_EQ(ErrorOf([] { FileCopy(u"none.txt", u"x.txt"); }), ErrFileNotFound);
  EXPECT_FALSE(fs::exists("x.txt"));
  EXPECT_EQ(ErrorOf([] { FileCopy(u"a.txt", u"nodir\\x.txt"); }), ErrPathNotFound);
}

TEST_F(FileTest, KillNameMkDirRmDir) {
  Make("p/a.tmp");
  Make("p/B.TMP");
  Make("p/c.txt");
  Make("p/d.tmp/inside");  // a folder that matches the pattern stays
  Kill(u"P\\*.tmp");
  EXPECT_EQ(DirList(u"p\\", vbDirectory), (std::vector<ustring>{u"c.txt", u"d.tmp"}));
  // Only the folder d.tmp still matches, and a pattern passes over folders, so nothing is found.
  // Naming the folder outright is a different error, two lines below.
  EXPECT_EQ(ErrorOf([] { Kill(u"p\\*.tmp"); }), ErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Kill(u"p\\none.txt"); }), ErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Kill(u"p\\d.tmp"); }), ErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { Kill(u"nodir\\*.txt"); }), ErrPathNotFound);
  Kill(u"p\\C.TXT");
  EXPECT_FALSE(fs::exists("p/c.txt"));

  Make("n/old.txt", "1");
  Make("n/taken.txt", "2");
  // The target is looked up without regard to case, so TAKEN.txt meets taken.txt.
  EXPECT_EQ(ErrorOf([] { Name(u"n\\old.txt", u"n\\TAKEN.txt"); }), ErrFileExists);
  EXPECT_EQ(ErrorOf([] { Name(u"n\\none.txt", u"n\\x.txt"); }), ErrFileNotFound);
  // Here the new name finds the file being renamed, which must not count as a taken name.
  Name(u"n\\old.txt", u"n\\OLD.txt");  // a change of case only
  EXPECT_EQ(DirList(u"n\\*"), (std::vector<ustring>{u"OLD.txt", u"taken.txt"}));
  Name(u"N\\old.TXT", u"p\\d.tmp\\moved.txt");
  EXPECT_EQ(Bytes("p/d.tmp/moved.txt"), "1");
  Name(u"p\\d.tmp", u"n\\sub");
  EXPECT_TRUE(fs::exists("n/sub/moved.txt"));

  MkDir(u"n\\New");
  EXPECT_TRUE(fs::is_directory("n/New"));
  EXPECT_EQ(ErrorOf([] { MkDir(u"N\\new"); }), ErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { MkDir(u"nodir\\new"); }), ErrPathNotFound);
  EXPECT_EQ(ErrorOf([] { RmDir(u"n\\sub"); }), ErrPathFileAccess);  // not empty
  EXPECT_EQ(ErrorOf([] { RmDir(u"n\\taken.txt"); }), ErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { RmDir(u"n\\none"); }), ErrPathNotFound);
  RmDir(u"N\\NEW");
  EXPECT_FALSE(fs::exists("n/New"));

  ChDir(u"N\\SUB");
  // The current folder is reported with the case it has on disk, not as it was given. The names
  // after this line are relative to n/sub.
  EXPECT_EQ(CurDir(), Abs("n/sub"));
  EXPECT_EQ(GetAttr(u"moved.txt"), vbNormal);
  EXPECT_EQ(GetAttr(u".."), vbDirectory);
  EXPECT_EQ(ErrorOf([] { ChDir(u"none"); }), ErrPathNotFound);
}

TEST_F(FileTest, NameMovesAFileToAnotherFileSystem) {
  struct stat here, shm;
  // A plain rename cannot cross file systems, so the test needs two different devices to reach the
  // other way of moving; without them it is skipped.
  if (::stat(".", &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  char tmpl[] = "/dev/shm/rtfile-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path other = tmpl;
  Make("moving.txt", "content");
  ::chmod("moving.txt", 0604);
  Name(u"MOVING.txt", FromUtf8((other / "moved.txt").string()));
  EXPECT_FALSE(fs::exists("moving.txt"));
  EXPECT_EQ(Bytes(other / "moved.txt"), "content");
  struct stat st;
  ASSERT_EQ(::stat((other / "moved.txt").c_str(), &st), 0);
  // The content lands in a newly made file, so the mode has to be carried over on purpose.
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  Make("second.txt", "2");
  EXPECT_EQ(ErrorOf([&] { Name(u"second.txt", FromUtf8((other / "MOVED.TXT").string())); }),
            ErrFileExists);
  EXPECT_EQ(Bytes("second.txt"), "2");
  // This folder lies outside root_, so TearDown would not remove it.
  fs::remove_all(other);
}

TEST_F(FileTest, DirListsMatchingNamesSorted) {
  for (const char* n : {"a.PAL", "B.pal", "Z.Pal", "c.txt", "noext", ".hidden.pal", "ab.pal"}) {
    Make(fs::path("pal") / n);
  }
  fs::create_directory("pal/sub.pal");
  ::mkfifo("pal/fifo.pal", 0600);
  fs::create_symlink("missing", "pal/dangling.pal");
  struct Case {
    ustring pattern;
    int attrs;
    std::vector<ustring> names;
  };
  // Binary order puts capitals first, and "a.PAL" before "ab.pal" because "." sorts below "b".
  // "*.*" and a bare folder also take names without an extension, while "*." takes only those.
  // vbDirectory and vbHidden add to the ordinary files. The pipe and the dangling link match
  // "*.pal" but are not listed.
  const Case cases[] = {
      {u"pal\\*.pal", vbNormal, {u"B.pal", u"Z.Pal", u"a.PAL", u"ab.pal"}},
      {u"PAL\\?.pal", vbNormal, {u"B.pal", u"Z.Pal", u"a.PAL"}},
      {u"pal\\*.*", vbNormal, {u"B.pal", u"Z.Pal", u"a.PAL", u"ab.pal", u"c.txt", u"noext"}},
      {u"pal\\", vbNormal, {u"B.pal", u"Z.Pal", u"a.PAL", u"ab.pal", u"c.txt", u"noext"}},
      {u"pal\\*.", vbNormal, {u"noext"}},
      {u"pal\\A.pal", vbNormal, {u"a.PAL"}},
      {u"pal\\*.pal", vbDirectory, {u"B.pal", u"Z.Pal", u"a.PAL", u"ab.pal", u"sub.pal"}},
      {u"pal\\*.pal", vbHidden, {u".hidden.pal", u"B.pal", u"Z.Pal", u"a.PAL", u"ab.pal"}},
      {u"pal\\*x*", vbNormal, {u"c.txt", u"noext"}},
      {u"nofolder\\*.pal", vbNormal, {}},
      {u"pal\\*.dat", vbNormal, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirList(c.pattern, c.attrs), c.names) << ToUtf8(c.pattern) << " " << c.attrs;
  }
  EXPECT_EQ(ErrorOf([] { DirList(u""); }), ErrBadFileName);

  // The iterating form, in a thread of its own so that its state is fresh.
  std::thread([] {
    EXPECT_EQ(ErrorOf([] { Dir(); }), ErrInvalidCall);
    std::vector<ustring> seen;
    // The empty text ends the listing. Asking once more after it is an error, as is asking before
    // any pattern was given.
    for (ustring n = Dir(u"pal\\?.PAL"); !n.empty(); n = Dir()) seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<ustring>{u"B.pal", u"Z.Pal", u"a.PAL"}));
    EXPECT_EQ(ErrorOf([] { Dir(); }), ErrInvalidCall);
    EXPECT_EQ(Dir(u"pal\\*.dat"), u"");
  }).join();
}

TEST_F(FileTest, TemporaryFiles) {
  const char* old = std::getenv("TMPDIR");
  // Copied, because setenv may invalidate the text getenv points at; after that, old only tells
  // whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", root_.c_str(), 1);
  EXPECT_EQ(TempPath(), Abs(""));
  const ustring a = TempFileName(u"zvtemp");
  const ustring b = TempFileName(u"zvtemp");
  EXPECT_NE(a, b);
  for (const ustring& name : {a, b}) {
    const std::string n = fs::path(ToUtf8(name)).filename().string();
    EXPECT_EQ(fs::path(ToUtf8(name)).parent_path(), root_);
    // Eleven characters: the prefix cut to three letters, four hex digits and ".tmp". The
    // assertion comes before the substr calls that need this length.
    ASSERT_EQ(n.size(), 11u) << n;
    EXPECT_EQ(n.substr(0, 3), "zvt");
    // Starting at index 3, the first character that is no hex digit must be the dot at 7.
    EXPECT_EQ(n.find_first_not_of("0123456789ABCDEF", 3), 7u) << n;
    EXPECT_EQ(n.substr(7), ".tmp");
    EXPECT_EQ(FileLen(name), 0);
  }
  ::setenv("TMPDIR", (root_ / "missing").c_str(), 1);
  // A TMPDIR that names no existing folder is passed over in favour of /tmp/.
  EXPECT_EQ(TempPath(), u"/tmp/");
  if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_EQ(ErrorOf([] { TempFileName(u"nofolder", u"zv"); }), ErrPathNotFound);
}

}  // namespace

// Only regular files are opened: a pipe would block the reader until a
// writer comes (and then feed it for as long as the writer likes), a device
// such as /dev/zero would never end. Both are error 68 at once.
TEST_F(FileTest, PipesAndDevicesAreNoFiles) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // A writer that waits for a reader and then hands over one line.
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // Opening the pipe for writing blocks until a reader opens it. Should a call under test open
    // it after all, it would get one line and come back, so the check fails instead of hanging.
    std::ofstream("pipe") << "line\n";
    ::_exit(0);
  }
  const std::function<void(const ustring&)> readers[] = {
      [](const ustring& p) { ReadAllBytes(p); },
      [](const ustring& p) { TextReader(p).LineInput(); },
      [](const ustring& p) { BinaryFile(p, Access::Read); },
      [](const ustring& p) { RandomFile(p, 8, Access::Read); },
      [](const ustring& p) { FileCopy(p, u"copy"); },
  };
  for (const auto& read : readers) {
    EXPECT_EQ(ErrorOf([&] { read(u"pipe"); }), ErrDeviceUnavailable);
    EXPECT_EQ(ErrorOf([&] { read(u"/dev/null"); }), ErrDeviceUnavailable);
  }
  EXPECT_EQ(ErrorOf([] { TextWriter(u"pipe", WriteMode::Append); }), ErrDeviceUnavailable);
  EXPECT_EQ(ErrorOf([] { ReadAllText(u"/dev/zero"); }), ErrDeviceUnavailable);
  // FileCopy must refuse its source before it creates the target.
  EXPECT_FALSE(fs::exists("copy"));
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
}

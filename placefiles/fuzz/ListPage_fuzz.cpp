// libFuzzer target for the native list reader: any text, read as a list
// page into a fresh set (and, every other input, in link mode into a set
// that already holds municipality items), then every item and point walked
// the way the writer walks them. Sanitizers catch every read or write
// outside the store's arrays.
//
// The input is taken as UTF-16 units two bytes at a time when its first
// byte is odd, else byte by byte (tags and attributes are ASCII, so short
// inputs reach the parser's branches quickly).
//
// Then the input as a file: read the way a list is opened, saved the way a
// list is saved, read again; the second reading must hold the items, title
// and contents of the first (a save that changes a list is a finding).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "geo/WinHtml.h"
#include "placefiles/CShsFHtm.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/CshsFMake.h"
#include "placefiles/ListText.h"
#include "placestore/CShsData.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace {

using runtime::ustring;

struct Notices : placefiles::CShsFHtm::Events, placefiles::CshsFMake::Events {
  int errors = 0;
  void Command(int16_t cmd, int32_t, const ustring&) override {
    if (cmd == 102) ++errors;
  }
};

struct Item {
  ustring name, yomi;
  uint8_t kind, level;
  int32_t code;
  int16_t size;
  int32_t x = 0, y = 0;
  ustring links[3];
  ustring info;
  std::vector<std::pair<int32_t, int32_t>> points;
  bool operator==(const Item&) const = default;
};

// What a save writes of sx: every item but the deleted ones, and of kind 0
// only those with a name.
std::vector<int32_t> Saved(const placestore::CShsData& sx) {
  std::vector<int32_t> v;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    const uint8_t k = sx.Get_Shskubun(n);
    if (k != 1 && !(k == 0 && sx.Get_Shsname(n).empty())) v.push_back(n);
  }
  return v;
}

std::vector<Item> Items(placestore::CShsData& sx) {
  std::vector<Item> v;
  for (int32_t n : Saved(sx)) {
    sx.setSno(n);
    Item it{sx.Get_Shsname(n), sx.Get_Shssyomi(n), sx.Get_Shskubun(n), sx.Get_Shspl(n),
            sx.Get_Shscode(n), sx.Get_Shsvsize(n)};
    if (sx.IsLine(n)) {
      for (int32_t i = 0; i <= sx.LinePointmax(n); ++i) it.points.emplace_back(sx.Get_LineX(n, i), sx.Get_LineY(n, i));
    } else {
      sx.StoredPxy(it.x, it.y);
    }
    for (int16_t j = 1; j <= 3; ++j) it.links[j - 1] = sx.Get_flink(n, j);
    it.info = placefiles::CShsFsub::PlainInfo(sx, n);
    v.push_back(std::move(it));
  }
  return v;
}

ustring Describe(const Item& it) {
  ustring d = it.name + u" | " + it.yomi + u" | kind " + runtime::FromUtf8(std::to_string(it.kind)) + u" level " +
              runtime::FromUtf8(std::to_string(it.level)) + u" code " + runtime::FromUtf8(std::to_string(it.code)) +
              u" size " + runtime::FromUtf8(std::to_string(it.size)) + u" at " +
              runtime::FromUtf8(std::to_string(it.x) + "," + std::to_string(it.y));
  for (const auto& [x, y] : it.points) d += runtime::FromUtf8(" " + std::to_string(x) + "," + std::to_string(y));
  for (const ustring& l : it.links) d += u" | " + l;
  return d + u" | " + it.info;
}

// A save that changed the list: told when ZARVO_FUZZ_TELL is set (to see
// what differs in a crash file), then the run stops.
[[noreturn]] void Finding(const char* what, const ustring& read, const ustring& readBack) {
  if (std::getenv("ZARVO_FUZZ_TELL") != nullptr)
    std::fprintf(stderr, "save changed %s:\n  read       %s\n  read back  %s\n", what,
                 runtime::ToUtf8(read).c_str(), runtime::ToUtf8(readBack).c_str());
  __builtin_trap();
}

// Reads the file as a list is opened: false when the program would not
// save it over its file (unreadable, cut by a NUL).
bool Open(const ustring& file, placestore::CShsData& sx, ustring& title, Notices& notices) {
  ustring text;
  geo::WinHtml::ReadNote note;
  if (geo::WinHtml::ReadAllText(file, text, &note) != geo::WinHtml::ReadOk || note.cut) return false;
  title = placefiles::ListText::Decode(geo::WinHtml::MidBetween(text, u"<TITLE>", u"</TITLE>", u"IN"));
  placefiles::CShsFHtm parser(&notices);
  int32_t lineofset = 0;
  parser.JFilereadsubHTML(sx.Shsmin(), lineofset, text, sx);
  return true;
}

const ustring& Folder() {
  static const ustring dir = [] {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    const std::filesystem::path p = base / ("zvfuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    static const std::filesystem::path gone = p;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gone, ec);
    });
    return runtime::FromUtf8(p.string());
  }();
  return dir;
}

void SaveAndReadBack(const uint8_t* data, size_t size) {
  const ustring source = Folder() + u"/source.zml";
  const ustring saved = Folder() + u"/saved.zml";
  runtime::WriteAllBytes(source, std::string_view(reinterpret_cast<const char*>(data), size));
  Notices notices;
  placestore::CShsData first;
  ustring title;
  try {
    if (!Open(source, first, title, notices)) return;
  } catch (const runtime::Error&) {
    return;  // reported by the program, nothing opened
  }
  const int readErrors = notices.errors;
  const std::vector<int32_t> items = Saved(first);
  placefiles::CshsFMake(&notices)
      .MakeHtml2(saved, title, static_cast<int32_t>(items.size()), items, first, 0, first.Htmlcontstr());
  placestore::CShsData second;
  ustring title2;
  const int savedErrors = notices.errors;
  if (!Open(saved, second, title2, notices)) __builtin_trap();  // the save wrote a NUL
  if (readErrors == 0 && notices.errors != savedErrors) __builtin_trap();  // the saved page reads with an error
  if (title2 != title) Finding("the title", title, title2);
  if (second.Htmlcontstr() != first.Htmlcontstr()) Finding("the contents", first.Htmlcontstr(), second.Htmlcontstr());
  const std::vector<Item> a = Items(first), b = Items(second);
  if (a.size() != b.size()) Finding("the item count", ustring(a.size(), u'*'), ustring(b.size(), u'*'));
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) Finding("an item", Describe(a[i]), Describe(b[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  if (size > 0 && (data[0] & 1) != 0) {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  }
  const bool linkMode = size > 1 && (data[1] & 3) == 3;
  placestore::CShsData sx;
  if (linkMode) {
    sx.RedimPreserve_Shs(3);
    for (int32_t n = 1; n <= 2; ++n) {
      sx.setSno(n);
      sx.setKubun(27);
      sx.setCode(13100 + n);
    }
    sx.Let_KenEndsno(0, 2);
    sx.SetKs(0, 0, 0);
  }
  placefiles::CShsFHtm parser;
  parser.setLinkMode(linkMode);
  parser.setLayer(size > 2 ? static_cast<int16_t>(data[2] % 4) : 0);
  int32_t lineofset = 0;
  parser.JFilereadsubHTML(linkMode ? 0 : 1, lineofset, text, sx);

  placefiles::CShsFsub sub;
  volatile size_t sum = 0;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    sum = sum + sub.HtmlTag(n, static_cast<int16_t>(n % 3), sx, placefiles::CShsFsub::PlainInfo(sx, n)).size();
    if (sx.IsLine(n)) {
      const placestore::ShsItem* it = sx.Item(n);
      if (it == nullptr || it->px < 0 || it->py > sx.TotalLineEnd() || it->py < it->px - 1) __builtin_trap();
    }
  }

  SaveAndReadBack(data, size);
  return 0;
}

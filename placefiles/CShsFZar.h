#pragma once
// CShsFZar: the binary list files of the program's earlier generation
// (".ZAR", ".ZRW"), read into a conversion set.
//
// Layout (little-endian, packed; text fields are code page 932 bytes, their
// value ends at the first NUL): a 16-byte ASCII magic, then records up to
// the end of the file, each followed by a 16-bit information length n and n
// bytes of information text.
//   "ZarvoJohoFType-1"       32-byte records: type, 6 bytes, name 16, code,
//                            dx, dy
//   "ZarvoJohoFType-2", "-3" 62-byte records: type, name 16, reading 18,
//                            code, dx, dy, 18 bytes
//   "ZarvoJohoFType-W"       98-byte records: type, kind, a byte, name 24,
//                            reading 24, 24 bytes, x, y, 18 bytes
// (type, dx, dy, x, y 16-bit; code 32-bit). Record type 767 is an item, 511
// (the 32- and 62-byte records) a reference to another record by its code.
//
// What each record becomes: item n, from jofset on but never below 1 (item
// 0 lies outside every list, so the first record of a file used to be lost),
// kind 130, level 1, code 0, its cleaned information text (below), and
//  - type 767: the name and reading of its fields; position 135 E + dx, 35 N
//    + dy in 1/1000 degree with dx measured in lengths of a latitude degree
//    (x = dx / cos(latitude x 0.01745), halves to even), or x and y in 1/50
//    degree for the 98-byte records;
//  - type 511: the name, reading and position of the first record of this
//    file before it of type 767 with the same code (code 0 refers to none);
//    with none, or for any other type, empty name, reading and position.
//
// Cleaning an information text: cut at the first byte 255, then at the
// first NUL; a text in double quotes from end to end loses them, each
// doubled quote inside standing for one; a quote left at either end, and a
// quote with CR LF at the end, go; a lone LF becomes CR LF (except as the
// first character); ShsText::LineEndSet ends it with exactly one CR LF.
//
// Every length and offset is checked against the bytes there are. Faults:
//  - none of the four magics (a file shorter than 16 bytes too): MsgBox
//    "読み込みできないﾌｧｲﾙ形式です" with the library's title (the host shows
//    it with the exclamation icon); nothing is read and nothing changes;
//  - a file that ends inside a record, its length or its text: the records
//    before stay, and the last one keeps the text bytes there are; a
//    negative length: the record before it stays without text. Both are
//    raised as Command 102 (pval 62 input past end, or 321 invalid file
//    format; pstr "JFilereadsubZAR") and end the reading;
//  - a file that cannot be read: Command 102 with its error number.
// The read ends as ImportSet ends it (KenEndsno of group 0 the last record's
// item, SetKs); points are not touched.
#include <cstdint>
#include <string_view>

#include "placestore/CShsData.h"
#include "runtime/File.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFZar {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // A message box with an OK button and the exclamation icon.
    virtual void MsgBox(const runtime::ustring& prompt, const runtime::ustring& title) {}
    // cmd 102: pval the error number, pstr the routine.
    virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
  };

  explicit CShsFZar(Events* events = nullptr) : events_(events) {}

  // Reads fno from its current position to its end into sx.
  void JFilereadsubZAR(int32_t jofset, runtime::BinaryFile& fno, placestore::CShsData& sx);
  // The same on the file's bytes.
  void ReadBytes(int32_t jofset, std::string_view bytes, placestore::CShsData& sx);

  // The information text of a record as it is kept.
  static runtime::ustring CleanInfo(runtime::ustring text);

 private:
  void Report(int number);

  Events* events_;
};

}  // namespace placefiles

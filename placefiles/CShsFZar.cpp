/*
 * Reads a binary place file into a conversion set. JFilereadsubZAR loads the rest of the file into
 * memory and ReadBytes walks it: a 16-byte mark picks one of the record forms in kForms, then
 * fixed-size records follow, each with a 16-bit length and that many bytes of text. Decode turns a
 * record into names and map units, and CleanInfo tidies its text. A fault in the layout ends the
 * walk, but the items read so far are kept and the set is still finished before the method
 * returns.
 */
#include "placefiles/CShsFZar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "placefiles/ImportSet.h"
#include "placestore/ShsText.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;

constexpr ustring_view kBadFormat = u"読み込みできないﾌｧｲﾙ形式です";
constexpr int kErrPastEnd = runtime::ErrInputPastEnd;
constexpr int kErrBadFormat = 321;
constexpr size_t kMagicBytes = 16;
constexpr size_t kLengthBytes = 2;
// A record of type 511 borrows name, reading and position from an earlier record of type 767 with
// the same code.
constexpr int16_t kTypeReference = 511;
constexpr int16_t kTypeItem = 767;
constexpr uint8_t kItemKind = 130;
constexpr uint8_t kItemLevel = 1;
constexpr float kLatitudeOrigin = 35;
// Pi / 180 cut to five decimals; a fuller value would move items far from the origin by a few map
// units.
constexpr double kDegreeToRadian = 0.01745;
// 1/50 degree is 72 arc seconds, and at 0.36 arc seconds a unit that makes 200.
constexpr int32_t kFiftiethToUnits = 200;

struct TextField {
  size_t offset, width;  // width 0: the record has no such field
};

// Where the fields of one record form lie.
struct RecordForm {
  std::string_view magic;
  size_t size;
  TextField name, yomi;
  size_t code;       // offset of the 32-bit code; 0: none
  size_t x, y;       // offsets of the 16-bit dx/dy or x/y
  bool fiftieths;    // x, y in 1/50 degree rather than offsets from 135 E 35 N
};

// Offsets count from the start of the record. In the first form the name takes bytes 8 to 23, the
// code 24 to 27, x 28 and 29, y 30 and 31, which fills its size of 32.
constexpr RecordForm kForms[] = {
    {"ZarvoJohoFType-1", 32, {8, 16}, {0, 0}, 24, 28, 30, false},
    {"ZarvoJohoFType-2", 62, {2, 16}, {18, 18}, 36, 40, 42, false},
    {"ZarvoJohoFType-3", 62, {2, 16}, {18, 18}, 36, 40, 42, false},
    {"ZarvoJohoFType-W", 98, {4, 24}, {28, 24}, 0, 76, 78, true},
};

// Little-endian fields of a record whose size was checked; a field outside
// it reads as 0.
int16_t I16(std::string_view b, size_t off) {
  if (off + 2 > b.size()) return 0;
  // The bytes go through uint8_t because a signed char of 0x80 or more would spread its sign over
  // the high byte.
  return static_cast<int16_t>(static_cast<uint8_t>(b[off]) | static_cast<uint8_t>(b[off + 1]) << 8);
}

int32_t I32(std::string_view b, size_t off) {
  if (off + 4 > b.size()) return 0;
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[off + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

ustring Text(std::string_view b, TextField f) {
  if (f.width == 0 || f.offset + f.width > b.size()) return {};
  std::string_view s = b.substr(f.offset, f.width);
  // A name that fills its field has no zero byte; find then gives npos and the full width is kept.
  s = s.substr(0, s.find('\0'));
  return runtime::FromCp932(s);
}

struct Record {
  int16_t type = 0;
  ustring name, yomi;
  int32_t code = 0;
  int32_t x = 0, y = 0;  // map units
};

Record Decode(std::string_view b, const RecordForm& form) {
  Record r;
  r.type = I16(b, 0);
  r.name = Text(b, form.name);
  r.yomi = Text(b, form.yomi);
  r.code = form.code != 0 ? I32(b, form.code) : 0;
  const int16_t dx = I16(b, form.x), dy = I16(b, form.y);
  if (form.fiftieths) {
    r.x = int32_t{dx} * kFiftiethToUnits;
    r.y = int32_t{dy} * kFiftiethToUnits;
    return r;
  }
  const float latitude = static_cast<float>(dy / 1000.0 + kLatitudeOrigin);
  // dx is stretched by the cosine of the latitude before the origin is added. With dy = 0 the
  // latitude is 35, the cosine about 0.8192, and a dx of 1000 becomes 1221.
  r.x = runtime::CLng(dx / std::cos(latitude * kDegreeToRadian));
  r.y = dy;
  geo::CZahyo::LHTOtoLHT(r.x, r.y);
  return r;
}

void Store(CShsData& sx, int32_t n, const ustring& name, const ustring& yomi, int32_t x, int32_t y) {
  sx.setSno(n);
  sx.setName(name);
  sx.setYomi(yomi);
  sx.setPx(x);
  sx.setPy(y);
}

}  // namespace

void CShsFZar::Report(int number) {
  if (events_ != nullptr) events_->Command(hostapi::kEvError, number, u"JFilereadsubZAR");
}

ustring CShsFZar::CleanInfo(ustring text) {
  text = geo::WinHtml::CutAtNull(placestore::ShsText::Chr255Cut(text));
  if (!text.empty() && text.front() == u'"' && text.back() == u'"') {
    ustring out;
    out.reserve(text.size());
    // Starting at 1 drops the opening quote, and a doubled quote is copied once. The closing quote
    // is copied too and removed further down: "a ""b"" c" becomes a "b" c" here and a "b" c in the
    // end.
    for (size_t i = 1; i < text.size(); ++i) {
      out.push_back(text[i]);
      if (text[i] == u'"' && i + 1 < text.size() && text[i + 1] == u'"') ++i;
    }
    text.swap(out);
  }
  if (!text.empty() && text.front() == u'"') text.erase(0, 1);
  if (!text.empty() && text.back() == u'"') text.pop_back();
  // A closing quote followed by a line end escapes the tests on the last character, so it is
  // removed here together with that line end.
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, u"\"\r\n") == 0) text.resize(text.size() - 3);
  ustring lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone line feed gets its carriage return, while an existing pair is not given a second one.
    if (text[i] == u'\n' && i > 0 && text[i - 1] != u'\r') lf.push_back(u'\r');
    lf.push_back(text[i]);
  }
  return placestore::ShsText::LineEndSet(lf);
}

void CShsFZar::JFilereadsubZAR(int32_t jofset, runtime::BinaryFile& fno, CShsData& sx) {
  std::string bytes;
  try {
    // Seek counts from 1, so a file of 100 bytes standing at position 1 has 100 - 1 + 1 = 100
    // left.
    const int64_t rest = fno.LOF() - fno.Seek() + 1;
    bytes.resize(static_cast<size_t>(std::max<int64_t>(rest, 0)));
    const size_t got = fno.Get(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    bytes.resize(got);
  } catch (const runtime::Error& e) {
    Report(e.number);
    return;
  } catch (const std::bad_alloc&) {
    Report(runtime::ErrOutOfMemory);
    return;
  }
  ReadBytes(jofset, bytes, sx);
}

void CShsFZar::ReadBytes(int32_t jofset, std::string_view bytes, CShsData& sx) {
  const std::string_view magic = bytes.substr(0, kMagicBytes);
  const RecordForm* form = nullptr;
  for (const RecordForm& f : kForms) {
    // All 16 bytes must agree, so a file shorter than the mark matches no form.
    if (magic == f.magic) form = &f;
  }
  if (form == nullptr) {
    if (events_ != nullptr) events_->MsgBox(ustring(kBadFormat), placestore::kLibraryTitle);
    return;
  }

  // Built only after the form is known, so a file of another format leaves sx as it was.
  ImportSet set(sx, sx.RegLineEnd() + 1);
  int32_t n = std::max(jofset, sx.Shsmin());
  std::map<int32_t, int32_t> itemOfCode;  // 767 records of this file by their code
  size_t pos = kMagicBytes;
  int fault = 0;
  while (pos < bytes.size() && fault == 0) {
    if (bytes.size() - pos < form->size) {
      fault = kErrPastEnd;
      break;
    }
    const std::string_view raw = bytes.substr(pos, form->size);
    // In the first form a record at byte 16 ends at 48, its length takes 48 and 49, and with 5
    // bytes of text the next record starts at 55.
    pos += form->size;
    // Without an item to fill, reading stops with no error reported, and the set is still finished
    // below.
    if (!PassOver([&] { set.Open(n); }) || sx.Item(n) == nullptr) break;

    // The record's text: none when its length is missing or negative; the
    // bytes there are when the file ends inside it.
    if (bytes.size() - pos < kLengthBytes) {
      // A fault does not leave the loop at once: the record itself is complete, so it is still
      // stored and counted before the loop condition ends the walk.
      fault = kErrPastEnd;
    } else if (const int16_t length = I16(bytes, pos); length < 0) {
      fault = kErrBadFormat;
    } else {
      pos += kLengthBytes;
      const std::string_view info = bytes.substr(pos, static_cast<size_t>(length));
      if (info.size() < static_cast<size_t>(length)) fault = kErrPastEnd;
      pos += info.size();
      PassOver([&] { sx.Set_Johostr(n, CleanInfo(runtime::FromCp932(info))); });
    }
    PassOver([&] {
      const Record r = Decode(raw, *form);
      if (r.type == kTypeItem) {
        Store(sx, n, r.name, r.yomi, r.x, r.y);
        // emplace keeps the first record of a code, so later duplicates do not replace it. Code 0
        // is never entered, so a reference with code 0 finds nothing.
        if (r.code != 0) itemOfCode.emplace(r.code, n);
      } else if (r.type == kTypeReference) {
        const auto it = itemOfCode.find(r.code);
        if (it != itemOfCode.end()) {
          const int32_t m = it->second;
          Store(sx, n, sx.Get_Shsname(m), sx.Get_Shssyomi(m), sx.Get_Shspx(m), sx.Get_Shspy(m));
        }
      }
    });
    // Set for every record, because an unmatched reference or another type does not pass through
    // Store and still keeps its number.
    sx.setSno(n);
    sx.setKubun(kItemKind);
    sx.setPlevel(kItemLevel);
    sx.setCode(0);
    ++n;
  }
  if (fault != 0) Report(fault);
  // n is already one past the last item stored.
  PassOver([&] { set.Finish(n - 1); });
}

}  // namespace placefiles

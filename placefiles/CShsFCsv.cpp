#include "placefiles/CShsFCsv.h"

#include <algorithm>

#include "hostapi/Codes.h"
#include "placefiles/CShsFHtmS.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/ImportSet.h"
#include "placefiles/ImportText.h"
#include "placefiles/ListText.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr ustring_view kCrLf = u"\r\n";
constexpr ustring_view kWaypointMark = u"\"地点番号\"";
constexpr ustring_view kTrackMark = u"DAT=";
constexpr ustring_view kPointRowKind = u"↑";
constexpr size_t kRowFields = 12;

// The columns of a row.
enum Column : size_t { Name, Yomi, Lat, Lon, Kind, Level, Code, Size, Info, Link1 };

constexpr ustring_view kHeader[kRowFields] = {u"地名", u"ちめい", u"緯度", u"経度",
                                              u"種別", u"レイヤ", u"色", u"サイズ",
                                              u"情報", u"リンク1", u"リンク2", u"リンク3"};

// A value without line breaks: CR LF pairs, then any lone CR or LF, go.
ustring OneLine(ustring_view v) {
  ustring out;
  out.reserve(v.size());
  for (char16_t c : v) {
    if (c != u'\r' && c != u'\n') out.push_back(c);
  }
  return out;
}

// "lat,lon" as the native page writes a POS value, so both formats carry a
// position alike.
ustring PositionFields(int32_t x, int32_t y) { return CShsFsub::PosValue(x, y); }

void AppendField(ustring& row, ustring_view value, bool first = false) {
  if (!first) row.push_back(u',');
  row += ImportText::CsvValue(OneLine(value), first);
}

// A text a spreadsheet would take for a formula: "=", "+", "-" or "@" first,
// after any apostrophes.
bool LooksLikeFormula(ustring_view v) {
  const size_t p = v.find_first_not_of(u'\'');
  return p != ustring_view::npos && (v[p] == u'=' || v[p] == u'+' || v[p] == u'-' || v[p] == u'@');
}

// A text cell as written: one that looks like a formula gets an apostrophe
// before it, which makes a spreadsheet show it as text. A text that already
// begins with apostrophes before such a character gets one more, so the
// reader takes exactly one off and every text reads back as it was.
void AppendText(ustring& row, ustring_view value, bool first = false) {
  const ustring line = OneLine(value);
  AppendField(row, LooksLikeFormula(line) ? u"'" + line : line, first);
}

ustring ReadText(ustring_view cell) {
  if (!cell.empty() && cell.front() == u'\'' && LooksLikeFormula(cell)) cell.remove_prefix(1);
  return ustring(cell);
}

}  // namespace

ustring CShsFCsv::HeaderLine() {
  ustring out;
  for (size_t i = 0; i < kRowFields; ++i) {
    if (i > 0) out.push_back(u',');
    out += kHeader[i];
  }
  return out;
}

void CShsFCsv::JFilereadsubCSV(int32_t shsofset, int32_t& lineofset, ustring_view hrem,
                               CShsData& sx) {
  ImportText::Lines lines(hrem);
  ustring_view line;
  if (!lines.Next(line) || !lines.Ended()) return;
  if (line.substr(0, kWaypointMark.size()) == kWaypointMark) {
    gps_.z_GPS(shsofset, lineofset, hrem, sx);
    return;
  }
  if (line.substr(0, kTrackMark.size()) == kTrackMark) {
    gps_.z_Pot(shsofset, lineofset, hrem, sx);
    return;
  }

  ImportSet set(sx, lineofset);
  const int32_t first = std::max(shsofset, sx.Shsmin());
  int32_t k = first;
  std::vector<ImportText::CsvField> f;
  while (lines.Next(line)) {
    if (line.empty() || line[0] == u';') continue;
    ImportText::SplitCsv(line, f, kRowFields);
    if (!PassOver([&] { set.Open(k); }) || sx.Item(k) == nullptr) continue;
    int32_t x = 0, y = 0;
    PassOver([&] { sx.setName(ReadText(ImportText::Field(f, Name))); });
    PassOver([&] { sx.setYomi(ReadText(ImportText::Field(f, Yomi))); });
    PassOver([&] {
      y = CShsFHtmS::ReadDmsPart(ImportText::Field(f, Lat));
      x = CShsFHtmS::ReadDmsPart(ImportText::Field(f, Lon));
      sx.setPx(x);
      sx.setPy(y);
    });
    PassOver([&] { sx.setKubun(kinds_.Get_Itemkubun(ImportText::Field(f, Kind))); });
    PassOver([&] { sx.setPlevel(runtime::CByte(runtime::Val(ImportText::Field(f, Level)))); });
    PassOver([&] { sx.setCodeStr(ImportText::Field(f, Code)); });
    PassOver([&] { sx.setVsize(static_cast<float>(runtime::Val(ImportText::Field(f, Size)))); });
    PassOver([&] { sx.Set_Johostr(k, CShsFsub::InfoForPage(ReadText(ImportText::Field(f, Info)))); });
    PassOver([&] {
      for (int16_t j = 1; j <= 3; ++j) sx.Set_flink(k, j, ReadText(ImportText::Field(f, Link1 + j - 1)));
    });

    sx.setSno(k);
    if (sx.IsLine(k)) {
      PassOver([&] { set.StartLine(k, x, y); });
      ++k;
      continue;
    }
    if (sx.kubun() == ShsKind::None) {
      sx.setKubun(ShsKind::UserPointFirst);
      // A further point of the line just before: slot k is filled again by
      // the next row.
      if (sx.Name().empty() && k > first && sx.IsLine(k - 1)) {
        bool added = false;
        PassOver([&] { added = set.AddLinePoint(k - 1, x, y); });
        if (added) continue;
      }
    }
    ++k;
  }
  lineofset = set.LastPoint();
  PassOver([&] { set.Finish(k - 1); });
}

void CShsFCsv::AppendRow(ustring& out, CShsData& sx, int32_t n, int16_t /*pxysc*/) const {
  if (sx.Item(n) == nullptr) return;
  const uint8_t kind = sx.Get_Shskubun(n);
  if (kind == ShsKind::Deleted || (kind == ShsKind::None && sx.Get_Shsname(n).empty())) return;
  sx.setSno(n);
  int32_t x = 0, y = 0;
  sx.StoredPxy(x, y);  // a list holds the position itself, never a rounded one
  ustring row;
  AppendText(row, sx.Get_Shsname(n), true);
  AppendText(row, sx.Get_Shssyomi(n));
  row.push_back(u',');
  row += PositionFields(x, y);
  AppendField(row, kinds_.Get_Itemtype(kind));
  AppendField(row, runtime::CStr(static_cast<int>(sx.plevel())));
  AppendField(row, sx.CodeStr());
  AppendField(row, ListText::TrimView(runtime::CStr(sx.vsize())));
  AppendText(row, CShsFsub::PlainInfo(sx, n));
  for (int16_t j = 1; j <= 3; ++j) AppendText(row, sx.Get_flink(n, j));
  out += row;
  out += kCrLf;
  if (!sx.IsLine(n)) return;
  const int32_t last = sx.LinePointmax(n);
  for (int32_t i = 1; i <= last; ++i) {
    out += u",,";
    out += PositionFields(sx.Get_LineX(n, i), sx.Get_LineY(n, i));
    out += u",";
    out += kPointRowKind;
    out += u",0,,,";
    out += kCrLf;
  }
}

void CShsFCsv::Make_Csv(ustring_view fname, ustring_view /*title*/, int32_t lsu,
                        const std::vector<int32_t>& llsh, CShsData& sx, int16_t pxysc,
                        ustring_view /*kencontstr*/) {
  if (fname.empty()) return;
  try {
    ustring text = HeaderLine() + ustring(kCrLf);
    if (lsu > 0) {
      text.reserve(text.size() + llsh.size() * 80);
      for (int32_t n : llsh) AppendRow(text, sx, n, pxysc);
    }
    runtime::WriteAllText(fname, text);
  } catch (const runtime::Error& e) {
    if (events_ != nullptr) events_->Command(hostapi::kEvError, e.number, u"Make_Csv");
    throw;
  }
}

}  // namespace placefiles

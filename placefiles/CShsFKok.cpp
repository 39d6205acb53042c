/*
 * Reads fixed-column land data in two separate ways. JFilereadsubKOK walks the lines after the
 * header, opens one item of an ImportSet for each usable line, fills it through the setters of sx,
 * and closes the set once at the end. LineSam loads a whole file and follows keys through it, from
 * the line record to the name and from each listed point to its coordinates, then writes the rows
 * in one go. Both take their fields with Columns and run steps that may fail inside PassOver.
 */
#include "placefiles/CShsFKok.h"

#include <algorithm>

#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "placefiles/ImportSet.h"
#include "placefiles/ImportText.h"
#include "placefiles/ListText.h"
#include "placestore/CShsItemk.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using geo::CZahyo;
using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;

constexpr size_t kLonColumn = 10, kLatColumn = 18, kCoordWidth = 8;
constexpr size_t kNameColumn = 26;
constexpr size_t kPointChars = 12, kPointStride = 14, kPointsPerLine = 5;

// Columns start.. (from 1), at most count of them; none beyond the text.
ustring_view Columns(ustring_view s, size_t start, size_t count = ustring_view::npos) {
  // substr throws when its start lies beyond the text, so short lines are caught here; a count
  // that runs past the end is merely cut.
  if (start < 1 || start > s.size()) return {};
  return s.substr(start - 1, count);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A coordinate in tenths of an arc second, as D.MMSS.
float Kokudo(ustring_view columns) {
  // For example 5022000 tenths are 139 degrees 30 minutes, which is 139.3 as D.MMSS.
  return CZahyo::KokudotoHT(runtime::CLng(runtime::Val(columns)));
}

int32_t KokudoUnits(ustring_view columns) { return CZahyo::HTtoLHT(Kokudo(columns)); }

// The text from at to the end of its line.
ustring_view LineFrom(ustring_view text, size_t at) {
  // A failed find passes npos, which also ends here, so a missing record reads as empty columns.
  if (at >= text.size()) return {};
  const size_t end = text.find_first_of(u"\r\n", at);
  return text.substr(at, end == ustring_view::npos ? ustring_view::npos : end - at);
}

}  // namespace

void CShsFKok::JFilereadsubKOK(int32_t shsofset, int32_t& /*lineofset*/, ustring_view hrem,
                               CShsData& sx) {
  ImportText::Lines lines(hrem);
  ustring_view line;
  // This leaves before the ImportSet is built.
  if (!lines.Next(line) || !lines.Ended()) return;
  ImportSet set(sx, sx.RegLineEnd() + 1);
  int32_t k = std::max(shsofset, sx.Shsmin());
  while (lines.Next(line)) {
    if (line.empty() || line[0] == u';') continue;
    // When no item can be opened, k stays and the next line tries the same number.
    if (!PassOver([&] { set.Open(k); }) || sx.Item(k) == nullptr) continue;
    const size_t nameColumn =
        line.size() >= kNameColumn - 1 && !IsDigit(line[kNameColumn - 2]) ? kNameColumn - 1 : kNameColumn;
    // Each value has its own PassOver, so one that fails does not cost the item the others.
    PassOver([&] { sx.setName(Columns(line, nameColumn)); });
    PassOver([&] { sx.setPy(KokudoUnits(Columns(line, kLatColumn, kCoordWidth))); });
    PassOver([&] { sx.setPx(KokudoUnits(Columns(line, kLonColumn, kCoordWidth))); });
    sx.setSno(k);
    sx.setKubun(placestore::ShsKind::UserPointFirst);
    ++k;
  }
  PassOver([&] { set.Finish(k - 1); });
}

bool CShsFKok::LineSam(ustring_view fname, ustring_view ofname) {
  ustring text;
  if (geo::WinHtml::ReadAllText(fname, text) != geo::WinHtml::ReadOk) return false;
  return PassOver([&] {
    const size_t s = text.find(u'S');
    const ustring_view record = s == ustring::npos ? ustring_view{} : LineFrom(text, s);
    const ustring code(Columns(record, 38, 10));
    // Never more points than the text could list.
    const double stated = runtime::Val(Columns(record, 48, 6));
    // The limit is applied while the count is still a double, so a huge stated figure never
    // reaches the cast. A text of 1400 characters allows at most 101 points.
    const size_t most = text.size() / kPointStride + 1;
    const size_t count = stated > 0 ? static_cast<size_t>(std::min(stated, static_cast<double>(most))) : 0;

    // The point list: the lines after the line record, joined.
    ustring joined;
    ImportText::Lines after(s == ustring::npos ? ustring_view{}
                                               : ustring_view(text).substr(s + record.size()));
    ustring_view l;
    after.Next(l);  // what is left of the record's own line
    // 12 points join 12 / 5 + 1 = 3 lines. 10 points also join 3, and the loop below stops at
    // count whatever else was joined.
    const size_t listLines = count > 0 ? count / kPointsPerLine + 1 : 0;
    for (size_t i = 0; i < listLines && after.Next(l); ++i) joined += l;

    const size_t d = text.find(u"DS " + code);
    const ustring name = runtime::Trim(Columns(LineFrom(text, d), 19));
    const ustring alt = ListText::EscapeAltPart(name);

    ustring out;
    for (size_t i = 0; i < count; ++i) {
      // Point 1 starts at column 15, two columns after point 0 ends. A piece shorter than 12
      // characters means the list has run out.
      const ustring_view point = Columns(joined, kPointStride * i + 1, kPointChars);
      if (point.size() < kPointChars) break;
      const ustring_view rec = LineFrom(text, text.find(u"N  " + ustring(point)));
      // Latitude goes first, as a POS value expects, although its columns come second in the
      // record.
      const ustring pos = runtime::CStr(Kokudo(Columns(rec, 24, 8))) + u"," +
                          runtime::CStr(Kokudo(Columns(rec, 16, 8)));
      if (i == 0) {
        out += u"<TR><TD><A HREF=\"\" ALT=\"" + alt + u"()\" POS=\"" + pos +
               u"\" TYPE=\"ＪＲ\" VL=\"0\">" + ListText::EscapeText(name) + u"</a>";
      } else {
        out += u"<!-- ZARVO POS=\"" + pos + u"\" -->";
      }
      out += u"\r\n";
    }
    // The file is written only once the whole text is built, so an earlier failure leaves ofname
    // untouched.
    runtime::WriteAllText(ofname, out);
  });
}

}  // namespace placefiles

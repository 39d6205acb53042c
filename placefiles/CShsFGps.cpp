/*
 * Reads GPS waypoint and track texts into a conversion set. Both readers pass the data rows
 * through EachDataLine, which skips the header, and handle each row in its own PassOver step, so
 * one bad row does not stop the rest. Waypoint rows become separate items; track rows are joined
 * as points of one line item. Both then hand back the last point number and finish the set.
 */
#include "placefiles/CShsFGps.h"

#include <algorithm>
#include <vector>

#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "placefiles/ImportSet.h"
#include "placefiles/ImportText.h"
#include "placestore/CShsItemk.h"
#include "placestore/ShsText.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using geo::CZahyo;
using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr uint8_t kWaypointKind = 168;  // dot
constexpr uint8_t kTrackKind = 206;     // 線
constexpr ustring_view kTrackColour = u"#FF0000";
constexpr float kTrackSize = 2;
constexpr size_t kNameField = 3;  // from 0
constexpr size_t kLatField = 10;
constexpr size_t kLonField = 11;
constexpr size_t kWaypointFields = 12;

// Lines after the header that carry data: not empty, no ";" comment.
template <class Row>
bool EachDataLine(ustring_view hrem, Row row) {
  ImportText::Lines lines(hrem);
  ustring_view line;
  // On false the callers return before they change lineofset or finish the set. A header that is
  // ended but has no rows after it still finishes, with the first item number less one.
  if (!lines.Next(line) || !lines.Ended()) return false;
  while (lines.Next(line)) {
    if (!line.empty() && line[0] != u';') row(line);
  }
  return true;
}

// Characters from position start (from 1), at most count of them; none
// beyond the text.
ustring_view Chars(ustring_view s, size_t start, size_t count) {
  if (start < 1 || start > s.size()) return {};
  return s.substr(start - 1, count);
}

// A track coordinate "DDD?MM?SS..." between marker and "/", in map units.
int32_t TrackValue(ustring_view row, ustring_view marker) {
  // Characters 4 and 7 are dropped whatever they are: "139.05.30" gives "139.0530", that is 139
  // 05' 30". Without the marker only "." is left, which reads as 0.
  const ustring v = geo::WinHtml::MidBetween(row, marker, u"/", u"IN");
  ustring dms(Chars(v, 1, 3));
  dms.push_back(u'.');
  dms += Chars(v, 5, 2);
  dms += Chars(v, 8, 2);
  return CZahyo::HTtoLHT(static_cast<float>(runtime::Val(dms)));
}

}  // namespace

void CShsFGps::z_GPS(int32_t shsofset, int32_t& lineofset, ustring_view hrem, CShsData& sx) {
  ImportSet set(sx, lineofset);
  int32_t k = std::max(shsofset, sx.Shsmin());
  std::vector<ImportText::CsvField> f;
  const bool read = EachDataLine(hrem, [&](ustring_view line) {
    ImportText::SplitCsv(line, f, kWaypointFields);
    PassOver([&] {
      int32_t y = CZahyo::RADtoLHT(runtime::Val(ImportText::Field(f, kLatField)));
      int32_t x = CZahyo::RADtoLHT(runtime::Val(ImportText::Field(f, kLonField)));
      // Tested before the shift, which would move (0, 0) to other numbers, and before Open, so an
      // empty row takes no slot.
      if (x == 0 && y == 0) return;
      CZahyo::TokyoToWGS84(x, y);
      const ustring& field = ImportText::Field(f, kNameField);
      const bool quoted = kNameField < f.size() && f[kNameField].quoted;
      set.Open(k);
      if (sx.Item(k) == nullptr) return;
      sx.setName(quoted ? field : placestore::ShsText::StrInner(field));
      sx.setPx(x);
      sx.setPy(y);
      sx.setKubun(kWaypointKind);
      // Last in the step, so a row that fails earlier leaves k alone and the next row opens the
      // same slot.
      ++k;
    });
  });
  if (!read) return;
  lineofset = set.LastPoint();
  PassOver([&] { set.Finish(k - 1); });
}

void CShsFGps::z_Pot(int32_t shsofset, int32_t& lineofset, ustring_view hrem, CShsData& sx) {
  ImportSet set(sx, lineofset);
  const int32_t first = std::max(shsofset, sx.Shsmin());
  int32_t k = first;
  const bool read = EachDataLine(hrem, [&](ustring_view line) {
    PassOver([&] {
      const int32_t y = TrackValue(line, u"ido=");
      const int32_t x = TrackValue(line, u"kei=");
      if (x == 0 && y == 0) return;
      // With first 5, row one opens item 5 and k becomes 6; later rows add their point to item 5
      // and k stays 6. When the point is not taken, the row goes on to become an item of its own,
      // of the plain point kind set below.
      if (k > first && set.AddLinePoint(k - 1, x, y)) return;
      set.Open(k);
      if (sx.Item(k) == nullptr) return;
      const ustring number = runtime::CStr(k);
      sx.setName(number);
      sx.setYomi(number);
      sx.setPx(x);
      sx.setPy(y);
      if (k == first) {
        sx.setKubun(kTrackKind);
        sx.setCodeStr(kTrackColour);
        sx.setVsize(kTrackSize);
        set.StartLine(k, x, y);
      } else {
        sx.setKubun(ShsKind::UserPointFirst);
      }
      ++k;
    });
  });
  if (!read) return;
  lineofset = set.LastPoint();
  PassOver([&] { set.Finish(k - 1); });
}

}  // namespace placefiles

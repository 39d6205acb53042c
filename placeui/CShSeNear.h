#pragma once
// CShSeNear: the place items nearest to a point of the map - for the resting
// mouse, the popup menus' nearby lists, "+near=" list requests and the near
// list of the control's interface.
//
// It searches either every open data set (only the groups on the displayed
// map) or given (slot, item) rows, and keeps the N + 1 nearest candidates in
// a table ordered by distance (N = Maxno). Created for one call: set Maxno,
// mode, plevel and, when used, Minhani and KiroPicHos, run one search, read
// RetLineno, release.
//
// Distance of a candidate (px, py) from the point (x0, y0): |y0 - py| +
// |x0 - px| in map units (1/10000 degree), without a latitude correction.
// Shapes (kinds 160..168) with size s (CShsData::vsize): when KiroPicHos x s
// is greater than d, d becomes d / s x 10, rounded halves to even (s 20,
// KiroPicHos 3: 40 becomes 20, 60 stays 60). KiroPicHos 0 turns this off.
//
// What takes part:
//  - kind 1 (deleted) never;
//  - a point item (kind outside 201..214): in mode 1 always; in other modes
//    unless its trimmed name is empty or "*". Point number 0;
//  - a line item (201..214): not in mode 3; otherwise each of its points,
//    with its point number, and the line enters the table once, with its
//    nearest point (a later, nearer point replaces it);
//  - in the set search, only groups flagged as on the map (GrpInmap) whose
//    name is not empty, does not begin with "!" and which are not disabled,
//    and only items whose display level is at most plevel (0: any);
//  - in the row search, the given rows whatever their group or slot state;
//    the level may be plevel + 2 for user sets (slots other than 0).
// Among equal distances the candidate tested first stays ahead.
//
// Range: when Minhani is not 0 and smaller than the best distance, the best
// entry is made empty (only entry 0 is looked at; callers with a range use
// N = 0). The set search reports nothing when the best distance is the empty
// 9999999; both report the entries holding an item, nearest first, leaving
// out items that are deleted in their set. Hit arrays as in CShSeName: sized
// to the rows when there are any, untouched otherwise.
//
// The built-in gazetteer (a SysFile set) is searched through a grid of its
// coordinates when one is given (CShsNearIndex): only the items around the
// point are tested, in the order above, which gives the same table. The
// plain scan of every item remains for the other sets, and for the gazetteer
// whenever the grid cannot give the same answer: groups on the map whose item
// ranges overlap or do not ascend, shapes with KiroPicHos, lines that reach
// outside the point array.
//
// Errors: a slot without a store, and rows whose slot is missing, are passed
// over. Distances of far-off coordinates are held to the 32-bit range, and
// a line's points are read only as far as the set's point array reaches.
#include <cstdint>
#include <vector>

#include "placeui/ShsSlotEvents.h"

namespace placestore {
class CShsData;
}

namespace placeui {
class CShsNearIndex;
}

namespace placeui {

class CShSeNear {
 public:
  using Events = ShsSlotEvents;

  static constexpr int32_t kNoDistance = 9999999;

  // One table entry; item 0 holds nothing.
  struct ShsNearEntry {
    int16_t sxno = 0;
    int32_t itemno = 0;
    int32_t kyori = kNoDistance;
    int32_t lineno = 0;  // point number (32-bit: long tracks keep every point)
  };

  // index: the grid kept for the built-in gazetteer between calls, or null
  // for the plain scan of every item.
  explicit CShSeNear(Events& events, CShsNearIndex* index = nullptr);

  // N; the table is made anew with N + 1 empty entries (a negative N counts
  // as 0).
  void setMaxno(int16_t n);
  void setMode(int16_t v) { mode_ = v; }
  void setPlevel(int16_t v) { plevel_ = v; }
  void setMinhani(float v) { minhani_ = v; }
  void setKiroPicHos(int16_t v) { kiroPicHos_ = v; }

  // Point number of entry n (0 outside the table).
  int32_t RetLineno(int16_t n) const;
  const std::vector<ShsNearEntry>& Table() const { return table_; }

  // Search the open sets of slots 0..msxmax. retkyori: the best distance, or
  // 9999999 when nothing qualified.
  int16_t GetList_Near(int32_t x, int32_t y, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh,
                       int32_t& retkyori, int16_t msxmax);
  // Search the rows (orgllsx(i), orgllsh(i)) for every i of orgllsh; with
  // orgsu 0 nothing is tested.
  int16_t GetList_NearList(int32_t x, int32_t y, int32_t orgsu, const std::vector<int16_t>& orgllsx,
                           const std::vector<int32_t>& orgllsh, std::vector<int16_t>& llsx,
                           std::vector<int32_t>& llsh);

 private:
  int32_t Distance(int32_t px, int32_t py) const;
  void TestItem(placestore::CShsData& store, int32_t n);
  // The search of one store through the grid; false (nothing tested) when
  // the grid cannot answer for it.
  bool TestNearby(placestore::CShsData& store);
  void Candidate(int16_t sxno, int32_t item, int32_t point, int32_t d, bool line);
  void ApplyRange();
  int16_t Report(std::vector<int16_t>& llsx, std::vector<int32_t>& llsh);

  Events& events_;
  CShsNearIndex* index_ = nullptr;
  std::vector<ShsNearEntry> table_{1};
  int16_t mode_ = 0;
  int16_t plevel_ = 0;
  float minhani_ = 0;
  int16_t kiroPicHos_ = 0;
  int32_t x0_ = 0, y0_ = 0;
};

}  // namespace placeui

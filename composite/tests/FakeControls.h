/*
 * Answers place-name and in-map queries from memory, so drawing code can run against data a test
 * has built. A test fills a DataSet through AddGroup and Line and stores it in sets under a slot
 * number. The caller then selects a slot with setsd_Xno, which has to come before any sd_ or SHS_
 * query, and an item with setsd_Sno before asking for its name or reading. In-map answers come
 * from the test's own projection, so they follow whatever view it has set. Public counters and
 * fields let the test see which requests arrived.
 */
#pragma once
// Small stand-ins for the place-name control (data sets of groups, items
// and line points built by a fixture) and for the map control (the in-map
// test: a point is in the map when the mirror projects it, shifted by the
// pass's whole turns, onto the picture).
#include <map>
#include <string>
#include <vector>

#include "composite/CMapShsNames.h"
#include "geo/CLhtPic.h"

namespace fake {

using runtime::ustring;

struct Item {
  uint8_t kind = 0;
  int32_t x = 0, y = 0;  // LHT; a line item: its first and last point
  uint8_t level = 0;
  int32_t code = 0;
  float size = 0;
  ustring name, yomi;
};

struct Group {
  ustring name;
  uint8_t top = 0;
  bool inMap = true, disabled = false;
  // An empty range: a loop from first to last runs zero times.
  int32_t first = 0, last = -1;
};

struct DataSet {
  std::vector<Group> groups{Group{}};  // group 0 of a list; groups from 1 otherwise
  std::vector<Item> items{Item{}};     // item 0 stays empty
  std::vector<std::pair<int32_t, int32_t>> points;
  int16_t grpSta = 1;

  // A new group with the items; answers the group's number.
  int16_t AddGroup(const ustring& name, uint8_t top, std::vector<Item> its) {
    Group g;
    g.name = name;
    g.top = top;
    // Taken before the items are appended, and last after, so both ends are inclusive. In a fresh
    // set, where only item 0 exists, three items give first 1 and last 3; an empty list gives
    // first 1 and last 0, an empty range.
    g.first = int32_t(items.size());
    for (Item& i : its) items.push_back(i);
    g.last = int32_t(items.size()) - 1;
    groups.push_back(g);
    // Group 0 already exists, so the first call answers 1, which matches the default grpSta.
    return int16_t(groups.size() - 1);
  }
  // A line item over the given points.
  Item Line(uint8_t kind, uint8_t level, std::vector<std::pair<int32_t, int32_t>> pts,
            int32_t code = 0) {
    Item i;
    i.kind = kind;
    i.level = level;
    i.code = code;
    // For a line, x and y hold indices into points, not coordinates. A first line of three points
    // gets 0 and 2, a following one of two points gets 3 and 4. The item is only returned; it
    // joins the set when passed to AddGroup.
    i.x = int32_t(points.size());
    for (auto& p : pts) points.push_back(p);
    i.y = int32_t(points.size()) - 1;
    return i;
  }
};

class PlaceNames : public composite::CMapShsNames::PlaceNames {
 public:
  std::map<int16_t, DataSet> sets;
  std::vector<int32_t> list;  // the current result list
  int16_t current = 0;
  int32_t currentItem = 0;
  int commands51 = 0;
  int queries = 0;

  int16_t maxsu() override { return 100; }
  bool Shon(int16_t slot) override { return sets.count(slot) != 0; }
  int16_t sxno() override { return current; }
  int32_t Itemno() override { return currentItem; }
  int32_t Getllsh(std::vector<int32_t>& llsh) override {
    llsh = list;
    return int32_t(list.size());
  }
  int16_t Command(int16_t cmd, int32_t, const ustring&) override {
    if (cmd == 51) ++commands51;
    return 0;
  }
  // Indexing the map creates an empty DataSet for an unknown slot, after which Shon answers true
  // for it. The pointer stays valid while other slots are added, since std::map does not move its
  // elements.
  void setsd_Xno(int32_t slot) override { set_ = &sets[int16_t(slot)]; }
  int16_t sd_GrpSta() override { return set_->grpSta; }
  // With no group added this is 0, below the default grpSta of 1, so a loop from start to end does
  // nothing.
  int16_t sd_GrpEnd() override { return int16_t(set_->groups.size() - 1); }
  bool sd_GrpInMap(int16_t k) override { return G(k).inMap; }
  bool sd_KenDisable(int16_t k) override { return G(k).disabled; }
  int32_t sd_KenStaSno(int16_t k) override { return G(k).first; }
  int32_t sd_KenEndSno(int16_t k) override { return G(k).last; }
  uint8_t sd_KenTopLayer(int16_t k) override { return G(k).top; }
  uint8_t sd_ShsKubun(int32_t sno) override { return I(sno).kind; }
  void setsd_Sno(int32_t sno) override { sno_ = sno; }
  ustring sd_Name() override { return I(sno_).name; }
  ustring sd_Yomi() override { return I(sno_).yomi; }
  // The output arrays run parallel to llsh: entry i describes item llsh[i]. lsu must not exceed
  // the size of llsh. queries counts calls, not items.
  void SHS_Getllsh2(int32_t lsu, const std::vector<int32_t>& llsh, std::vector<uint8_t>& kub,
                    std::vector<int32_t>& pxr, std::vector<int32_t>& pyr, std::vector<uint8_t>& plv,
                    std::vector<int32_t>& code, std::vector<float>& vsize) override {
    ++queries;
    for (auto* v : {&pxr, &pyr, &code}) v->resize(std::size_t(lsu));
    kub.resize(std::size_t(lsu));
    plv.resize(std::size_t(lsu));
    vsize.resize(std::size_t(lsu));
    for (int32_t i = 0; i < lsu; ++i) {
      const Item& it = I(llsh[std::size_t(i)]);
      kub[i] = it.kind, pxr[i] = it.x, pyr[i] = it.y, plv[i] = it.level, code[i] = it.code,
      vsize[i] = it.size;
    }
  }
  void SHS_GetLineXY(int32_t lsta, int32_t lend, std::vector<int32_t>& lipx,
                     std::vector<int32_t>& lipy) override {
    lipx.clear();
    lipy.clear();
    for (int32_t p = lsta; p <= lend; ++p) {
      // An index outside points yields (0, 0) rather than being skipped, so the output keeps lend
      // - lsta + 1 entries; lend below lsta leaves both lists empty.
      const auto pt = p >= 0 && p < int32_t(set_->points.size()) ? set_->points[std::size_t(p)]
                                                                 : std::pair<int32_t, int32_t>{0, 0};
      lipx.push_back(pt.first);
      lipy.push_back(pt.second);
    }
  }

 private:
  const Group& G(int16_t k) const {
    // Static because a reference to it is returned. An unknown group number thus reads as a
    // default group: in the map, enabled and without items.
    static const Group none;
    return k >= 0 && k < int16_t(set_->groups.size()) ? set_->groups[std::size_t(k)] : none;
  }
  const Item& I(int32_t n) const {
    static const Item none;
    return n >= 0 && n < int32_t(set_->items.size()) ? set_->items[std::size_t(n)] : none;
  }
  DataSet* set_ = nullptr;
  int32_t sno_ = 0;
};

class MapControl : public composite::CMapShsNames::MapControl {
 public:
  explicit MapControl(geo::CLhtPic& view) : view_(view) {}
  int16_t remake = 0;

  bool In(int32_t x, int32_t y, int16_t w123) {
    // One turn is 3600000 units, 360 degrees of 10000 each: x 1397670 with w123 -1 becomes
    // -2202330. The sum is formed in 64 bits and then narrowed.
    int32_t px = int32_t(int64_t(x) + int64_t(w123) * 3600000), py = y;
    const int16_t mode = view_.mode();
    // The view is shared with the test, so its mode is switched to 0 only for this projection and
    // put back straight after.
    view_.setMode(0);
    const float f = view_.LHTtopicXY_LpsubM(px, py, 0);
    view_.setMode(mode);
    // The projection has overwritten px and py with picture offsets, compared with the half width
    // and half height. The bounds are strict: with psmx 200, 199 is inside and 200 is not.
    return f > 0 && std::abs(px) < view_.psmx() && std::abs(py) < view_.psmy();
  }
  void Inmaps(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
              int16_t w123, std::vector<int16_t>& inm) override {
    // Answers are -1 for inside and 0 for outside, the Visual Basic values of True and False.
    inm.resize(std::size_t(lsu));
    for (int32_t i = 0; i < lsu; ++i) inm[i] = In(px[i], py[i], w123) ? -1 : 0;
  }
  bool InmapAny(int32_t lsu, const std::vector<int32_t>& px, const std::vector<int32_t>& py,
                int16_t w123) override {
    // Stops at the first point inside; with lsu 0 the answer is false.
    for (int32_t i = 0; i < lsu; ++i)
      if (In(px[i], py[i], w123)) return true;
    return false;
  }
  void setMapremake(int16_t code) override { remake = code; }

 private:
  geo::CLhtPic& view_;
};

}  // namespace fake

// The choice of place names for the view: levels, density, data sets,
// groups and the item tests.
#include "composite/CMapShsNames.h"

#include <algorithm>
#include <cmath>

#include "geo/frmPicWork.h"
#include "hostapi/Codes.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

// Both values travel in the level variable itself, so they lie far outside what scale and density
// offsets can give, which is -3 to 16.
constexpr int16_t kListOnly = 50, kNoNames = -50;
constexpr int kCurrentItemLevel = 20;  // the current item shows whatever its level
constexpr uint8_t kLineFirst = 201, kLineLast = 214;
constexpr uint8_t kMountain = 120, kMountain3d = 121;
constexpr int32_t kGrowItems = 100, kGrowChosen = 500;

bool IsLine(uint8_t k) { return k >= kLineFirst && k <= kLineLast; }

// Wide areas: shown only in a band of levels below the view's most detailed.
bool IsWideArea(uint8_t k) {
  switch (k) {
    case 21: case 22: case 23: case 51: case 52: case 60: case 104: case 105:
      return true;
    default:
      return false;
  }
}

// The base level by scale: the first row whose upper end is not below the
// scale (a scale on a boundary belongs to the upper row).
struct LevelBand {
  float upTo;
  int16_t level;
};
// A scale of 25 still gets level 9 and one just above it level 8; beyond 12500 no row matches and
// the level stays 0.
constexpr LevelBand kLevelBands[] = {
    {2.5f, 12}, {5, 11},     {12.5f, 10}, {25, 9},    {50, 8},     {125, 7},   {250, 6},
    {500, 5},   {1250, 4},   {2500, 3},   {5000, 2},  {12500, 1},
};

// The density setting's effect on the level: an offset, or a fixed level.
struct Density {
  const char16_t* keyword;
  const char16_t* word;
  // Added to the scale's level, or taken as the level itself where fixed is set.
  int16_t offset;
  bool fixed;
};
// The row index is the density setting, so the order must hold: MapHyojiSubBaseMaked tests for 7,
// the list-only row.
constexpr Density kDensities[] = {
    {u"NORMAL", u"標準", 0, false},       {u"+1", u"やや多め", 1, false},
    {u"+2", u"多め", 2, false},           {u"+3", u"最大", 3, false},
    {u"-1", u"やや少なめ", -1, false},    {u"-2", u"少なめ", -2, false},
    {u"-3", u"最小", -3, false},          {u"LISTONLY", u"リストのみ", kListOnly, true},
    {u"NON", u"表示なし", kNoNames, true},
};

// Line kinds whose visibility follows their palette part; the others are
// always on, except 208.
bool LineFollowsPart(uint8_t k) { return (k >= 201 && k <= 205) || k == 213 || k == 214; }

}  // namespace

CMapShsNames::CMapShsNames(PlaceNames& shs, MapControl& map, geo::CLhtPic& mirror, CMapShsMk& mk)
    : shs_(shs), map_(map), mirror_(mirror), mk_(mk) {}

// Without an event receiver the error is dropped and drawing simply goes on.
void CMapShsNames::Report(int error, const char16_t* routine) {
  if (events_) events_->Command(hostapi::kEvError, error, routine);
}


// ---- levels and density ----------------------------------------------------------------

float CMapShsNames::LevelFromBai(float bai, float fukaku, int16_t chimlevel) {
  // A scale of 40 falls in the row up to 50 and gives 8; a positive fukaku makes it 9, and density
  // row 2 makes it 11. A negative scale starts from 0.
  int16_t level = 0;
  if (bai >= 0) {
    for (const LevelBand& b : kLevelBands)
      if (bai <= b.upTo) {
        level = b.level;
        break;
      }
  }
  if (fukaku > 0) ++level;
  if (chimlevel >= 0 && std::size_t(chimlevel) < std::size(kDensities)) {
    const Density& d = kDensities[std::size_t(chimlevel)];
    // A fixed row discards the level worked out so far. A setting outside the table never gets
    // here and leaves the level as it is.
    level = d.fixed ? d.offset : int16_t(level + d.offset);
  }
  return float(level);
}

int16_t CMapShsNames::ChimlevelFromWord(runtime::ustring_view word) {
  // Upper-casing lets the keywords match in either case; a word found in neither column counts as
  // row 0, the normal density.
  const ustring up = runtime::UCase(word);
  for (std::size_t i = 0; i < std::size(kDensities); ++i)
    if (up == kDensities[i].keyword || up == kDensities[i].word) return int16_t(i);
  return 0;
}

// ---- the notice -------------------------------------------------------------------------

void CMapShsNames::MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                        int32_t skycol, int32_t seakcol, int32_t map0col,
                                        int32_t seacol) {
  // Has to come first: the passes below rely on the level, the mountain switches and the view
  // values it stores. It runs, and both notices go out, even when startUp_ is off and no name is
  // drawn.
  PsetshsPrepare(pp, bai, hstyle, skycol, seakcol, map0col, seacol);
  if (events_) events_->Command(hostapi::kEvNamesBegin, 0, u"");
  if (startUp_) {
    // Mode 0 walks through the data sets that are switched on, mode 1 takes just the one sxno()
    // gives, and any other mode draws nothing.
    if (mode == 0) {
      const int16_t last = shs_.maxsu();
      for (int16_t slot = 0; slot <= last; ++slot) {
        if (!shs_.Shon(slot)) continue;
        const int32_t item = shs_.Itemno();
        if (chimlevel_ == 7) {
          if (shs_.Getllsh(listed_) != 0) PsetshsList(slot, item, listed_);
        } else {
          PsetshsSet(slot, item);
        }
      }
    } else if (mode == 1) {
      PsetshsSet(shs_.sxno(), 0);
    }
  }
  if (events_) events_->Command(hostapi::kEvNamesDrawn, 0, u"");
}

void CMapShsNames::PsetshsPrepare(int16_t pp, float bai, int16_t hstyle, int32_t skycol,
                                  int32_t seakcol, int32_t map0col, int32_t seacol) {
  geo::frmPicWork& work = geo::frmPicWork::Instance();
  mk_.setMappic(mappic_);
  mk_.setMarkpic(&work.picWork1);
  mk_.setMarkbuf(&work.picMpp);
  mk_.setPrinter(printer_);
  mk_.setCol_Map0(map0col);
  mk_.setCol_Sea(seacol);
  mk_.setCol_Seak(seakcol);
  mk_.setCol_Sky(skycol);
  bai_ = bai;
  mk_.setlp_bai(bai);
  mk_.setlp_chipx(mirror_.Chipx());
  mk_.setlp_chipy(mirror_.Chipy());
  mk_.setlp_zarja(mirror_.Zarja());
  mk_.setlp_fukaku(mirror_.fukaku());
  mk_.setlp_fukrad(mirror_.Fukrad());
  mk_.setlp_picbai(float(mirror_.picbai()));
  mk_.setlp_psype(mirror_.Psype());
  mk_.setlp_rbank(mirror_.rbank());
  pp_ = pp;
  hstyle_ = hstyle;
  mpmpicbai_ = mirror_.mpmpicbai();
  shsLevel_ = runtime::CInt(LevelFromBai(bai, mirror_.fukaku()));
  mk_.setmp_yama(Mpshu(kMountain));
  mk_.setmp_yama3d(Mpshu(kMountain3d));
  // Cleared beforehand so that a palette part that cannot be read leaves its mountains off instead
  // of keeping the previous view's choice.
  yamaSel_ = yama3dSel_ = false;
  Step(u"PsetshsPrepare", [&] { yamaSel_ = mk_.Pal().Get_Sel(Mpshu(kMountain)) != 0; });
  Step(u"PsetshsPrepare", [&] { yama3dSel_ = mk_.Pal().Get_Sel(Mpshu(kMountain3d)) != 0; });
  kinds_.setYama3dSel(yama3dSel_ ? -1 : 0);
  // The choice of items may reach two levels deeper than the view's own: level 8 with a fukaku of
  // 30 admits items up to 10, while placement and drawing are still given 8.
  shsLevelMax_ = int16_t(shsLevel_ + (mirror_.fukaku() > 10 ? 2 : 0));
  // Emptied once per view and not per pass, because z_Psetshs2 appends to it over all data sets
  // and passes.
  chosen_.clear();
  shs_.Command(hostapi::kGnInMapRefresh, 0, u"");
}

// ---- data sets and passes ---------------------------------------------------------------

void CMapShsNames::PsetshsSet(int16_t sxno, int32_t Itemno) {
  shs_.setsd_Xno(sxno);
  PsetshsPasses(nullptr, Itemno, 0);
}

// The list takes effect only at the list-only level; at other levels PsetshsOnce ignores it and
// gathers the groups.
void CMapShsNames::PsetshsList(int16_t sxno, int32_t Itemno, const std::vector<int32_t>& list) {
  shs_.setsd_Xno(sxno);
  PsetshsPasses(&list, Itemno, 0);
}

void CMapShsNames::Pset_SHZo(int16_t sxno, int32_t Itemno, int16_t count,
                             const std::vector<int16_t>& groups) {
  shs_.setsd_Xno(sxno);
  PsetshsPasses(nullptr, Itemno, 0);
  // A negative count becomes 0 and one beyond the vector is cut to its size: 5 with three groups
  // gives 3, and the loop then takes entries 2, 1 and 0 after the pass over the whole set.
  const int16_t n = int16_t(std::min<std::size_t>(std::max<int16_t>(count, 0), groups.size()));
  for (int16_t i = int16_t(n - 1); i >= 0; --i) PsetshsPasses(nullptr, Itemno, groups[std::size_t(i)]);
}

void CMapShsNames::PsetshsPasses(const std::vector<int32_t>* list, int32_t Itemno, int16_t group) {
  if (shsLevel_ == kNoNames) return;
  // An earlier call may have left -1 or 1 here, and the first pass must test the unshifted map.
  wrapShift_ = 0;
  PsetshsOnce(list, Itemno, group);
  if (mirror_.Get_w123mode()) {
    // The map is drawn a turn to either side: the repeated copy nearer the
    // centre gets the names as well. A centre on the prime meridian has no
    // nearer copy: the pass would only draw the same names again.
    wrapShift_ = int16_t(runtime::Sgn(mirror_.sbnowx()));
    if (wrapShift_ != 0) PsetshsOnce(list, Itemno, group);
  }
}

// One pass: gather item numbers into items_, filter them into chosenItems_, assign slots, place,
// then draw. A group of 0 or less stands for the data set's whole range of groups.
void CMapShsNames::PsetshsOnce(const std::vector<int32_t>* list, int32_t Itemno, int16_t group) {
  Items& it = items_;
  it.no.clear();
  if (shsLevel_ == kListOnly) {
    if (list) it.no = *list;
  } else if (group > 0) {
    z_Psetshs1(group, group);
  } else {
    z_Psetshs1(shs_.sd_GrpSta(), shs_.sd_GrpEnd());
  }
  // Cleared before z_Psetshs2 runs, as that returns early when the fetch fails; the earlier pass's
  // items would otherwise be drawn again.
  chosenItems_.no.clear();
  if (it.no.empty()) return;
  z_Psetshs2(Itemno);
  Step(u"Psetshskaku", [&] {
    mk_.RedimPsn(0);
    // 73 is the highest slot KubtoKaku can answer.
    mk_.RedimShskub(73);
  });
  if (chosenItems_.no.empty()) return;
  const int32_t last = Psetshskaku();
  const int32_t kept = PsetshsPlace(last, shsLevel_, mirror_.fukaku() != 0, mpmpicbai_, pp_);
  mk_.PsetshsppMain(kept, pp_, shsLevel_, mirror_.zuho() == 0 ? -1 : 0);
}

// ---- groups and items --------------------------------------------------------------------

void CMapShsNames::z_Psetshs1(int16_t first, int16_t last) {
  // The line switches are read once per pass, ahead of the groups that consult them. Kind 208
  // stays off, and a line whose palette part cannot be read stays on.
  for (uint8_t k = kLineFirst; k <= kLineLast; ++k) {
    bool on = k != 208;
    if (LineFollowsPart(k)) Step(u"z_Psetshs1", [&] { on = mk_.Pal().Get_Sel(Mpshu(k)) != 0; });
    lineOn_[std::size_t(k - kLineFirst)] = on;
  }
  // The wider counter lets the loop end even when last is the largest 16-bit number.
  for (int32_t g = first; g <= last; ++g) {
    const int16_t kno = int16_t(g);
    // Stays false if one of the tests fails with an error, so a doubtful group is gathered and its
    // items are still tested one by one.
    bool skip = false;
    Step(u"z_Psetshs1", [&] {
      if (shs_.sd_KenTopLayer(kno) > shsLevelMax_) skip = true;
      else if (!shs_.sd_GrpInMap(kno) || shs_.sd_KenDisable(kno)) skip = true;
      else {
        // The kind of the first item stands for the whole group, so a switched-off line kind drops
        // the group without reading its other items.
        const uint8_t k = shs_.sd_ShsKubun(shs_.sd_KenStaSno(kno));
        skip = IsLine(k) && !lineOn_[std::size_t(k - kLineFirst)];
      }
    });
    if (!skip) z_Psetshs1k(kno);
  }
}

void CMapShsNames::z_Psetshs1k(int16_t group) {
  Step(u"z_Psetshs1k", [&] {
    const int32_t sta = shs_.sd_KenStaSno(group), end = shs_.sd_KenEndSno(group);
    // In live motion items 1 to 5001 give a step of 25 and 201 items; items 1 to 500 would give 2,
    // which is raised to 10 and leaves 50.
    int32_t step = 1;
    // Live motion: about 200 items of each group, and every 10th at most.
    if (hstyle_ == 2) step = std::max<int32_t>((end - sta) / 200, 10);
    std::vector<int32_t>& no = items_.no;
    // Counting in 64 bits keeps the last step from overflowing when end is close to the 32-bit
    // limit.
    for (int64_t n = sta; n <= end; n += step) {
      if (no.size() % kGrowItems == 0) no.reserve(no.size() + kGrowItems);
      no.push_back(int32_t(n));
    }
  });
}

// The order of the tests matters: lines pass without the in-map test, while everything after them
// must be in the map. At the list-only level the limit is 50 or more, so the level tests hardly
// hold anything back.
bool CMapShsNames::Chosen(uint8_t kind, int level, bool inMap) const {
  if (IsLine(kind)) return level <= shsLevelMax_;  // lines are tested at placement
  if (!inMap) return false;
  // With the 3-D relief on, mountains in the map are taken whatever their level; the plain ones
  // obey the limit.
  if (kind == kMountain) return yamaSel_ && (yama3dSel_ || level <= shsLevelMax_);
  if (kind == 101 || kind == 102) return true;
  // A list shows all it lists: the band of wide areas applies to views.
  if (IsWideArea(kind) && shsLevel_ != kListOnly)
    return shsLevelMax_ - koikihani_ <= level && level <= shsLevelMax_;
  return level <= shsLevelMax_;
}

void CMapShsNames::z_Psetshs2(int32_t Itemno) {
  Items& it = items_;
  const int32_t n = int32_t(it.no.size());
  if (!Step(u"z_Psetshs2", [&] {
        shs_.SHS_Getllsh2(n, it.no, it.kub, it.x, it.y, it.plv, it.code, it.vsize);
        // The loop below reads all columns at the same index, so one shorter than n is treated as
        // a failed fetch and ends the pass with nothing chosen.
        if (int32_t(it.kub.size()) < n || int32_t(it.x.size()) < n || int32_t(it.y.size()) < n ||
            int32_t(it.plv.size()) < n || int32_t(it.code.size()) < n ||
            int32_t(it.vsize.size()) < n)
          throw runtime::Error(runtime::ErrSubscript);
      }))
    return;
  // A failing in-map test counts as passed.
  it.inmap.assign(std::size_t(n), -1);
  Step(u"z_Psetshs2", [&] {
    map_.Inmaps(n, it.x, it.y, wrapShift_, it.inmap);
    // A result that is too short is filled up as passed, like a failing test.
    if (int32_t(it.inmap.size()) < n) it.inmap.resize(std::size_t(n), -1);
  });
  Items& c = chosenItems_;
  for (auto* v : {&c.no, &c.x, &c.y, &c.code}) v->clear();
  c.kub.clear();
  c.plv.clear();
  c.vsize.clear();
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t k = std::size_t(i);
    int level = it.plv[k];
    // Only the local copy is lowered to pass the level test; the plv column handed on keeps 20.
    if (level == kCurrentItemLevel && it.no[k] == Itemno) level = 0;
    if (!Chosen(it.kub[k], level, it.inmap[k] != 0)) continue;
    if (c.no.size() % kGrowChosen == 0) c.no.reserve(c.no.size() + kGrowChosen + 1);
    // Records the choice for the whole view; an item chosen again in the pass for the repeated
    // copy is entered again.
    chosen_.push_back(it.no[k]);
    // The columns grow together so that one index means the same item in each of them.
    c.no.push_back(it.no[k]);
    c.kub.push_back(it.kub[k]);
    c.x.push_back(it.x[k]);
    c.y.push_back(it.y[k]);
    c.plv.push_back(it.plv[k]);
    c.code.push_back(it.code[k]);
    c.vsize.push_back(it.vsize[k]);
  }
}

// ---- stars ---------------------------------------------------------------------------------

void CMapShsNames::SetStarPat(int16_t value) {
  // Patterns 3 and 4 draw discs sized by magnitude alone; the others grade their dots by scale and
  // star volume too. The map is marked for remaking so that the new pattern shows.
  mk_.setStarPat(value);
  map_.setMapremake(hostapi::kRemakeProjection);
}

void CMapShsNames::SetStarVol(int16_t value) {
  // StarDot subtracts this from a value where lower is brighter, so a larger volume brightens the
  // stars, except in patterns 3 and 4, which do not use it.
  mk_.setStarVol(value);
  map_.setMapremake(hostapi::kRemakeProjection);
}

}  // namespace composite

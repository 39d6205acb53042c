// Layout of the chosen names: drawing records by kind, the name texts, line
// runs, and placement on the picture with the last screen tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "composite/CMapShsNames.h"
#include "geo/WinHtml.h"
#include "platform/Printer.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

// Both texts are the routine names that Step hands to Report with the error number when a step
// throws, so they are data the host receives in notice 102.
constexpr const char16_t* kBuild = u"Psetshskaku";
constexpr const char16_t* kRun = u"z_Psetshskaku_subl";
// One degree is therefore 10,000 units, and the 180th meridian lies at 1,800,000.
constexpr int32_t kTurn = 3600000;  // a whole turn of longitude in LHT
// These share the Offxd field with the mark size. A value above kPoint belongs to a point item and
// is its size; the three values here belong to line records: an ordinary point, the last point of
// a run, and a pen-up.
constexpr double kPoint = -1, kLineEnd = -2, kBreak = -3;
constexpr int32_t kPictureLimit = 4095;  // line points are clamped this far from the centre
constexpr float kNearEnough = 0.2f;      // a line starts at points at least this near

// For these kinds the item's x and y are not a position but the numbers of its first and last line
// point.
bool IsLine(uint8_t k) { return k >= 201 && k <= 214; }
bool LineKeepsColour(uint8_t k) { return k == 206 || k == 207 || k == 210 || k == 211; }

// The visibility-test class of a MarkSlot: mountains, lakes and islands
// are tested by their size, everything else as a point.
int16_t OptkakuOf(int slot) {
  // Class 1 lets PsetshsPlace accept a centre that lies outside the picture by a margin taken from
  // the mark's size. Class 2 needs the centre inside but skips the level test of tilted views.
  if (slot == 68 || slot == 69) return 1;
  if (slot == 72 || slot == 73) return 2;
  return 0;
}

// Nations are ranked by their level.
uint8_t NationSlot(uint8_t plevel) {
  // A lower level gives a higher slot, from 52 for level 1 down to 49 for levels 5 to 9; level 0
  // and levels above 9 give slot 0.
  if (plevel == 1) return 52;
  if (plevel == 2 || plevel == 3) return 51;
  if (plevel == 4) return 50;
  if (plevel >= 5 && plevel <= 9) return 49;
  return 0;
}

// How a point item of a kind is drawn (see ShsMarkStyle).
enum class Mark { Image, Name, Lake, Area, Dot, Circle, ScaledSquare, Mountain, Nation };
Mark MarkOf(uint8_t k) {
  if (k == 120) return Mark::Mountain;
  if (k == 52) return Mark::Nation;
  if (k == 169) return Mark::Area;
  if (k == 101 || k == 102) return Mark::Lake;
  if (k == 168) return Mark::Dot;
  if (k >= 160 && k <= 163) return Mark::Circle;
  if (k >= 164 && k <= 167) return Mark::ScaledSquare;
  switch (k) {
    case 21: case 22: case 23: case 29: case 51: case 60: case 104: case 105:
      return Mark::Name;
    default:
      return Mark::Image;
  }
}

// Kinds whose mark shows only while their palette part is shown.
bool NeedsShownPart(uint8_t k) {
  return (k >= 24 && k <= 28) || (k >= 56 && k <= 59) || k == 103 || k == 110 || k == 111 ||
         (k >= 130 && k <= 159) || MarkOf(k) == Mark::Name;
}

// A negative size is in tenths: 25 stays 25, while -25 becomes 2.5.
double FigureSize(float vsize) { return vsize >= 0 ? vsize : -vsize / 10.0; }

}  // namespace

bool CMapShsNames::FullNameWanted() const { return bai_ < 25 && mirror_.Zarja() == 0; }

void CMapShsNames::Grow(int32_t c) {
  // The table grows by blocks of 100 records within a pass.
  if (c % 100 != 0 && c <= mk_.PsnMax()) return;
  // Callers run this before selecting record c. At c = 100 the table is extended to 200, and at c
  // = 250 with only 240 available to 300; a table that is already larger is kept.
  const int32_t want = c - c % 100 + 100;
  if (mk_.PsnMax() < want) mk_.RedimPsn(want);
}

int32_t CMapShsNames::Shifted(int32_t x) const {
  if (wrapShift_ == 0) return x;
  // The sum is taken in 64 bits so that it cannot overflow. With a shift of +1, x = -1,790,000
  // becomes 1,810,000, just past the date line, while x = 100,000 gives 3,700,000 and is brought
  // back to 100,000.
  int64_t v = int64_t(x) + int64_t(wrapShift_) * kTurn;
  while (std::llabs(v) > kTurn) v -= int64_t(runtime::Sgn(wrapShift_)) * kTurn;
  return int32_t(v);
}

// ---- building the records ----------------------------------------------------------------

int32_t CMapShsNames::Psetshskaku() {
  // c is the next free record and is shared by the point and line steps, so records stand in the
  // order of the chosen items. The result is the last index used, -1 when nothing was written.
  const Items& it = chosenItems_;
  const int32_t n = int32_t(it.no.size());
  const bool fullname = FullNameWanted();
  int32_t c = 0;
  Record r;
  uint8_t previous = 0;
  int16_t alfa = 0;
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t k = std::size_t(i);
    const uint8_t kind = it.kub[k];
    if (kind == 0) continue;
    const int16_t part = Mpshu(kind);
    if (kind != previous) {
      previous = kind;
      Step(kBuild, [&] { alfa = mk_.Pal().Get_Alfa(part); });
    }
    // Other kinds do not touch r.col, so a point record after one of these carries the colour set
    // last.
    if (kind >= 160 && kind <= 169) r.col = it.code[k];
    r.level = it.plv[k];
    r.slot = 0;
    if (kind == 1) continue;  // deleted
    if (IsLine(kind)) {
      Step(kRun, [&] { z_Psetshskaku_subl(c, r, part, it.x[k], it.y[k], kind, it.code[k]); });
      continue;
    }
    // This stays false when the mark step throws, which is how a failing item gets skipped.
    bool passes = false;
    Step(kBuild, [&] { passes = ShsMarkStyle(r, kind, it.vsize[k], it.plv[k], part); });
    if (!passes) continue;
    Step(kBuild, [&] {
      r.name = ShsLabelText(alfa, it.no[k], fullname, kind, it.code[k]);
      PsetshskakuPoint(c, r, it.x[k], it.y[k]);
    });
  }
  return c - 1;
}

bool CMapShsNames::ShsMarkStyle(Record& r, uint8_t kind, float vsize, uint8_t plevel, int16_t part) {
  const geo::Cpal& pal = mk_.Pal();
  auto shown = [&] { return pal.Get_Sel(part) != 0; };
  bool passes = true;
  r.slot = uint8_t(kinds_.KubtoKaku(kind));
  switch (MarkOf(kind)) {
    case Mark::Mountain:
      if (yama3dSel_) {
        r.style = 3;
        // The size is in tenths. With vsize 40 and a picture factor of 0.5, offxd is 2 and the
        // next test compares 20 with the view's level, so a large mountain passes whatever its own
        // level is.
        r.offxd = vsize / 10.0 * mirror_.picbaiptwx();
        passes = 5 * r.offxd * r.offxd > shsLevel_ || plevel <= shsLevelMax_;
      } else {
        r.style = 0;
        r.offxd = pal.Get_img(part);
        passes = shown();
      }
      break;
    case Mark::Area:
      r.style = 7;
      break;
    case Mark::Lake:
      r.style = 4;
      // The root makes the drawn area, not the width, follow the size: vsize 200 gives 100 times
      // the picture factor.
      r.offxd = std::sqrt(double(vsize)) * std::sqrt(50.0) * mirror_.picbaiptwx();
      break;
    case Mark::Nation:
      r.slot = NationSlot(plevel);
      r.style = 1;
      passes = shown();
      break;
    case Mark::Name:
      r.style = 1;
      passes = shown();
      break;
    case Mark::Dot:
      r.style = 8;
      r.kaku2 = kind;
      break;
    case Mark::Circle:
      r.style = 6;
      r.offxd = FigureSize(vsize);
      r.kaku2 = kind;
      break;
    case Mark::ScaledSquare:
      r.style = 6;
      // The square shrinks as the scale number grows: size 10 is drawn as 20 at a scale of 170 and
      // as 5 at 680.
      r.offxd = FigureSize(vsize) * 340 / double(mirror_.bai());
      r.kaku2 = kind;
      break;
    case Mark::Image:
      r.style = 0;
      r.offxd = pal.Get_img(part);
      passes = !NeedsShownPart(kind) || shown();
      break;
  }
  if (passes) mk_.Set_pshskubs(r.slot, part);
  return passes;
}

ustring CMapShsNames::ShsLabelText(int16_t alfa, int32_t item, bool fullname, uint8_t kind,
                                   int32_t code) {
  // The item must be selected first, because sd_Name and sd_Yomi read whichever item was set last.
  shs_.setsd_Sno(item);
  ustring s;
  switch (alfa) {
    case 0: {
      s = runtime::Trim(shs_.sd_Name());
      // Prefectures and municipalities drop their suffix (県, 市, 町, 村)
      // until the map is detailed enough for the whole name.
      const bool shorten = (kind == 21 && code != 1000) ||
                           (kind >= 24 && kind <= 26 && s.size() > 1);
      // Only the last character goes, so 青森県 of kind 21 becomes 青森 unless its code is 1000. For
      // kinds 24 to 26 a one-character name is left whole.
      if (shorten && !fullname && !s.empty()) s.pop_back();
      break;
    }
    case 1:
      s = geo::WinHtml::YomiToRomaji(shs_.sd_Yomi());
      break;
    case 2:
      s = runtime::Trim(shs_.sd_Yomi());
      break;
    default:
      break;
  }
  if (s == u"*") s.clear();  // a mark without a name
  return s;
}

void CMapShsNames::PsetshskakuPoint(int32_t& c, const Record& r, int32_t x, int32_t y) {
  // Room comes first, then setPsp selects the record that the setters below write to. c rises only
  // at the end, so a step that throws halfway leaves the record to be overwritten by the next
  // item.
  Grow(c);
  mk_.Set_pshskub(r.slot);
  mk_.setPsp(c);
  mk_.setPs_Col(r.col);
  mk_.setPs_ItemHyojiStyle(r.style);
  mk_.setPs_Kaku(r.slot);
  mk_.setPs_Kaku2(r.kaku2);
  mk_.setPs_Offxd(r.offxd);
  mk_.setPs_Optkaku(OptkakuOf(r.slot));
  mk_.setPs_Pbai(1);
  mk_.setPs_Plevel(r.level);
  mk_.setPs_Sname(r.name);
  mk_.setPsnopX(Shifted(x));
  mk_.setPsnopY(y);
  ++c;
}

void CMapShsNames::z_Psetshskaku_subl(int32_t& c, Record& r, int16_t part, int32_t first,
                                      int32_t last, uint8_t kind, int32_t code) {
  if (last < first) return;
  shs_.SHS_GetLineXY(first, last, lineX_, lineY_);
  const int32_t n = last - first + 1;
  if (int32_t(lineX_.size()) < n || int32_t(lineY_.size()) < n)
    throw runtime::Error(runtime::ErrSubscript);
  // A line without a point in the shown part of the map leaves no record behind, since nothing has
  // been written yet.
  if (!map_.InmapAny(n, lineX_, lineY_, wrapShift_)) return;
  r.style = kind == 212 ? 7 : 2;
  r.slot = uint8_t(kinds_.KubtoKaku(kind));
  mk_.Set_pshskubs(r.slot, part);
  const bool w123 = mirror_.Get_w123mode();
  // Starting at 0 makes a first point with non-zero x count as a crossing. Round the globe, the
  // points x = -5 and x = 10 therefore give four records: break, -5, break, 10.
  int previousSign = 0;
  auto write = [&](int32_t x, int32_t y) {
    Grow(c);
    mk_.Set_pshskub(r.slot);
    mk_.setPsp(c);
    mk_.setPs_ItemHyojiStyle(r.style);
    mk_.setPs_Kaku(r.slot);
    mk_.setPs_Offxd(kPoint);
    mk_.setPs_Plevel(r.level);
    mk_.setPsnopX(x);
    mk_.setPsnopY(y);
  };
  auto penUp = [&] {
    mk_.setPs_Offxd(kBreak);
    mk_.setPsnopX(0);
    mk_.setPsnopY(0);
  };
  const int32_t start = c;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t x = lineX_[std::size_t(t)], y = lineY_[std::size_t(t)];
    write(x, y);
    // The colour goes on the run's first record only. It is set before the break test, because
    // that test may turn this record into a pen-up and move c on.
    if (LineKeepsColour(kind) && c == start) mk_.setPs_Col(code);
    // Round the globe, a line is broken where it crosses the zero or the
    // 180th meridian, so that no stroke spans the whole map.
    const int sign = runtime::Sgn(x);
    if (w123 && sign != previousSign) {
      penUp();
      ++c;
      write(x, y);
    }
    previousSign = sign;
    if (x == 0 && y == 0) {
      penUp();
    } else if (wrapShift_ != 0) {
      mk_.setPsnopX(Shifted(x));
    }
    ++c;
  }
  // n is at least 1 here, so c - 1 belongs to this run. PsetshsPlace relies on this mark to tell
  // where one run ends and the next item begins.
  mk_.setPsp(c - 1);
  mk_.setPs_Offxd(kLineEnd);
}

// ---- placement ---------------------------------------------------------------------------

int32_t CMapShsNames::PsetshsPlace(int32_t last, int16_t level, bool tilted, float mpmpicbai,
                                   int16_t pp) {
  mirror_.setMode(-3);
  const int32_t psmx = mirror_.psmx(), psmy = mirror_.psmy();
  const double psype = mirror_.Psype();
  int32_t limitX = kPictureLimit, limitY = kPictureLimit;
  if (pp == 1) {
    platform::Surface& pr = printer_ ? *printer_ : platform::Printer::Default();
    limitX = int32_t(pr.ScaleWidth()) / 2;
    limitY = int32_t(pr.ScaleHeight()) / 2;
  }
  // k counts the records kept and cannot overtake i, so the table is compacted in place and no
  // unread record is overwritten.
  int32_t k = 0;
  auto place = [&](int32_t i, int32_t x, int32_t y) {
    mk_.PsCopy(k, i);
    mk_.setPsp(k);
    mk_.setPsnopX(x);
    mk_.setPsnopY(y);
    ++k;
  };
  int32_t i = 0;
  while (i <= last) {
    const PsItem& rec = mk_.Item(i);
    if (rec.Offxd > kPoint) {
      const PsPoint at = mk_.Position(i);
      int32_t x = at.x, y = at.y;
      const float p = mirror_.LHTtopicXY_LpsubM(x, y, 0);
      mk_.setPsp(i);
      mk_.setPs_Pbai(p);
      bool keep = false;
      switch (rec.Optkaku) {
        case 1: {  // mountains reach in by their size
          // With p = 1 and a size of 10 the margin is 30 across, so on a picture 800 wide (psmx
          // 400) a centre at x = 429 is still kept.
          const double m = double(p) * rec.Offxd;
          keep = std::abs(x) < psmx + runtime::CLng(3 * m) &&
                 std::abs(y) < psmy + runtime::CLng(psype * m);
          break;
        }
        case 2:
          keep = std::abs(x) < psmx && std::abs(y) < psmy;
          break;
        default:
          // For the tilt test below, take level 10, Plevel 12 and mpmpicbai 0: at p = 2 the need
          // is 12 and the name is dropped, at p = 8 it is 6 and the name stays.
          keep = std::abs(x) < psmx && std::abs(y) < psmy;
          // On a tilted view nearer points need a lower view level.
          if (keep && tilted && level < rec.Plevel / std::sqrt(double(p) / 2) - mpmpicbai) keep = false;
          break;
      }
      if (keep) place(i, x + psmx, y + psmy);
      ++i;
      continue;
    }
    // A line run: taken point by point once it comes near enough.
    bool visible = false;
    for (; i <= last; ++i) {
      // The end mark is read before anything is placed, because the record may be rewritten as a
      // break further down.
      const bool end = mk_.Item(i).Offxd == kLineEnd;
      const PsPoint at = mk_.Position(i);
      int32_t x = at.x, y = at.y;
      const float p = mirror_.LHTtopicXY_LpsubM(x, y, visible ? -1 : 0);
      mk_.setPsp(i);
      mk_.setPs_Pbai(p);
      if (p < 0) {
        // Behind the eye: the stroke stops here.
        visible = true;
        place(i, 0, 0);
        // place has already moved k on, so k - 1 is the copy just made.
        mk_.setPsp(k - 1);
        mk_.setPs_Offxd(kBreak);
      } else if (p >= kNearEnough || visible) {
        visible = true;
        place(i, std::clamp(x, -limitX, limitX) + psmx, std::clamp(y, -limitY, limitY) + psmy);
      }
      if (end) {
        ++i;
        break;
      }
    }
  }
  return k - 1;
}

}  // namespace composite

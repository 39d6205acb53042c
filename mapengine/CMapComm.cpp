#include "mapengine/CMapComm.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

#include "geo/CLhtPic.h"
#include "geo/CLhtPicClip.h"
#include "geo/CPolyPrn.h"
#include "geo/WinPicPr.h"
#include "geo/WinTime.h"
#include "hostapi/Codes.h"
#include "mapengine/MapEdgeCut.h"
#include "platform/Application.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

constexpr double kTwipsPerMm = 56.7;

// Errors a picture box raises for a missing control-array element, an
// object already loaded and an invalid property value: passed over where a
// drawing is being prepared.
bool PassedOver(int number) { return number == 340 || number == 360 || number == 380; }

int32_t Held(int32_t v, int32_t limit) { return v > limit ? limit : v < -limit ? -limit : v; }

// The length of the longest head of line (whole characters: a surrogate
// pair stays together) that is narrower on the printer than room, and at
// least one character, so that a character wider than the room is printed
// on a row of its own instead of never fitting. Widths grow with the
// length, so halving the range finds the same head as cutting one
// character at a time, in a few measures of the line instead of one per
// character.
size_t FittingHead(std::u16string_view line, double room, const platform::Surface& pr) {
  if (line.empty() || pr.TextWidth(line) < room) return line.size();
  std::vector<size_t> ends;  // where each character ends
  for (size_t i = 0; i < line.size(); ++i) {
    if ((line[i] & 0xFC00) == 0xD800 && i + 1 < line.size() && (line[i + 1] & 0xFC00) == 0xDC00) ++i;
    ends.push_back(i + 1);
  }
  // ends[hi] never fits; ends[lo] fits, or is the one character kept.
  size_t lo = 0, hi = ends.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (pr.TextWidth(line.substr(0, ends[mid])) < room)
      lo = mid;
    else
      hi = mid;
  }
  return ends[lo];
}

// A line point whose factor is below this lies behind the eye or hidden,
// and a line does not start there.
constexpr double kLineFactor = 0.2;

}  // namespace

// The palette values the colour rules read; a failing accessor is reported
// under the routine that asked and reads as 0.
class CMapComm::PaletteReader : public MapColors::Palette {
 public:
  explicit PaletteReader(CMapComm& owner) : owner_(owner) {}
  int32_t Col(int k) override { return Read(k, u"Maphyojisubcolor").col; }
  bool Sel(int k) override { return Read(k, u"Maphyojisubcolor").sel != 0; }
  int16_t Img(int k) override { return Read(k, u"Maphyojisubcolor").img; }
  int32_t TuneCol(int k) override { return Read(k, u"z_Color_tune").col; }

 private:
  const geo::PalPart& Read(int k, const char16_t* routine) {
    static const geo::PalPart kNone;
    try {
      return owner_.mpalX_->Part(static_cast<int16_t>(k));
    } catch (const runtime::Error& e) {
      owner_.Report(e.number, routine);
      return kNone;
    }
  }
  CMapComm& owner_;
};

CMapComm::CMapComm(Events* events) : events_(events), mpalX_(std::make_unique<geo::Cpal>()) {
  mpalX_->setEvents(events_);
}

void CMapComm::setEvents(Events* events) {
  events_ = events;
  mpalX_->setEvents(events);
}

CMapComm::~CMapComm() {
  if (mpalX_) mpalX_->setEvents(nullptr);
}

void CMapComm::Report(int number, const char16_t* routine) {
  if (events_) events_->Command(hostapi::kEvError, number, routine);
}

platform::Printer& CMapComm::printer() {
  return printer_ ? *printer_ : platform::Printer::Default();
}

void CMapComm::Set_Magin(int16_t uu, int16_t ll) {
  topMargin_ = uu;
  leftMargin_ = ll;
}

void CMapComm::PalSet(runtime::ustring_view ppath, runtime::ustring_view pfname) {
  geo::Cpal& p = *mpalX_;
  p.setKakucho(u"pal");
  p.setPalShu(kPalShu);
  p.setPalpath(ppath);
  p.setMappstr(kMappstr);
  p.setMappkub(kMappkub);
  p.setMax(kParts);
  if (!pfname.empty()) p.setPalfname(pfname);
  p.Load_Pal(0);
}

// ---- Pens ------------------------------------------------------------------

void CMapComm::MapColor(int32_t Line_st) { Maphyojisubcolor(Line_st); }

int32_t CMapComm::z_Color_tune(int32_t c) {
  PaletteReader pal(*this);
  return MapColors::Tune(c, cTune_, pal);
}

void CMapComm::Maphyojisubcolor(int32_t code) {
  if (code == lastStyle_) return;
  lastStyle_ = code;
  PaletteReader pal(*this);
  MapColors::Choose(code, cTune_, pal, pen_);
  if (code != -1 && code != 24 && code != 999) return;
  if (!mappic_) return;
  try {
    mappic_->setFillStyle(platform::vbFSSolid);
    if (code == 24) {
      mpalX_->setPno(24);
      mappic_->setFontName(mpalX_->FontName());
      mappic_->setFontSize(mpalX_->FontSize());
      mappic_->setFontBold(false);
    }
  } catch (const runtime::Error& e) {
    Report(e.number, u"Maphyojisubcolor");
  }
  ColSet();
}

void CMapComm::ColReset() {
  if (!mappic_) return;
  applied_ = {mappic_->ForeColor(), mappic_->FillColor(), mappic_->DrawWidth(),
              mappic_->DrawStyle()};
}

void CMapComm::ColSet() {
  // A width below one (a width step of 0 read as -1, or nothing chosen
  // yet) draws with the thinnest pen, and the record says so.
  if (pen_.width < 1) pen_.width = 1;
  if (!mappic_) return;
  platform::Surface& s = *mappic_;
  if (pen_.fore != applied_.fore) {
    s.setForeColor(pen_.fore);
    applied_.fore = pen_.fore;
  }
  if (pen_.fill != applied_.fill) {
    s.setFillColor(pen_.fill);
    applied_.fill = pen_.fill;
  }
  if (pen_.width != applied_.width) {
    s.setDrawWidth(pen_.width);
    applied_.width = pen_.width;
  }
  if (pen_.style != applied_.style) {
    s.setDrawStyle(pen_.style);
    applied_.style = pen_.style;
  }
}

// ---- Conversion ------------------------------------------------------------

void CMapComm::Room(int32_t n) {
  const size_t need = static_cast<size_t>(std::max(n, 0)) + 2;  // 0..n and a closing copy
  if (pts_.size() < need) {
    pts_.resize(need);
    edge_.resize(need);
    run_.resize(need);
  }
}

namespace {
// Positions projected at a time: enough to keep the per-run work small,
// few enough that a conversion ending at a hidden position wastes little.
constexpr int32_t kRun = 128;
}  // namespace

int32_t CMapComm::z_LHTtoPICXY_Map(const int32_t* ppx, const int32_t* ppy, int16_t mode, int32_t n,
                                   const uint8_t* closing, bool edgeFlags, bool stopAtHidden) {
  int32_t out = 0;
  anyEdge_ = false;
  sawHidden_ = false;
  cutShort_ = false;
  quadrants_ = 0;
  Room(n);
  if (mode != kConvArea && mode != kConvLine) return -1;
  try {
    geo::CLhtPic& lpx = *lpx_;
    centreX_ = lpx.psmx();
    centreY_ = lpx.psmy();
    if (picprn_ == 1) {
      platform::Printer& pr = printer();
      // Half the page either side of the centre, and never less than the
      // map's own half size: a map wider than the page is centred beyond
      // half of it, and a point on its near part (on the paper) must stay
      // where it lies, not be pushed onto a line through the map.
      clampX_ = std::max(runtime::CLng(pr.ScaleWidth()) / 2, std::abs(centreX_));
      clampY_ = std::max(runtime::CLng(pr.ScaleHeight()) / 2, std::abs(centreY_));
    } else {
      clampX_ = clampY_ = kPictureClamp;
    }
    // Kept in locals through the loop: the points and flags written would
    // otherwise make every one of them be read again.
    const int32_t cx = centreX_, cy = centreY_, lx = clampX_, ly = clampY_;
    platform::PointL* p = pts_.data();
    uint8_t* edge = edge_.data();
    int32_t quadrants = 0;
    bool anyEdge = false, sawHidden = false, cutShort = false;
    if (projected_.size() < static_cast<size_t>(kRun)) projected_.resize(kRun);
    geo::CLhtPic::Projected* r = projected_.data();
    // The edge flag a position brings from the caller's flags.
    auto flagOf = [&](int32_t k) -> uint8_t {
      if (edgeFlags) return closing[k];
      return closing && closing[k] ? kEdgeClosing : 0;
    };
    // Line mode keeps every point from the first whose factor is high
    // enough; the ones before it go singly, as the engine's last argument
    // changes there.
    bool keep = mode == kConvArea;
    int32_t i = 0;
    while (i <= n && !cutShort) {
      const int32_t want = keep ? std::min(kRun, n + 1 - i) : 1;
      const int32_t count = lpx.ProjectRun(ppx + i, ppy + i, want, mode,
                                           keep && mode == kConvLine ? -1 : 0, r, stopAtHidden);
      if (keep) {
        // Every point is kept as it is unless a hidden position is among
        // them: then the loop below goes over them again, one by one.
        platform::PointL* to = p + out;
        int32_t bits = 0;
        for (int32_t j = 0; j < count; ++j) {
          to[j].x = Held(r[j].x, lx) + cx;
          to[j].y = Held(r[j].y, ly) + cy;
          bits |= r[j].quadrant;
        }
        if (bits == 0) {
          uint8_t* flagsTo = edge + out;
          if (!closing) {
            std::fill(flagsTo, flagsTo + count, uint8_t{0});
          } else {
            const uint8_t* from = closing + i;
            uint8_t any = 0;
            if (edgeFlags) {
              for (int32_t j = 0; j < count; ++j) any |= flagsTo[j] = from[j];
            } else {
              for (int32_t j = 0; j < count; ++j) any |= flagsTo[j] = from[j] != 0 ? kEdgeClosing : 0;
            }
            anyEdge |= any != 0;
          }
          out += count;
          i += count;
          continue;
        }
      }
      for (int32_t j = 0; j < count; ++j, ++i) {
        // A hidden globe point leaves its quadrant bit, and lies on the rim
        // unless the view gives it a factor too small to be drawn (the
        // bird's-eye view).
        uint8_t flags = flagOf(i);
        quadrants |= r[j].quadrant;
        if (r[j].quadrant != 0) {
          flags |= static_cast<double>(r[j].factor) >= kLineFactor ? kEdgeRim : kEdgeAway;
          sawHidden = true;
          if (stopAtHidden && ClipReady()) {
            cutShort = true;
            break;
          }
        }
        if (!keep) {
          if (!(static_cast<double>(r[j].factor) >= kLineFactor)) continue;
          keep = true;
        }
        p[out].x = Held(r[j].x, lx) + cx;
        p[out].y = Held(r[j].y, ly) + cy;
        edge[out] = flags;
        anyEdge |= flags != 0;
        ++out;
      }
    }
    quadrants_ = quadrants;
    anyEdge_ = anyEdge;
    sawHidden_ = sawHidden;
    cutShort_ = cutShort;
  } catch (const runtime::Error& e) {
    convFailed_ = true;
    if (e.number != runtime::ErrOverflow) Report(e.number, u"z_LHTtoPICXY_Map");
  }
  return out - 1;
}

bool CMapComm::ClipReady() {
  if (!clip_) clip_ = std::make_unique<geo::CLhtPicClip>();
  return clip_->Prepare(*lpx_);
}

int32_t CMapComm::ClipOnSphere(const int32_t* ppx, const int32_t* ppy, int32_t n, bool closed,
                               const uint8_t* closing, int16_t mode) {
  if (!ClipReady() || !clip_->Clip(*lpx_, ppx, ppy, closing, n, closed)) return -2;
  const geo::CLhtPicClip& clip = *clip_;
  const int32_t last = clip.Count() - 1;
  if (last < 0) return -1;
  return z_LHTtoPICXY_Map(clip.X().data(), clip.Y().data(), mode, last, clip.Flags().data(), true);
}

int32_t CMapComm::CutAtEdge(const int32_t* ppx, const int32_t* ppy, int32_t n, bool closed,
                            const uint8_t* closing, int16_t mode) {
  if (!edgeCut_) edgeCut_ = std::make_unique<MapEdgeCut>();
  if (!edgeCut_->Prepare(*lpx_) || !edgeCut_->Cut(ppx, ppy, closing, n, closed)) return -2;
  const MapEdgeCut& cut = *edgeCut_;
  const int32_t last = cut.Count() - 1;
  if (last < 0) return -1;
  return z_LHTtoPICXY_Map(cut.X().data(), cut.Y().data(), mode, last, cut.Flags().data(), true);
}

// ---- Conversions held while one view is drawn -----------------------------------

namespace {
// Items of fewer points are converted again: holding them costs about as
// much as converting them.
constexpr int32_t kHeldFrom = 8;
}  // namespace

struct CMapComm::Conversions {
  struct Entry {
    uint64_t hash;
    int32_t n, m;
    int16_t mode;
    bool closed, alwaysClip, hasClosing, clipped, anyEdge, sawHidden, cutShort;
    int32_t quadrants;
    size_t in, out;  // offsets into the pools below
  };
  std::vector<Entry> entries;
  std::unordered_multimap<uint64_t, uint32_t> byHash;
  std::vector<int32_t> inX, inY;
  std::vector<uint8_t> inClosing;
  std::vector<platform::PointL> outPts;
  std::vector<uint8_t> outEdge;
  bool on = false;
  const geo::CLhtPic* lpx = nullptr;
  int16_t picprn = 0;

  void Clear() {
    entries.clear();
    byHash.clear();
    inX.clear();
    inY.clear();
    inClosing.clear();
    outPts.clear();
    outEdge.clear();
  }
  // A few points of the item and its form; equal items always hash alike,
  // and a hit is compared in full.
  static uint64_t Hash(const int32_t* x, const int32_t* y, int32_t n, int16_t mode, bool closed,
                       bool alwaysClip, bool hasClosing) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(static_cast<uint32_t>(n)) << 8) ^
                 (static_cast<uint64_t>(static_cast<uint16_t>(mode)) << 40) ^ (closed ? 1u : 0u) ^
                 (alwaysClip ? 2u : 0u) ^ (hasClosing ? 4u : 0u);
    const int32_t step = std::max<int32_t>(1, n / 16);
    for (int32_t i = 0; i <= n; i += step) {
      h = (h ^ static_cast<uint32_t>(x[i])) * 0x100000001B3ull;
      h = (h ^ static_cast<uint32_t>(y[i])) * 0x100000001B3ull;
    }
    h = (h ^ static_cast<uint32_t>(x[n])) * 0x100000001B3ull;
    return (h ^ static_cast<uint32_t>(y[n])) * 0x100000001B3ull;
  }
  bool Same(const Entry& e, const int32_t* x, const int32_t* y, const uint8_t* closing, int32_t n,
            int16_t mode, bool closed, bool alwaysClip) const {
    const size_t count = static_cast<size_t>(n) + 1;
    return e.n == n && e.mode == mode && e.closed == closed && e.alwaysClip == alwaysClip &&
           e.hasClosing == (closing != nullptr) &&
           std::equal(x, x + count, inX.begin() + static_cast<std::ptrdiff_t>(e.in)) &&
           std::equal(y, y + count, inY.begin() + static_cast<std::ptrdiff_t>(e.in)) &&
           (!closing || std::equal(closing, closing + count, inClosing.begin() + static_cast<std::ptrdiff_t>(e.in)));
  }
};

void CMapComm::HoldConversions(bool on) {
  // The pools keep their room from one view to the next.
  if (!held_) held_ = std::make_unique<Conversions>();
  held_->Clear();
  held_->on = on;
  held_->lpx = lpx_;
  held_->picprn = picprn_;
}

int32_t CMapComm::ConvertItem(const int32_t* ppx, const int32_t* ppy, int32_t n, int16_t mode,
                              const uint8_t* closing, bool closed, bool alwaysClip, bool& clipped) {
  Conversions* held = held_.get();
  if (!held || !held->on || n < kHeldFrom || held->lpx != lpx_ || held->picprn != picprn_)
    return ConvertItemWhole(ppx, ppy, n, mode, closing, closed, alwaysClip, clipped);
  const uint64_t h = Conversions::Hash(ppx, ppy, n, mode, closed, alwaysClip, closing != nullptr);
  const auto [from, to] = held->byHash.equal_range(h);
  for (auto it = from; it != to; ++it) {
    const Conversions::Entry& e = held->entries[it->second];
    if (!held->Same(e, ppx, ppy, closing, n, mode, closed, alwaysClip)) continue;
    // As the conversion left them: the points and edge flags kept, the
    // flags, and room for the callers' working copies.
    Room(std::max(n, e.m));
    const size_t kept = e.m >= 0 ? static_cast<size_t>(e.m) + 1 : 0;
    std::copy_n(held->outPts.begin() + static_cast<std::ptrdiff_t>(e.out), kept, pts_.begin());
    std::copy_n(held->outEdge.begin() + static_cast<std::ptrdiff_t>(e.out), kept, edge_.begin());
    clipped = e.clipped;
    anyEdge_ = e.anyEdge;
    sawHidden_ = e.sawHidden;
    cutShort_ = e.cutShort;
    quadrants_ = e.quadrants;
    return e.m;
  }
  convFailed_ = false;
  const int32_t m = ConvertItemWhole(ppx, ppy, n, mode, closing, closed, alwaysClip, clipped);
  if (convFailed_) return m;  // its error is reported each time
  const size_t count = static_cast<size_t>(n) + 1;
  const size_t kept = m >= 0 ? static_cast<size_t>(m) + 1 : 0;
  Conversions::Entry e{h, n, m, mode, closed, alwaysClip, closing != nullptr, clipped, anyEdge_,
                       sawHidden_, cutShort_, quadrants_, held->inX.size(), held->outPts.size()};
  held->inX.insert(held->inX.end(), ppx, ppx + count);
  held->inY.insert(held->inY.end(), ppy, ppy + count);
  if (closing) {
    held->inClosing.resize(e.in);
    held->inClosing.insert(held->inClosing.end(), closing, closing + count);
  }
  held->outPts.insert(held->outPts.end(), pts_.begin(), pts_.begin() + static_cast<std::ptrdiff_t>(kept));
  held->outEdge.insert(held->outEdge.end(), edge_.begin(), edge_.begin() + static_cast<std::ptrdiff_t>(kept));
  held->byHash.emplace(h, static_cast<uint32_t>(held->entries.size()));
  held->entries.push_back(e);
  return m;
}

int32_t CMapComm::ConvertItemWhole(const int32_t* ppx, const int32_t* ppy, int32_t n, int16_t mode,
                                   const uint8_t* closing, bool closed, bool alwaysClip, bool& clipped) {
  const int16_t clipMode = closed ? kConvArea : kConvLine;
  clipped = true;
  // The maps with an edge meridian are cut there; they are no globes, so
  // nothing below clips them.
  if (const int32_t c = CutAtEdge(ppx, ppy, n, closed, closing, clipMode); c != -2) return c;
  if (alwaysClip) {
    const int32_t c = ClipOnSphere(ppx, ppy, n, closed, closing, clipMode);
    if (c != -2) return c;
  }
  clipped = false;
  // Once a hidden position is met, the clipped item replaces what this
  // conversion would make: it ends there, and runs again in full only
  // when the clip declines after all.
  const int32_t m = z_LHTtoPICXY_Map(ppx, ppy, mode, n, closing, false, !alwaysClip);
  if (!sawHidden_ || alwaysClip) return m;
  const bool cut = cutShort_;
  const int32_t c = ClipOnSphere(ppx, ppy, n, closed, closing, clipMode);
  if (c != -2) {
    clipped = true;
    return c;
  }
  if (!cut) return m;
  return z_LHTtoPICXY_Map(ppx, ppy, mode, n, closing);
}

int32_t CMapComm::LHTtoPICXY_Map(const int32_t* ppx, const int32_t* ppy, int16_t lpm_in,
                                 int32_t ysosu) {
  if (ysosu < 0 || !lpx_) return -1;
  return z_LHTtoPICXY_Map(ppx, ppy, lpm_in, ysosu);
}

// ---- Drawing ---------------------------------------------------------------

void CMapComm::DrawPolyline(const platform::PointL* p, int32_t n) {
  if (n <= 0 || !mappic_) return;
  if (picprn_ == 0) {
    mappic_->Polyline(p, static_cast<int>(n + 1));
  } else if (picprn_ == 1) {
    PrintPolyline(p, n + 1, false);
  }
}

void CMapComm::DrawPolygon(int32_t count) {
  if (count <= 0 || !mappic_) return;
  if (picprn_ == 0) {
    mappic_->Polygon(pts_.data(), static_cast<int>(count));
  } else if (picprn_ == 1) {
    PrintPolyline(pts_.data(), count, true);
  }
}

bool CMapComm::Stroked(int32_t a, int32_t b) const {
  const uint8_t ea = edge_[static_cast<size_t>(a)], eb = edge_[static_cast<size_t>(b)];
  if ((ea | eb) & kEdgeAway) return false;
  return ea == 0 || eb == 0;
}

bool CMapComm::FillEdged(int32_t a, int32_t b) const {
  return !(edge_[static_cast<size_t>(a)] & edge_[static_cast<size_t>(b)] & kEdgeClosing);
}

void CMapComm::DrawStrokes(int32_t n, bool closed) {
  // A thin solid pen leaves out a polyline's last point. An outline that
  // breaks at a tile's side would then miss the pixel where it meets the
  // neighbouring tile's outline, which the neighbour's fill covers, so the
  // last point is set too (a wide pen covers it by itself).
  const bool thin = picprn_ == 0 && applied_.width <= 1 && applied_.style == 0;
  DrawSegments(n, closed, [this](int32_t a, int32_t b) { return Stroked(a, b); },
               thin ? std::optional(applied_.fore) : std::nullopt);
}

template <class Keep>
void CMapComm::DrawSegments(int32_t n, bool closed, Keep kept, std::optional<int32_t> lastPixel) {
  const int32_t count = n + 1;
  const int32_t segments = closed ? count : n;
  if (segments <= 0) return;
  auto next = [count](int32_t a) { return a + 1 == count ? 0 : a + 1; };
  // A closed outline starts after a gap, so that a piece running over
  // point 0 is drawn as one.
  int32_t start = 0;
  if (closed) {
    int32_t s = 0;
    while (s < count && kept(s, next(s))) ++s;
    if (s < count) start = next(s);
  }
  const platform::PointL* p = pts_.data();
  platform::PointL* run = run_.data();
  int32_t last = -1;  // the last index of the piece in run_
  auto flush = [&] {
    if (last >= 1) {
      const int32_t m = Compact(run, last);
      DrawPolyline(run, m);
      if (lastPixel && mappic_) mappic_->SetPixel(run[m].x, run[m].y, *lastPixel);
    }
    last = -1;
  };
  for (int32_t k = 0, a = start; k < segments; ++k) {
    const int32_t b = next(a);
    if (!kept(a, b)) {
      flush();
    } else {
      if (last < 0) run[++last] = p[a];
      run[++last] = p[b];
    }
    a = b;
  }
  flush();
}

void CMapComm::DrawEdgedArea(int32_t n, bool contour) {
  if (!mappic_) return;
  if (!contour && picprn_ == 0) {
    platform::PointL* run = run_.data();
    const int32_t m = CompactCopy(pts_.data(), run, n);
    platform::Surface& s = *mappic_;
    // The fill alone, then its one-pixel edge everywhere but along a
    // tile's side: there the neighbouring tile's fill meets this one pixel
    // for pixel, and an edge would lie over the neighbour's inside (a
    // lower relief class over a higher one). The pen goes back to what
    // ColSet wrote, so applied_ stays true.
    s.setDrawStyle(platform::vbInvisible);
    s.Polygon(run, static_cast<int>(m + 1));
    s.setForeColor(pen_.fill);
    s.setDrawWidth(1);
    s.setDrawStyle(0);
    DrawSegments(n, true, [this](int32_t a, int32_t b) { return FillEdged(a, b); }, pen_.fill);
    s.setForeColor(applied_.fore);
    s.setDrawWidth(applied_.width);
    s.setDrawStyle(applied_.style);
  }
  DrawStrokes(n, true);
}

void CMapComm::Hyoji_Poly(const int32_t* ppx, const int32_t* ppy, int32_t ppi, int16_t mode,
                          int32_t linest, bool mhyokoline, const uint8_t* closing) {
  try {
    Maphyojisub2_print(ppx, ppy, ppi, mode, mhyokoline, closing);
  } catch (const runtime::Error& e) {
    if (e.number != runtime::ErrPrinter) Report(e.number, u"Maphyojisub2_print");
  }
}

void CMapComm::Maphyojisub2_print(const int32_t* ppx, const int32_t* ppy, int32_t ppi,
                                  int16_t mode, bool mhyokoline, const uint8_t* closing) {
  if (mode != kModeLine && mode != kModeArea && mode != kModeAreaReversed) return;
  if (ppi < 2) return;
  if (!lpx_) throw runtime::Error(runtime::ErrObjectNotSet);
  bool clipped = false;
  if (mode == kModeLine) {
    ColSet();
    const int32_t n = ConvertItem(ppx, ppy, ppi - 1, kConvLine, closing, false, false, clipped);
    if (anyEdge_) {
      DrawStrokes(n, false);
    } else {
      DrawPolyline(pts_.data(), Compact(pts_.data(), n));
    }
    return;
  }
  // The azimuthal maps show all but a small cap round the antipode: a ring
  // wholly in view may still go round it, and is then drawn with a hole.
  // On the sphere the ring runs along the horizon behind the globe, so no
  // quadrant rule is needed for what is drawn.
  const int16_t zuho = lpx_->zuho();
  const bool aroundAntipode = (zuho == 1 || zuho == 2) && lpx_->fukaku() < 10;
  const int32_t n = ConvertItem(ppx, ppy, ppi - 1, kConvArea, closing, true, aroundAntipode, clipped);
  const int32_t siho = quadrants_;
  // An area that crossed the globe's horizon in two quadrants or more
  // would be closed along the wrong side of the rim.
  if (siho != 0 && siho != 1 && siho != 2 && siho != 4 && siho != 8) return;
  if (n < 3) return;
  ColSet();
  if (anyEdge_) {
    DrawEdgedArea(n, mhyokoline);
    return;
  }
  const int32_t m = Compact(pts_.data(), n);
  if (mhyokoline) {
    pts_[static_cast<size_t>(m) + 1] = pts_[0];
    DrawPolyline(pts_.data(), m + 1);
  } else {
    DrawPolygon(m + 1);
  }
}

int32_t CMapComm::Compact(platform::PointL* p, int32_t n) {
  // Detailed items seen from afar put many points on one pixel. A repeated
  // point adds a segment of no length, which draws nothing, so dropping it
  // leaves the picture as it is; a list that would shrink to one point is
  // kept at two, so that a wide pen still leaves its dot.
  if (n < 2) return n;
  // Without a branch on each point: several points to a pixel make it a
  // toss-up. Each point is written after the last one kept and counted
  // only when it differs from it.
  int32_t out = 0;
  int32_t lx = p[0].x, ly = p[0].y;  // the last point kept
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t x = p[i].x, y = p[i].y;
    const bool step = (x != lx) | (y != ly);
    p[out + 1] = {x, y};
    out += step;
    lx = x;
    ly = y;
  }
  if (out == 0) {
    p[1] = p[0];
    out = 1;
  }
  return out;
}

int32_t CMapComm::CompactCopy(const platform::PointL* p, platform::PointL* out, int32_t n) {
  // Compact of a copy, in one pass.
  if (n < 2) {
    std::copy(p, p + n + 1, out);
    return n;
  }
  int32_t m = 0;
  out[0] = p[0];
  int32_t lx = p[0].x, ly = p[0].y;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t x = p[i].x, y = p[i].y;
    const bool step = (x != lx) | (y != ly);
    out[m + 1] = {x, y};
    m += step;
    lx = x;
    ly = y;
  }
  if (m == 0) {
    out[1] = out[0];
    m = 1;
  }
  return m;
}

void CMapComm::Hyoji_Line(const int32_t* ppx, const int32_t* ppy, int16_t lpm_in, int32_t ysosu) {
  if (ysosu < 1 || !lpx_) return;
  // A line has no inside to close along the horizon: it ends where it goes
  // behind the globe and starts again where it comes back.
  bool clipped = false;
  const int32_t n = ConvertItem(ppx, ppy, ysosu, lpm_in, nullptr, false, false, clipped);
  if (clipped) {
    DrawStrokes(n, false);
    return;
  }
  if (lpm_in == kConvLine && anyEdge_) {
    DrawStrokes(n, false);
  } else {
    DrawPolyline(pts_.data(), n);
  }
}

void CMapComm::Hyoji_Str(int32_t ppx, int32_t ppy, runtime::ustring_view sstr) {
  if (!mappic_ || !lpx_) return;
  try {
    int32_t x = ppx, y = ppy;
    lpx_->LHTtoPICXY1(x, y);
    const platform::TextSize size = mappic_->GetTextExtentPoint(sstr);
    mappic_->TextOut(x - size.cx / 2, y - size.cy / 2, sstr);
  } catch (const runtime::Error& e) {
    Report(e.number, u"Hyoji_Str");
  }
}

void CMapComm::MapRefresh() {
  const bool due = geo::WinTime::TimePassed(1);
  if (due && mappic_ && !(lpx_ && lpx_->Zarja() != 0) && hyojiStyle_ == 0) mappic_->Refresh();
}

// ---- Start and finish of a drawing -----------------------------------------

bool CMapComm::Maphyoji_PicA(int16_t iHyojiStyle) {
  bool refused = false;
  // Each step runs on its own; printer error 482 stops the preparation.
  auto step = [&](auto&& f) {
    if (refused) return;
    runtime::ResumeNext(f, [&](const runtime::Error& e) {
      if (e.number == runtime::ErrPrinter) refused = true;
      else if (!PassedOver(e.number)) Report(e.number, u"maphyojipica");
    });
  };
  hyojiStyle_ = iHyojiStyle;
  if (picprn_ == 0) {
    step([&] {
      if (!mappic_) throw runtime::Error(runtime::ErrObjectNotSet);
      mappic_->setAutoRedraw(true);
      mappic_->Cls();
    });
  } else if (picprn_ == 1) {
    bool margins = true;
    step([&] {
      platform::Printer& pr = printer();
      if (leftMargin_ * kTwipsPerMm >= 0.9 * pr.Width()) {
        if (events_) events_->MsgBox(kMarginWide);
        margins = false;
        return;
      }
      if (topMargin_ * kTwipsPerMm >= 0.9 * pr.Height()) {
        if (events_) events_->MsgBox(kMarginTall);
        margins = false;
        return;
      }
      pr.setScaleLeft(static_cast<float>(-(leftMargin_ * kTwipsPerMm)));
      pr.setScaleTop(static_cast<float>(-(topMargin_ * kTwipsPerMm)));
    });
    if (!margins) return false;
  }
  if (refused) return false;
  step([&] { Maphyojisubcolor(-1); });
  cTune_ = 0;
  if (refused) return false;
  if (events_) events_->Command(hostapi::kEvTargetReady, 0, u"");
  return true;
}

void CMapComm::Maphyoji_PicB() {
  if (picprn_ == 0) {
    if (!mappic_) return;
    mappic_->Refresh();
    mappic_->setAutoRedraw(false);
  } else if (picprn_ == 1) {
    z_Maphyoji_Prnb();
  }
}

// ---- The printer --------------------------------------------------------------

void CMapComm::PrintPolyline(const platform::PointL* p, int32_t count, bool closed) {
  platform::Printer& pr = printer();
  geo::WinPicPr::z_Printset(*mappic_, pr);
  geo::CPolyPrn poly;
  poly.setSu(closed ? count + 1 : count);
  for (int32_t i = 0; i < count; ++i) poly.Polyline_Set(i, p[i].x, p[i].y);
  if (closed) poly.Polyline_Set(count, p[0].x, p[0].y);
  poly.Polyline_Prn(pr);
}

void CMapComm::z_Maphyoji_Prnb() {
  platform::Printer& pr = printer();
  auto step = [&](auto&& f) {
    runtime::ResumeNext(f, [&](const runtime::Error& e) { Report(e.number, u"z_Maphyoji_Prnb"); });
  };
  using platform::LineBox;
  // The map's rectangle on the page, in twips from the margins' corner.
  double W = 0, H = 0;
  step([&] {
    if (!mappic_) throw runtime::Error(runtime::ErrObjectNotSet);
    W = runtime::CLng(mappic_->Width() - 5.0 * platform::Screen::TwipsPerPixelX());
    H = runtime::CLng(mappic_->Height() - 5.0 * platform::Screen::TwipsPerPixelY());
  });
  step([&] {
    pr.setForeColor(0xFFFFFF);
    pr.setFillColor(0xFFFFFF);
    pr.setFillStyle(platform::vbFSSolid);
  });
  step([&] {
    pr.setCurrentX(pr.ScaleLeft());
    pr.setCurrentY(0);
    pr.setDrawWidth(2);
  });
  // White bands over all that the drawing put outside the rectangle.
  step([&] { pr.LineTo(pr.ScaleWidth(), pr.ScaleTop(), {}, LineBox::BoxFill); });
  step([&] { pr.LineTo(W, pr.ScaleHeight(), {}, LineBox::BoxFill); });
  step([&] { pr.LineTo(pr.ScaleLeft(), H, {}, LineBox::BoxFill); });
  step([&] { pr.LineTo(0, 0, {}, LineBox::BoxFill); });
  step([&] {
    pr.setFillStyle(platform::vbFSTransparent);
    pr.LineTo(W, H, 0, LineBox::Box);
  });
  step([&] { pr.setFillStyle(platform::vbFSSolid); });
  step([&] {
    pr.setCurrentX(0);
    pr.setCurrentY(H + 567);
    pr.setForeColor(0);
  });

  runtime::ustring rest = prnText_;
  for (;;) {
    runtime::ustring line;
    bool lastLine = false;
    const size_t lf = rest.find(u'\n');
    if (lf == runtime::ustring::npos) {
      line = rest;
      lastLine = true;
    } else {
      line = rest.substr(0, lf);
      rest = rest.substr(lf + 1);
    }
    std::erase(line, u'\r');
    step([&] {
      // A long line is broken between characters at the last one that
      // fits, into rows with no extra space between them; each row starts
      // at the margin, under the map's frame, which is also what the room
      // is measured from.
      const double room = pr.Width() - leftMargin_ * kTwipsPerMm;
      std::u16string_view left = line;
      do {
        const size_t head = FittingHead(left, room, pr);
        pr.setCurrentX(0);
        pr.Print(left.substr(0, head));
        left.remove_prefix(head);
      } while (!left.empty());
    });
    if (lastLine) break;
    step([&] {
      pr.setCurrentY(pr.CurrentY() + runtime::CLng(pr.TextHeight(u"88")) / 3);
      if (pr.CurrentY() > pr.Height() - topMargin_ * kTwipsPerMm) pr.NewPage();
    });
  }
  step([&] { pr.EndDoc(); });
}

}  // namespace mapengine

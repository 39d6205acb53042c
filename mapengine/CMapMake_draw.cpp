// CMapMake: the drawing of the map's layers (the files are CMapMake.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "geo/CLhtPic.h"
#include "geo/Cpal.h"
#include "hostapi/Codes.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapMake.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

using P = CMapComm::Part;

constexpr int32_t kTurn = 3600000;
constexpr int kFirstTileChapter = 51;    // land of tile i: 51 + i
constexpr int kFirstReliefChapter = 101; // relief of tile i: 101 + i
constexpr int kJapanLand = 50;
constexpr int kJapanRelief = 129;

// The tiles around Japan, with which the detailed Japan chapters go.
constexpr bool JapanTile(int i) { return i == 21 || i == 22 || i == 24 || i == 25; }

constexpr bool Among(int32_t style, std::initializer_list<int> features) {
  for (int f : features)
    if (style == MapStyleCode(f)) return true;
  return false;
}

// How the drawer treats an item of a style.
enum class Treatment { Line, Area, Class, Series2, EveryPoint, PrefBorder, Break, Other };

constexpr Treatment TreatmentByCode(int32_t style) {
  if (Among(style, {0x09, 0x20, 0x2A})) return Treatment::Line;
  if (Among(style, {0x0A, 0x30, 0x3A, 0x45})) return Treatment::Area;
  if (style >= MapStyleCode(0x21) && style <= MapStyleCode(0x29)) return Treatment::Class;
  if (style >= MapStyleCode(0x31) && style <= MapStyleCode(0x39)) return Treatment::Series2;
  if (Among(style, {0x42, 0x46, 0x47})) return Treatment::EveryPoint;
  if (style == MapStyle::PrefectureBorder) return Treatment::PrefBorder;
  if (style == MapStyle::Break) return Treatment::Break;
  return Treatment::Other;
}

// TreatmentByCode for every item, by a table of the style numbers below
// 0x48 (every style treated apart is one of them).
Treatment TreatmentOf(int32_t style) {
  static constexpr auto kTable = [] {
    std::array<Treatment, 0x48> t{};
    for (int nn = 0; nn < static_cast<int>(t.size()); ++nn) t[static_cast<size_t>(nn)] = TreatmentByCode(MapStyleCode(nn));
    return t;
  }();
  const uint32_t nn = static_cast<uint32_t>(style) - static_cast<uint32_t>(MapStyleCode(0));
  return nn < kTable.size() ? kTable[nn] : Treatment::Other;
}

// Chapters whose area items join the pending ring.
bool RingAreaChapter(int c) { return c == 49 || (c >= 51 && c <= 78) || c == 96; }

// The sides of tile t (0..27, the numbering of CMapinUS): 40 degrees of
// longitude from 180 W by the bands 40..90 N, 10 S..40 N and 60..10 S, and
// the Antarctic south of 60 S.
struct TileSides {
  int32_t west, south, east, north;
};
TileSides SidesOfTile(int t) {
  if (t == 27) return {-kTurn / 2, -900000, kTurn / 2, -600000};
  static constexpr int32_t kSouth[3] = {400000, -100000, -600000};
  static constexpr int32_t kNorth[3] = {900000, 400000, -100000};
  const int32_t west = -kTurn / 2 + 400000 * (t / 3);
  return {west, kSouth[t % 3], west + 400000, kNorth[t % 3]};
}

// The relief of a tile is cut to the tile: a piece of a class ring whose
// every segment runs along one of the tile's sides only closes the ring
// there, where the neighbouring tile's ring of the same class goes on.
bool OnTileSide(const MapItem& item, int c) {
  if (c < kFirstReliefChapter || c >= kFirstReliefChapter + 28 || item.points.size() < 2) return false;
  const TileSides t = SidesOfTile(c - kFirstReliefChapter);
  for (size_t i = 1; i < item.points.size(); ++i) {
    const MapRecord &a = item.points[i - 1], &b = item.points[i];
    const bool along = (a.a == b.a && (a.a == t.west || a.a == t.east)) ||
                       (a.b == b.b && (a.b == t.south || a.b == t.north));
    if (!along) return false;
  }
  return true;
}

// Area items taken whole even when short or off the view.
bool WholeArea(int32_t style) { return Among(style, {0x0A, 0x30, 0x3A}); }

// A step as the sampling computes it: the nearest integer, halves to even,
// held within 1..100 (a huge value, or none at all, cannot overflow here).
double Nearest(double v) { return std::nearbyint(v); }
int16_t Step(double v) {
  if (std::isnan(v)) return 1;
  return static_cast<int16_t>(std::clamp(v, 1.0, 100.0));
}

}  // namespace

// ---- Helpers -----------------------------------------------------------------

void CMapMake::Notice(int16_t cmd) {
  if (events_) events_->command(cmd, 0, u"");
}

void CMapMake::SetPenWidth(int w) {
  if (mcom_ && mcom_->Mappic()) mcom_->Mappic()->setDrawWidth(w);
}

bool CMapMake::PartShown(int16_t part) const {
  return mcom_ && mcom_->Pal().Get_Sel(part) != 0;
}

int16_t CMapMake::Picprn() const { return mcom_ ? mcom_->Picprn() : 0; }

// ---- Sampling ------------------------------------------------------------------

void CMapMake::Maphyoji_PicA1(int16_t iMapseido, int16_t iHyojiStyle,
                              const runtime::ustring& palfname) {
  auto step = [&](auto&& f) {
    runtime::ResumeNext(f, [&](const runtime::Error& e) {
      if (e.number != 340 && e.number != 360 && e.number != 380) Report(e.number, u"maphyojipica1");
    });
  };
  if (!lpx_ && mcom_) lpx_ = mcom_->lpx();
  step([&] { contour_ = runtime::LCase(palfname) == u"toko.pal" || !PartShown(P::M0); });
  for (int n = 1; n <= 9; ++n)
    step([&] { classFlag_[n] = PartShown(static_cast<int16_t>(P::M0 + n)); });
  step([&] { tilesInUse_ = Tiles_Load(false); });
  step([&] {
    if (!mcom_ || !mcom_->lpx()) throw runtime::Error(runtime::ErrObjectNotSet);
    const double p = mcom_->lpx()->picbai();
    double line = 0, area = 0;
    if (Picprn() == 1) {
      line = Nearest(0.5 / p);
      area = Nearest(1 / p);
    } else if (Picprn() == 0) {
      const double d = tilesInUse_ ? 2.5 : 1.0;
      const bool full = iHyojiStyle == 0;
      line = Nearest((full ? 0.05 : 0.1) / p / d);
      area = Nearest((full ? 0.1 : 0.2) / p / d);
      const double factor = iMapseido == 0 ? 4 : iMapseido == 1 ? 1 : iMapseido == 2 ? 0.25 : 0;
      line = Nearest(line * factor);
      area = Nearest(area * factor);
    } else {
      return;
    }
    lineStep_ = Step(line);
    areaStep_ = Step(area);
  });
}

// ---- Layers ----------------------------------------------------------------------

void CMapMake::Maphyoji_PicA2(float bai, int16_t iHyojiStyle, int16_t mKenonly) {
  auto step = [&](auto&& f) {
    runtime::ResumeNext(f, [&](const runtime::Error& e) { Report(e.number, u"maphyojiA2"); });
  };
  const int16_t s = iHyojiStyle;
  const int16_t k = mKenonly;
  // The view stays as it is while its layers are drawn: an item drawn in
  // several passes is converted once.
  struct Held {
    CMapComm* c;
    explicit Held(CMapComm* comm) : c(comm) {
      if (c) c->HoldConversions(true);
    }
    ~Held() {
      if (c) c->HoldConversions(false);
    }
  } held(mcom_);
  // The layers' figures are drawn together, in bands on several threads.
  const platform::Surface::Batch batch(mcom_ ? mcom_->Mappic() : nullptr);
  for (int16_t i = 0; i < 28; ++i)
    step([&] {
      bool ret = false;
      if (events_) events_->InmapUsgs(i, false, ret);
      tileFlag_[i] = ret;
    });
  pending_ = 0;
  pendingFlag_ = 0;
  step([&] {
    if (PartShown(P::LOS)) Notice(hostapi::kEvGraticuleDraw);  // the graticule under the land
  });
  int16_t sha = 0;
  step([&] { sha = mcom_ ? mcom_->Pal().Get_Sel(P::SHA) : 0; });
  step([&] {
    if (k != 0) {
      PrefectureLayers(k);
    } else {
      LandLayers(sha != 0, s);
      Notice(hostapi::kEvProgressRefresh);
    }
  });
  step([&] {
    if (mcom_) mcom_->Pal().Set_sel(P::SHA, sha);
  });
  if (k == 0) {
    step([&] { ReliefLayers(sha != 0, s); });
    step([&] { DrawChapter(Source::First, 49); });
    step([&] { DrawChapter(Source::First, 96); });
    step([&] {
      if (Picprn() == 0) DrawChapter(Source::First, 97);
    });
    Notice(hostapi::kEvProgressRefresh);
  }
  step([&] { sha = mcom_ ? mcom_->Pal().Get_Sel(P::SHA) : 0; });
  if (s == 0 || s == 3) {
    step([&] {
      if (!PartShown(P::LOS)) Notice(hostapi::kEvGraticuleDraw);  // the graticule over the land
    });
    step([&] {
      if (PartShown(P::NBD)) BorderChapter(99);
    });
    step([&] {
      if (bai < 2500 && PartShown(P::SUB)) BorderChapter(100);
    });
    step([&] {
      if (bai < 1000 && k == 0 && PartShown(P::KBD)) BorderChapter(48);
    });
    step([&] {
      if (bai < 100 && PartShown(P::SBD) && Mapfile_Load(2))
        for (int c = 1; c <= 47; ++c) DrawChapter(Source::Third, c);
    });
  }
  step([&] {
    if (mcom_) mcom_->Pal().Set_sel(P::SHA, sha);
  });
  if (Picprn() == 0 && (s == 0 || s == 1 || s == 3)) Notice(hostapi::kEvFillBackground);
  step([&] { SetPenWidth(1); });
  Notice(hostapi::kEvProgressRefresh);
}

void CMapMake::DrawChapter(Source source, int c) {
  switch (source) {
    case Source::First: Chapter_Draw(File(0), c); break;
    case Source::Second: Chapter_Draw(File(1), c); break;
    case Source::Third: Chapter_Draw(File(2), c); break;
    case Source::TileA0:
      if (TileLoaded(0)) Chapter_Draw(TileA(0), c);
      break;
    case Source::TileB0:
      if (TileLoaded(0)) Chapter_Draw(TileB(0), c);
      break;
    case Source::TilesA:
    case Source::TilesB:
      // Two corners over the same tile each draw it: they hold the same
      // records, so the second pass only paints over the first.
      for (int corner = 0; corner < 4; ++corner)
        if (TileLoaded(corner))
          Chapter_Draw(source == Source::TilesA ? TileA(corner) : TileB(corner), c);
      break;
  }
}

void CMapMake::LandLayers(bool sha, int16_t s) {
  const bool tiles = tilesInUse_;
  // Every shadow first: a shadow drawn between two tiles' land would lie
  // over the first tile's land along their common side.
  if (sha && (s == 0 || s == 3)) {
    bool japanShadow = false;
    for (int i = 0; i < 28; ++i) {
      if (!tileFlag_[i]) continue;
      if (JapanTile(i) && !japanShadow) {
        ShadowPass(kJapanLand);
        japanShadow = true;
      }
      ShadowPass(kFirstTileChapter + i);
    }
  }
  bool japanDrawn = false;
  for (int i = 0; i < 28; ++i) {
    if (!tileFlag_[i]) continue;
    if (JapanTile(i) && !japanDrawn) {
      DrawChapter(tiles ? Source::TileA0 : Source::First, kJapanLand);
      japanDrawn = true;
    }
    DrawChapter(tiles ? Source::TilesA : Source::First, kFirstTileChapter + i);
  }
  DrawChapter(Source::First, 95);
}

void CMapMake::ReliefLayers(bool sha, int16_t s) {
  if (s != 0 && s != 3) return;
  if (std::none_of(classFlag_.begin() + 1, classFlag_.end(), [](bool b) { return b; })) return;
  if (!Mapfile_Load(1)) return;
  if (Picprn() == 1 && !contour_) return;
  const bool tiles = tilesInUse_ && Tiles_Load(false);
  for (int i = 0; i < 28; ++i) {
    if (!tileFlag_[i]) continue;
    if (JapanTile(i)) DrawChapter(tiles ? Source::TileB0 : Source::Second, kJapanRelief);
    DrawChapter(tiles ? Source::TilesB : Source::Second, kFirstReliefChapter + i);
  }
  if (Picprn() == 1) return;
  // The coast lines again, over the relief.
  linePass_ = true;
  if (mcom_) mcom_->Pal().Set_sel(P::SHA, 0);
  LandLayers(false, s);
  if (mcom_) mcom_->Pal().Set_sel(P::SHA, sha ? -1 : 0);
  linePass_ = false;
}

void CMapMake::PrefectureLayers(int16_t k) {
  if (mcom_) mcom_->setC_tune(1);  // the land around the prefecture, pale
  bool japanDrawn = false;
  for (int i = 0; i < 28; ++i) {
    if (!tileFlag_[i]) continue;
    if (JapanTile(i) && !japanDrawn) {
      DrawChapter(Source::First, kJapanLand);
      japanDrawn = true;
    }
    DrawChapter(Source::First, kFirstTileChapter + i);
  }
  if (mcom_) mcom_->setC_tune(0);
  DrawChapter(Source::First, k);
  if (Mapfile_Load(2)) DrawChapter(Source::Third, k);
}

void CMapMake::ShadowPass(int c) {
  if (!mcom_) return;
  SetPenWidth(8);
  mcom_->setC_tune(20);
  DrawChapter(Source::First, c);
  SetPenWidth(2);
  // The soft edge: one pass per level, plus two. Levels are 0..3; a
  // palette with a larger value is held at 3 so that it cannot multiply
  // the drawing.
  const int L = std::min<int>(mcom_->Pal().Get_img(P::SHA), 3);
  for (int n = 2 * L + 4; n >= 2; n -= 2) {
    mcom_->setC_tune(999);
    DrawChapter(Source::First, c);
  }
  SetPenWidth(1);
  mcom_->Pal().Set_sel(P::SHA, 0);
  mcom_->setC_tune(0);
}

void CMapMake::BorderChapter(int c) {
  if (!PartShown(P::M0)) ShadowPass(c);
  DrawChapter(Source::First, c);
}

// ---- One chapter -----------------------------------------------------------------

void CMapMake::Chapter_Draw(const MapFile& file, int c) {
  if (!mapAvailable_) return;
  wrap_ = 0;
  Maphyojisub(file, c);
  geo::CLhtPic* lpx = mcom_ ? mcom_->lpx() : lpx_;
  if (lpx && lpx->Get_w123mode()) {
    // The data once more a turn away, on the side the centre lies towards.
    // A centre on the prime meridian has no such side: the same pass again
    // would only paint every pixel over with what it already holds.
    const int32_t cx = lpx->sbnowx();
    wrap_ = static_cast<int16_t>((cx > 0) - (cx < 0));
    if (wrap_ != 0) Maphyojisub(file, c);
  }
}

void CMapMake::Maphyojisub(const MapFile& file, int c) {
  if (!mcom_) return;
  if (bufX_.size() < 101) {
    bufX_.resize(101);
    bufY_.resize(101);
    bufClosing_.resize(101);
  }
  pending_ = 0;
  pendingFlag_ = 0;
  int32_t colourStyle = 0;
  int16_t coarse = 0;
  if (events_) events_->Inmapdatmode(coarse);
  const bool printer = Picprn() == 1;
  try {
    mcom_->ColReset();
  } catch (const runtime::Error& e) {
    Report(e.number, u"Maphyojisub");
  }
  const MapFile::Range range = file.Chapter(c);
  budget_ = kPointsPerRecord * static_cast<int64_t>(file.records().size()) + 1024;
  for (int32_t i = range.begin; i < range.end; ++i) {
    try {
      MapEntry e;
      if (file.Entry(i, e) != MapFile::EntryState::Ok) continue;
      const MapItem item = file.Item(e);
      // closing: a ring piece of an area style, or a class ring's piece
      // along its tile's side, which closes the ring along the side rather
      // than following a coast or a contour.
      bool take = true, flush = false, ringPiece = false, closing = false;
      int16_t kind = e.kind;
      int32_t style = item.style;
      int32_t stride = lineStep_;
      switch (TreatmentOf(style)) {
        case Treatment::Line:
          kind = (printer || linePass_) ? 0 : 1;
          break;
        case Treatment::Area:
          stride = 1;
          if (printer || contour_ || linePass_) {
            pending_ = 0;
            pendingFlag_ = 0;
            take = false;
          } else if (RingAreaChapter(c)) {
            kind = 1;
            ringPiece = true;
            closing = true;
          } else {
            kind = 0;
          }
          break;
        case Treatment::Class:
          take = classFlag_[style - MapStyleCode(0x20)];
          kind = 1;
          closing = OnTileSide(item, c);
          // Every point of a side, as the neighbouring tile takes them.
          stride = closing ? 1 : areaStep_;
          break;
        case Treatment::Series2:
          take = classFlag_[style - MapStyleCode(0x30)];
          stride = 1;
          if (printer || contour_) {
            pending_ = 0;
            pendingFlag_ = 0;
            take = false;
          } else {
            kind = 1;
            ringPiece = true;
          }
          break;
        case Treatment::EveryPoint:
          stride = 1;
          break;
        case Treatment::PrefBorder:
          if (c >= 1 && c <= 47) style = MapStyle::Land2;
          break;
        case Treatment::Break:
          take = false;
          flush = true;
          break;
        case Treatment::Other:
          break;
      }
      if (take) {
        int32_t u = 0, v = 0, t = 1;
        if (z_Maphyojisub2_dset1(file, e, item, stride, kind, style, coarse, u, v, t)) {
          if (!z_Maphyojisub2_dset2(file, u, v, t, closing)) {
            pending_ = 0;
            pendingFlag_ = 0;
            return;
          }
          if (!ringPiece) colourStyle = style;
          if (kind == 0 || kind == 9 || kind == 19) flush = true;
        }
      }
      if (flush) {
        if (pendingFlag_ != 0) {
          if (linePass_) kind = 0;
          mcom_->MapColor(colourStyle);
          mcom_->Hyoji_Poly(bufX_.data(), bufY_.data(), pending_, kind, style, contour_,
                            bufClosing_.data());
        }
        pending_ = 0;
        pendingFlag_ = 0;
      }
    } catch (const runtime::Error& e) {
      if (e.number == runtime::ErrBadRecordNumber) return;
      Report(e.number, u"Maphyojisub");
      if (e.number == 480) return;  // the picture cannot keep what is drawn
    }
  }
  // An outline still open at the end of the chapter is not drawn.
}

bool CMapMake::z_Maphyojisub2_dset1(const MapFile& file, const MapEntry& e, const MapItem& item,
                                    int32_t stride, int16_t kind, int32_t style, int16_t coarse,
                                    int32_t& u, int32_t& v, int32_t& t) {
  const int32_t a = e.first + 2, b = e.end - 1;
  if (b < a) return false;  // an item without points adds nothing
  const bool whole = WholeArea(style);
  try {
    if (static_cast<int64_t>(b) - a < 2 * static_cast<int64_t>(stride)) {
      // Short: areas keep their shape, the second land form keeps its first
      // point in the coarse view, everything else is too small to show.
      if (whole) {
        u = a, v = b, t = 1;
        return true;
      }
      if (style == MapStyle::Land2 && coarse == 1) {
        u = v = a, t = 1;
        return true;
      }
      return false;
    }
    bool visible = false;
    int16_t wrap = wrap_;
    if (events_)
      events_->Inmap4(item.x1, item.y1, item.x2, item.y2, pendingFlag_, wrap, visible);
    if (visible) {
      pendingFlag_ = -1;
      if (MapEntryKind::Reversed(kind)) {
        u = b, v = a, t = -stride;
      } else {
        u = a, v = b, t = stride;
      }
      return true;
    }
    if (!MapEntryKind::RingMember(kind)) return false;
    // Off the view but part of a ring: enough to keep the ring's course.
    if (whole) {
      u = a, v = b, t = 1;
      return true;
    }
    if (style == MapStyle::Land2 && coarse == 1) return false;
    u = v = a, t = 1;
    return true;
  } catch (const runtime::Error& err) {
    Report(err.number, u"z_Maphyojisub2_dset1");
    return false;
  }
}

bool CMapMake::z_Maphyojisub2_dset2(const MapFile& file, int32_t u, int32_t v, int32_t t,
                                    bool closing) {
  try {
    const int64_t count = (t > 0 ? (static_cast<int64_t>(v) - u) / t : (static_cast<int64_t>(u) - v) / -t) + 1;
    if (count > budget_) {
      budget_ = 0;
      Report(runtime::ErrOutOfMemory, u"z_Maphyojisub2_dset2");
      return false;
    }
    budget_ -= count;
    const size_t need = static_cast<size_t>(pending_) + static_cast<size_t>(std::llabs(static_cast<int64_t>(v) - u)) + 1;
    if (bufX_.size() < need) {
      const size_t grown = std::max(need, bufX_.size() * 2);
      bufX_.resize(grown);
      bufY_.resize(grown);
      bufClosing_.resize(grown);
    }
    const std::span<const MapRecord> rec = file.records();
    int32_t* px = bufX_.data();
    int32_t* py = bufY_.data();
    int32_t n = pending_;
    if (wrap_ == 0 && t == 1) {
      // Every point in order, the common case: one pass the compiler can
      // widen.
      const MapRecord* r = rec.data() + u;
      for (int64_t j = 0; j < count; ++j) {
        px[n + j] = r[j].a;
        py[n + j] = r[j].b;
      }
      n += static_cast<int32_t>(count);
    } else if (wrap_ == 0) {
      for (int64_t j = 0, i = u; j < count; ++j, i += t) {
        const MapRecord& r = rec[static_cast<size_t>(i)];
        px[n] = r.a;
        py[n] = r.b;
        ++n;
      }
    } else {
      const int64_t shift = static_cast<int64_t>(kTurn) * wrap_;
      for (int64_t j = 0, i = u; j < count; ++j, i += t) {
        const MapRecord& r = rec[static_cast<size_t>(i)];
        int64_t x = r.a + shift;
        // Beyond a turn the point stays just inside it, on the shifted side.
        if (x >= kTurn || x <= -kTurn) x = static_cast<int64_t>(kTurn - 1) * wrap_;
        px[n] = static_cast<int32_t>(x);
        py[n] = r.b;
        ++n;
      }
    }
    std::fill(bufClosing_.begin() + pending_, bufClosing_.begin() + n, closing ? 1 : 0);
    pending_ = n;
  } catch (const std::bad_alloc&) {
    Report(runtime::ErrOutOfMemory, u"z_Maphyojisub2_dset2");
  } catch (const runtime::Error& err) {
    Report(err.number, u"z_Maphyojisub2_dset2");
  }
  return true;
}

}  // namespace mapengine

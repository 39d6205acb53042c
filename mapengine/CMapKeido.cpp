#include "mapengine/CMapKeido.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "geo/CLhtPic.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapIn.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapengine {

using runtime::ResumeNext;

namespace {

constexpr int64_t kTurn = 3600000;
constexpr int32_t kGraticuleStyle = static_cast<int32_t>(0xA5A50043u);
constexpr int32_t kEquatorStyle = 10;
constexpr int32_t kCircleStyle = 11;
constexpr int32_t kDateLineStyle = 12;

// Interval codes 1..11 (code 0 and codes outside the table: from the scale).
const float kCodeIntervals[] = {
    0,        300000, 200000, 150000, 100000, 50000, 20000, 10000, 5000, 2500,
    static_cast<float>(10000.0 / 6), static_cast<float>(10000.0 / 12),
};

// The automatic interval: the first row whose range 0..upTo holds the scale.
struct AutoRow {
  float upTo;
  float interval;
};
const AutoRow kAutoIntervals[] = {
    {10, static_cast<float>(10000.0 / 12)}, {25, static_cast<float>(10000.0 / 6)},
    {50, 2500}, {100, 5000}, {250, 10000}, {500, 20000}, {750, 25000}, {1500, 50000},
    {2500, 100000},
};
constexpr float kAutoBeyond = 150000;

// Samples per interval by projection: fine (box) and coarse (cell grid).
struct SubRow {
  int16_t fine, coarse;
};
const SubRow kSubdivisions[] = {
    {2, 4}, {8, 16}, {8, 16}, {2, 4}, {2, 4}, {1, 1}, {1, 1}, {1, 1}, {2, 4}, {2, 4}, {2, 4},
};

// The polar circles and the tropics, in LHT.
constexpr int32_t kPolarCircle = 665500, kTropic = 234500;

// The date line: fixed vertices and sampled stretches, in order. x runs
// east of Greenwich past 1800000 for places west of the 180th meridian.
enum class Piece : int8_t {
  Vertex,  // (x, y) once
  South,   // x fixed, y from y in steps of dy while y >= limit
  East,    // y fixed, x from x in steps of dx while x <= limit - dx, then the stop
  West,    // y fixed, x from x in steps of -dx while x >= limit (+ dx with the stop)
};
struct DatePiece {
  Piece kind;
  int32_t x, y, limit;
  bool withStop;  // the sample where the loop stopped is visited too
};
const DatePiece kDateLine[] = {
    {Piece::South, 1800000, 800000, 750000, false},
    {Piece::Vertex, 1910000, 680000, 0, false},
    {Piece::Vertex, 1910000, 655000, 0, false},
    {Piece::Vertex, 1700000, 530000, 0, false},
    {Piece::South, 1800000, 480000, 0, false},
    {Piece::East, 1800000, 0, 2000000, true},
    {Piece::Vertex, 2000000, 0, 0, false},
    {Piece::Vertex, 2000000, 40000, 0, false},
    {Piece::East, 2000000, 40000, 2120000, true},
    {Piece::Vertex, 2120000, 40000, 0, false},
    {Piece::South, 2120000, 40000, -120000, false},
    {Piece::Vertex, 2120000, -120000, 0, false},
    {Piece::West, 2120000, -120000, 2030000, true},
    {Piece::Vertex, 2030000, -120000, 0, false},
    {Piece::Vertex, 2030000, -75000, 0, false},
    {Piece::West, 2030000, -75000, 1845000, false},
    {Piece::Vertex, 1845000, -75000, 0, false},
    {Piece::Vertex, 1845000, -150000, 0, false},
    {Piece::Vertex, 1900000, -150000, 0, false},
    {Piece::Vertex, 1900000, -234500, 0, false},
    {Piece::South, 1880000, -234500, -450000, false},
    {Piece::South, 1800000, -500000, -800000, false},
};

int32_t N(double v) { return runtime::CLng(v); }

}  // namespace

float CMapKeido::Interval(int code, float b) {
  if (code >= 1 && code < static_cast<int>(std::size(kCodeIntervals))) return kCodeIntervals[code];
  if (b >= 0)
    for (const AutoRow& r : kAutoIntervals)
      if (b <= r.upTo) return r.interval;
  return kAutoBeyond;
}

int16_t CMapKeido::Subdivisions(int16_t zuho, bool coarse) {
  if (zuho < 0 || zuho >= static_cast<int>(std::size(kSubdivisions))) return 1;
  return coarse ? kSubdivisions[zuho].coarse : kSubdivisions[zuho].fine;
}

bool CMapKeido::Visible(int32_t x, int32_t y, int16_t shift) { return pinX_->Inmap1(x, y, shift); }

void CMapKeido::DrawLine(const int32_t* px, const int32_t* py, int32_t last) {
  mcomX_->Hyoji_Line(px, py, CMapComm::kConvArea, last);
}

void CMapKeido::Select(int32_t styleCode) {
  mcomX_->MapColor(styleCode);
  mcomX_->ColSet();
}

void CMapKeido::KeiidoLine(int16_t KeiIntval) {
  if (!mcomX_ || !pinX_ || !mcomX_->lpx()) return;
  px_.assign(11, 0);
  py_.assign(11, 0);
  bool lll = false, equ = false, kai = false, day = false;
  ResumeNext([&] {
    const geo::Cpal& pal = mcomX_->Pal();
    lll = pal.Get_Sel(CMapComm::LLL) != 0;
    equ = pal.Get_Sel(CMapComm::EQU) != 0;
    kai = pal.Get_Sel(CMapComm::KAI) != 0;
    day = pal.Get_Sel(CMapComm::DAY) != 0;
  });
  if (!lll && !equ && !kai && !day) return;

  keiIntval_ = KeiIntval;
  shift_ = 0;
  const geo::CLhtPic& lpx = *mcomX_->lpx();
  subdiv_ = Subdivisions(lpx.zuho(), pinX_->inmapdatmode() != 0);
  ResumeNext([&] { FindRange(); });

  if (lll) {
    ResumeNext([&] { Select(kGraticuleStyle); });
    ResumeNext([&] { Meridians(); });
    ResumeNext([&] { Parallels(); });
  }
  SpecialParallels(equ, kai);
  if (day) {
    ResumeNext([&] { DateLine(); });
    shift_ = static_cast<int16_t>(runtime::Sgn(lpx.sbnowx()));
    ResumeNext([&] { DateLine(); });
  }
}

void CMapKeido::FindRange() {
  const geo::CLhtPic& lpx = *mcomX_->lpx();
  const float b = lpx.Mpmbai();
  // Truncating division and a remainder with the dividend's sign, as the
  // setting's two bytes are read.
  latInterval_ = Interval(keiIntval_ / 256, b);
  lonInterval_ = Interval(keiIntval_ % 256, b);
  pinX_->Get_idkd(south_, north_, west_, east_, latInterval_, lonInterval_);
  const int16_t z = lpx.zuho();
  if (z >= 0 && z <= 2) {
    const float edge = latInterval_ / 10000;
    south_ = std::max(south_, -90 + edge);
    north_ = std::min(north_, 90 - edge);
    west_ = std::max(west_, -180.0f);
    east_ = std::min(east_, 180.0f);
    return;
  }
  south_ = std::max(south_, -90.0f);
  north_ = std::min(north_, 90.0f);
  const int32_t c = lpx.sbnowx();
  const double grid = static_cast<double>(c / N(lonInterval_)) * lonInterval_ / 10000;
  if (c / 10000.0 - 180 > west_) west_ = static_cast<float>(grid - 180);
  if (c / 10000.0 + 180 < east_) east_ = static_cast<float>(grid + 180);
}

void CMapKeido::Meridians() {
  const int32_t step = N(lonInterval_);
  if (step <= 0) return;
  const int32_t dy = N(latInterval_) / subdiv_;
  const int64_t last = N(east_ * 10000.0);
  for (int64_t x = N(west_ * 10000.0); x <= last; x += step) MeridianRun(x, dy);
}

void CMapKeido::Parallels() {
  const int32_t step = N(latInterval_);
  if (step <= 0) return;
  const int32_t dx = N(lonInterval_) / subdiv_;
  const int64_t last = N(north_ * 10000.0);
  for (int64_t y = N(south_ * 10000.0); y <= last; y += step) ParallelRun(y, dx);
}

void CMapKeido::SpecialParallels(bool equator, bool circles) {
  int32_t dx = 0;
  ResumeNext([&] { dx = N(latInterval_) / subdiv_; });
  if (equator && south_ < 0 && north_ > 0) {
    ResumeNext([&] { Select(kEquatorStyle); });
    ResumeNext([&] { ParallelRun(0, dx); });
  }
  if (!circles) return;
  ResumeNext([&] { Select(kCircleStyle); });
  if (south_ < -66.55f) ResumeNext([&] { ParallelRun(-kPolarCircle, dx); });
  if (south_ < -23.45f) ResumeNext([&] { ParallelRun(-kTropic, dx); });
  if (north_ > 23.45f) ResumeNext([&] { ParallelRun(kTropic, dx); });
  if (north_ > 66.55f) ResumeNext([&] { ParallelRun(kPolarCircle, dx); });
}

void CMapKeido::MeridianRun(int64_t x, int32_t dy) {
  if (dy <= 0) return;
  BeginRun(0, dy);
  const int64_t last = N(north_ * 10000.0 - dy);
  for (int64_t y = N(south_ * 10000.0); y <= last; y += dy) Step(x, y);
  EndRun();
}

void CMapKeido::ParallelRun(int64_t y, int32_t dx) {
  if (dx <= 0) return;
  BeginRun(dx, 0);
  const int64_t last = N(east_ * 10000.0 - dx);
  for (int64_t x = N(west_ * 10000.0); x <= last; x += dx) Step(x, y);
  EndRun();
}

void CMapKeido::DateLine() {
  const int32_t dx = N(latInterval_) / subdiv_;
  const int32_t dy = -((N(lonInterval_) / subdiv_) / 4);
  // Both offsets must advance, or a stretch would never end.
  if (dx <= 0 || dy >= 0) return;
  Select(kDateLineStyle);
  BeginRun(dx, dy);
  for (const DatePiece& p : kDateLine) {
    int64_t v = 0;
    switch (p.kind) {
      case Piece::Vertex:
        Step(p.x, p.y);
        break;
      case Piece::South:
        for (v = p.y; v >= p.limit; v += dy) Step(p.x, v);
        break;
      case Piece::East:
        for (v = p.x; v <= static_cast<int64_t>(p.limit) - dx; v += dx) Step(v, p.y);
        if (p.withStop) Step(v, p.y);
        break;
      case Piece::West: {
        const int64_t limit = p.withStop ? static_cast<int64_t>(p.limit) + dx : p.limit;
        for (v = p.x; v >= limit; v -= dx) Step(v, p.y);
        if (p.withStop) Step(v, p.y);
        break;
      }
    }
  }
  EndRun();
}

void CMapKeido::BeginRun(int32_t dx, int32_t dy) {
  stepX_ = dx;
  stepY_ = dy;
  count_ = 1;
  open_ = false;
}

void CMapKeido::Step(int64_t x, int64_t y) {
  if (shift_ != 0) {
    // The point a turn toward the centre's hemisphere; the run itself goes
    // on from the unshifted sample.
    x += shift_ * kTurn;
    while (std::llabs(x) > kTurn) x -= (x > 0 ? kTurn : -kTurn);
  }
  const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
  const int32_t x1 = static_cast<int32_t>(x + stepX_), y1 = static_cast<int32_t>(y + stepY_);
  if (px_.size() < static_cast<size_t>(count_) + 2) {
    px_.resize(count_ + 11);
    py_.resize(count_ + 11);
  }
  if (count_ > 0) {
    px_[count_ - 1] = x0;
    py_[count_ - 1] = y0;
  }
  px_[count_] = x1;
  py_[count_] = y1;
  const bool visible = Visible(x0, y0, shift_) || Visible(x1, y1, shift_);
  if (visible) {
    ++count_;
    open_ = true;
  } else if (open_) {
    ++count_;  // the end of this step, just outside the view, ends the line
    Flush();
  }
}

void CMapKeido::EndRun() { Flush(); }

void CMapKeido::Flush() {
  if (count_ > 1) ResumeNext([&] { DrawLine(px_.data(), py_.data(), count_ - 1); });
  open_ = false;
  count_ = 0;
}

}  // namespace mapengine

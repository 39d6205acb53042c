#pragma once
// CMapKeido: the graticule of the map - meridians and parallels, the
// equator, the tropics and polar circles, and the International Date Line.
//
// The hub makes one for each graticule request of the layer drawer, hands
// it the drawing context and the coverage object, calls KeiidoLine once
// and releases it. Lines go onto the context's current target (picture or
// printer) with the pens of the palette parts LLL (graticule, style code
// 0xA5A50043), EQU (code 10), KAI (code 11) and DAY (code 12); the pen of
// the last family drawn stays selected afterwards. No labels are drawn.
//
// The setting. KeiIntval holds two interval codes: the high byte
// (KeiIntval \ 256, truncated) spaces the parallels, the low byte
// (KeiIntval mod 256, sign of the dividend) the meridians. Codes and
// intervals, in LHT (1/10000 degree) as singles:
//    1 30 deg   2 20 deg   3 15 deg   4 10 deg   5 5 deg   6 2 deg
//    7 1 deg    8 30'      9 15'     10 10'     11 5'
//    0 chosen from the view's scale b = CLhtPic::Mpmbai, the first of
//      these ranges (both ends included) that holds b:
//      0..10 5'; ..25 10'; ..50 15'; ..100 30'; ..250 1 deg; ..500 2 deg;
//      ..750 2.5 deg; ..1500 5 deg; ..2500 10 deg; anything else 15 deg.
// A code outside 0..11 (a broken settings file, a negative setting) is
// read as 0: the interval then follows the scale, so the drawing always
// advances and ends.
//
// Sampling. Each line is cut into samples; the number per interval depends
// on the projection and on the coverage mode (CMapIn::inmapdatmode, 1 the
// coarse cell grid): 1 for the cylindrical projections 5..7 and for any
// number outside 0..10; 16 (coarse) or 8 for the azimuthal projections 1
// and 2; 4 (coarse) or 2 for 0, 3, 4, 8, 9, 10.
//
// Range. The coverage object gives the visible range aligned to the
// intervals (CMapIn::Get_idkd). For the globe projections 0..2 the
// parallels stop one interval short of each pole and the meridians stay
// within -180..180 degrees; for the others the latitudes stay within
// -90..90 and the meridians never cover more than one turn around the map
// centre, on the interval's grid.
//
// Cutting. A run walks its samples; a step (from a sample to the sample
// plus the run's offset) is visible when either end is in the view
// (CMapIn::Inmap1). Consecutive visible steps form one line; a line is cut
// at the first step that is not visible, which still belongs to it (the
// line ends one step outside the view). The first line of a run starts at
// the start of its first visible step; a line after a cut starts at the
// end of its first visible step. Lines of fewer than two points are not
// drawn. Lines are drawn with every point projected and clamped (area
// conversion, CMapComm::Hyoji_Line mode -1).
//
// The date line is one run through fixed vertices (x continues past
// 1800000 for places west of the 180th meridian). It is drawn twice: as it
// is, and again moved by a turn toward the map centre's hemisphere, so a
// map centred in the west shows it at x - 3600000.
//
// Errors: a step that fails (the coverage cannot give a range, an
// arithmetic overflow) is passed over and the next step runs; nothing is
// reported from here. Errors while drawing are the drawing context's.
#include <cstdint>
#include <vector>

namespace mapengine {

class CMapComm;
class CMapIn;

class CMapKeido {
 public:
  virtual ~CMapKeido() = default;

  // --- members in slot order ---
  void mcomX(CMapComm* comm) { mcomX_ = comm; }
  void pinX(CMapIn* in) { pinX_ = in; }
  void KeiidoLine(int16_t KeiIntval);

  // --- the rules, for the owner and tests ---
  // The interval of a code at scale b, in LHT; codes outside the table
  // count as 0 (from the scale).
  static float Interval(int code, float b);
  // Samples per interval for projection zuho; coarse: the cell-grid mode.
  static int16_t Subdivisions(int16_t zuho, bool coarse);

  // What the last KeiidoLine chose (all 0 before one ran, or when it
  // stopped early).
  float LatInterval() const { return latInterval_; }
  float LonInterval() const { return lonInterval_; }
  int16_t Subdivision() const { return subdiv_; }
  float South() const { return south_; }
  float North() const { return north_; }
  float West() const { return west_; }
  float East() const { return east_; }

 protected:
  // Whether a point (after the shift) is in the view; the coverage's test.
  virtual bool Visible(int32_t x, int32_t y, int16_t shift);
  // Draws the collected positions 0..last with the pen selected before.
  virtual void DrawLine(const int32_t* px, const int32_t* py, int32_t last);

 private:
  void Select(int32_t styleCode);
  void FindRange();
  void Meridians();
  void Parallels();
  void SpecialParallels(bool equator, bool circles);
  void DateLine();

  // A run: BeginRun, a Step per sample with the current offsets, EndRun.
  void BeginRun(int32_t dx, int32_t dy);
  void Step(int64_t x, int64_t y);
  void EndRun();
  void Flush();
  void MeridianRun(int64_t x, int32_t dy);
  void ParallelRun(int64_t y, int32_t dx);

  CMapComm* mcomX_ = nullptr;
  CMapIn* pinX_ = nullptr;
  int16_t shift_ = 0;
  int32_t keiIntval_ = 0;
  float latInterval_ = 0, lonInterval_ = 0;
  int16_t subdiv_ = 0;
  float south_ = 0, north_ = 0, west_ = 0, east_ = 0;
  int32_t stepX_ = 0, stepY_ = 0;
  std::vector<int32_t> px_, py_;
  int32_t count_ = 0;
  bool open_ = false;
};

}  // namespace mapengine

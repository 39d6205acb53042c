#pragma once
// CLhtPic: the projection engine of one picture.
//
// It holds one view (projection, centre, scale, heading, depression, bank,
// eye distance, flight-view values), prepares the constants that view needs
// once, turns LHT positions (1/10000 degree, see below) into picture points
// and turns picture points back into LHT positions. Every map drawing and
// every reported mouse position goes through it.
//
// Units
//  - Positions: LHT, signed 32-bit, x longitude (east positive, 3,600,000 a
//    full turn), y latitude (north positive, -900,000..900,000).
//  - Picture points: pixels, or twips on the printer target; x grows to the
//    right, y downwards. The picture centre is (psmx, psmy), half the
//    picture's width and height.
//  - bai: LHT units per millimetre of screen (56.7 twips); houi and fukaku in
//    degrees; rbank in radians.
//  - Angles use the system's truncated constants (1.74533e-06 radians per
//    LHT unit, 0.0174533 per degree, 1.11111e-06 LHT unit per 90 degrees);
//    pictures match other instances and saved pictures only with them.
//  - Every float becomes an integer with halves to even (runtime::CLng).
//
// Projections (`zuho`): 0 orthographic, 1 azimuthal equidistant, 2 Lambert
// azimuthal equal-area (these three are "globe" projections, turned by a 3-D
// rotation), 3 conic, 4 Bonne, 5 Mercator, 6 Miller, 7 equidistant
// cylindrical, 8 Sanson-Flamsteed, 9 Mollweide, 10 Eckert's 6th, 12 the
// Sanson-Flamsteed map with the south-western islands moved into an inset.
// Any other number projects every point onto the picture centre, and its
// inverse is (0, 0). Each projection is one unit of its own (geo/Proj*.h:
// its constants, plain and quick forward, exact inverse and facts); the
// view chooses its unit once when it is prepared, and again only after the
// centre, the scale or the projection number are set. A view prepared as a
// globe stays a globe until it is prepared again (a flat number set on it
// draws the orthographic globe), and a globe number set on a flat view
// draws nothing.
//
// Life of a view
//  - Make_LpxProperty sets the whole view and prepares it; the property
//    setters only store a field, and MaphyojiXYSRote then prepares the view
//    from the fields. A setter alone never changes what was prepared (scale
//    factors, rotation, tilt, eye point), but the projection formulas read
//    the centre, the scale, `mode`, `psyp`, `Kyori` and the flight values
//    live, as they stand.
//  - A fresh instance has every field zero: every point projects onto the
//    picture centre with the factor 1 until a view is prepared.
//
// Forward projection
//  - LHTtopicXY_LpsubM gives the offset from the picture centre, unclamped;
//    LHTtoPICXY1 and LHTtoPPXY1 reset `mode` to 0, clamp the offset (4095
//    pixels around the centre on the picture, half the printer area on the
//    printer) and add the centre.
//  - The result ("factor") is 1 for flat views; for a flat globe view in
//    mode 0 it is 1 on the visible and 0 on the hidden side; -1 for a hidden
//    globe point in mode -3; in the bird's-eye view (fukaku >= 10) the
//    perspective factor (1 at the map centre, 0 for hidden globe points,
//    0.01 for points level with or behind the eye).
//  - Drawing modes: 0 plain; -1 and -2 (line and area drawing) move a hidden
//    globe point onto the rim of the globe in its own direction and add its
//    quadrant bit (1, 2, 4, 8) to `siho`; -3 (place names) sends a hidden
//    globe point far outside the picture and, in the flight view, a point
//    above the horizon reference to y = -1000.
//  - Speed: in a flat view each point goes first through cheap polynomial
//    forms of the formulas with a bound on their error; wherever the bound
//    could change a rounded pixel, the factor or the visibility, the plain
//    formulas decide. Every result is the plain formulas' own, bit for bit
//    (tests/CLhtPicGolden_test.cpp holds their fingerprint).
//  - A step that fails arithmetically is skipped and the computation goes
//    on with what it had: a coordinate too large for 32 bits keeps its input
//    value, and the clamp then pins it to the picture edge. Nothing is
//    thrown, nothing loops: a position more than two turns out is brought
//    in once at the entry (the longitude by whole turns, the latitude to
//    its pole); NaN or infinite view values give finite, clamped points.
//
// Inverse (PicXYtoLht)
//  - Round trip: for a position P that a view draws on its picture (not
//    hidden, not behind the eye), with its longitude within a turn of the
//    prime meridian, PicXYtoLht(LHTtoPICXY1(P)) answers a position whose
//    LHTtoPICXY1 lands on the same pixel or on one of its four neighbours,
//    for every projection, the inset variant, every scale, heading, bank
//    and the bird's-eye view (tests/CLhtPicRoundTrip_test.cpp). Where one
//    pixel holds many positions, which one comes back is not specified:
//    the answer need not be P. Two places hold positions that the search
//    cannot always tell apart, and there the answer may land up to 20
//    pixels off (seldom, and only there): the fold of the bird's-eye globe
//    along its horizon, and the last degree before a Mollweide pole, where
//    a pixel spans more than a turn of longitude.
//  - How: every step of the forward pipeline is undone in turn (centre,
//    bank, psyp and the integer pixel factors, the flat maps' tilt, the
//    heading), then the projection's own drawn formula is solved exactly:
//    its truncated constants, the stretched Mercator (1.5) and Miller
//    (1.9), the Eckert and Mollweide forms as drawn (the Mollweide angle
//    as the bisection of the given scale leaves it, in teeth), the conic
//    and Bonne about their apex. The tilted globe has no closed inverse:
//    Newton's method walks the unrounded forward formulas. The answer
//    rounded to whole LHT units is taken as it is where it is certain to
//    project onto the pixel: the projection's unit bounds how far the
//    rounding can move its vector (not near a clipped row, a cut, the
//    globe's rim or a point that holds many positions), and on a flat view
//    without bank that moves the point less than 0.45 pixels from the
//    pixel's centre. Elsewhere a search over whole LHT units (the eight
//    neighbours in a fixed order, steps from the remaining miss down to
//    one unit, then steps of 100 pixels where that ends short; at most 40
//    passes each) settles the rounding; it stops on an exact hit and keeps
//    the first of equally good neighbours. Either way the answer is the
//    same. `mode` is left at 0.
//  - Pixels no position reaches (beyond the globe's disc, the Mercator rows
//    beyond 85 degrees, the conic beyond its cut) answer the nearest
//    position of the map's edge in that direction. Pixels more than 4095
//    from the centre are answered unclamped, as if the picture reached.
//  - Inside the inset box of projection 12 (115-138 E, 38-55 N) a picture
//    point that shows both a mainland place and an island is the island.
//  - Answers keep within a turn of the prime meridian when the centre does
//    (the conic repeats every two turns, the Bonne map's angle every turn
//    of its circle: the repeat within the turn is answered). Longitudes of
//    a full turn or more are reduced by whole turns (3600000 gives 0,
//    -3600000 gives 0), but not into -1800000..1800000; latitudes are
//    clamped to the poles. A view without scale answers its centre, a
//    projection number without formulas (0, 0). Nothing is thrown.
//
// Errors that reach the caller as runtime::Error (the view cannot be
// prepared at all): a twips-per-pixel value of 0 (11, division by zero) and
// a scale so small, or NaN, that the pixel factors overflow 32 bits (6). The
// fields set before the failing step keep their new values. Printer limits
// beyond the 32-bit range are error 6 when set.
//
// Single-threaded: `mode` and `siho` are working state between calls of
// LHTtopicXY_LpsubM, and the unit is chosen lazily, so one instance serves
// one drawing loop at a time. Project leaves mode and siho alone.
#include <cstdint>
#include <variant>

#include "geo/ProjAzimuthal.h"
#include "geo/ProjBonne.h"
#include "geo/ProjConic.h"
#include "geo/ProjEckert.h"
#include "geo/ProjEquidistantCylindrical.h"
#include "geo/ProjMercator.h"
#include "geo/ProjMiller.h"
#include "geo/ProjMollweide.h"
#include "geo/ProjOrthographic.h"
#include "geo/ProjSanson.h"
#include "geo/ProjSansonInset.h"

namespace geo {

class CLhtPic {
 public:
  // --- View set-up --------------------------------------------------------

  // Sets the whole view and prepares it. picprn 1 (printer) divides bai by
  // tppx so that the printer output, in twips, has the screen's physical
  // scale (error 11 when tppx is 0); Mpmbai keeps bai undivided.
  void Make_LpxProperty(int16_t picprn, int16_t zuho, int32_t psmx, int32_t psmy,
                        int32_t sbnowx, int32_t sbnowy, float bai, float houi, float fukaku,
                        int32_t tppx, int32_t tppy, int16_t Zarja, float Kyori, float rbank,
                        int32_t psyp);

  // Prepares the view from the fields for the given twips per pixel: scale
  // factors, heading, bank, depression, rotation and tilt, eye point. A
  // depression below 10 degrees is the flat view and forces Kyori to 0.
  void MaphyojiXYSRote(int32_t tppx, int32_t tppy);

  // Flight view: the picture point of the horizon reference.
  void MaphyojixyRote2(int32_t o_chipx, int32_t o_chipy);

  // The limits of the printer clamp come from the printer's drawing area:
  // int32(ScaleWidth) / 2 and int32(ScaleHeight) / 2 (integer division),
  // and are never less than the view's half size (psmx, psmy), so that a map
  // wider or taller than the page keeps every point of its own rectangle.
  // Until set they are that half size alone.
  void setPrinterScale(float scaleWidth, float scaleHeight);

  // --- Properties (fields as stored) --------------------------------------
  int32_t psmx() const { return psmx_; }
  void setPsmx(int32_t v) { psmx_ = v; }
  int32_t psmy() const { return psmy_; }
  void setPsmy(int32_t v) { psmy_ = v; }
  int32_t sbnowx() const { return sbnowx_; }
  void setSbnowx(int32_t v);
  int32_t sbnowy() const { return sbnowy_; }
  void setSbnowy(int32_t v);
  int16_t zuho() const { return zuho_; }
  void setZuho(int16_t v) {
    zuho_ = v;
    stale_ = true;
  }
  // Stored sign-extended in a 32-bit field; the get returns its low 16 bits.
  int16_t psyp() const { return static_cast<int16_t>(psyp_); }
  void setPsyp(int16_t v) { psyp_ = v; }
  float houi() const { return houi_; }
  void setHoui(float v) { houi_ = v; }
  void setKyori(float v) { Kyori_ = v; }  // no get
  float bai() const { return bai_; }
  void setBai(float v);
  int16_t Zarja() const { return Zarja_; }
  void setZarja(int16_t v) { Zarja_ = v; }
  int32_t Chipy() const { return Chipy_; }
  int32_t Chipx() const { return Chipx_; }
  float fukaku() const { return fukaku_; }
  void setFukaku(float v) { fukaku_ = v; }
  float rbank() const { return rbank_; }
  void setRbank(float v) { rbank_ = v; }
  float Mpmbai() const { return Mpmbai_; }
  void setMpmbai(float v) { Mpmbai_ = v; }
  float mpmpicbai() const { return mpmpicbai_; }
  int16_t mode() const { return mode_; }
  void setMode(int16_t v) { mode_ = v; }
  double picbai() const { return picbai_; }
  float picbaiptwx() const;  // pixels (printer: twips) per LHT unit
  float picbaiptwy() const;
  float Fukrad() const;  // sin((90 - fukaku) degrees)
  float Psype() const;   // cos((90 - fukaku) degrees)
  int32_t siho() const { return siho_; }
  void setSiho(int32_t v) { siho_ = v; }

  // True when the view may show the same longitudes twice, so that map data
  // must be drawn once more a whole turn away: a projection above 2 with a
  // view-state scale above 5000 or a centre more than 90 degrees from the
  // prime meridian.
  bool Get_w123mode() const;

  // --- Forward ------------------------------------------------------------

  // LHT in, picture point out (clamped to 4095 pixels around the centre);
  // sets mode to 0 first. Returns the factor.
  float LHTtoPICXY1(int32_t& retx, int32_t& rety) {
    mode_ = 0;
    if (stale_) refreshUnit();
    return picture_(*this, retx, rety);
  }
  // The same with the clamp of the given target (0 picture, 1 printer; any
  // other value pins every point to the centre).
  float LHTtoPPXY1(int32_t& retx, int32_t& rety, int16_t target);
  // The pipeline alone, with the current mode: LHT in, unclamped offset
  // from the picture centre out. linego 0 lets mode -3 in the bird's-eye
  // view send points behind the globe outside the picture.
  float LHTtopicXY_LpsubM(int32_t& x, int32_t& y, int16_t linego);

  // One position through the pipeline in the drawing mode `mode` (0, -1,
  // -2, -3 as above), without reading or writing mode and siho: the
  // unclamped offset from the picture centre (a coordinate too large for
  // 32 bits keeps the input's), the factor, and the quadrant bit a hidden
  // globe point moved onto the rim leaves (0 for every other point).
  struct Projected {
    int32_t x = 0, y = 0;
    float factor = 0;
    int32_t quadrant = 0;
  };
  Projected Project(int32_t x, int32_t y, int16_t mode, int16_t linego) {
    if (stale_) refreshUnit();
    Projected r;
    forward_(*this, x, y, mode, linego, r);
    return r;
  }
  // Project of each position (x[i], y[i]), i < count, into out[i], the
  // same results point by point: the unit is looked up once for the run
  // and its prepared values stay at hand, so long lists cost less.
  // With untilHidden the run ends after the first hidden globe position
  // moved onto the rim (quadrant not 0). Answers how many were projected.
  int32_t ProjectRun(const int32_t* x, const int32_t* y, int32_t count, int16_t mode,
                     int16_t linego, Projected* out, bool untilHidden = false) {
    if (stale_) refreshUnit();
    return run_(*this, x, y, count, mode, linego, out, untilHidden);
  }

  // --- The globe's visible side -------------------------------------------

  // On the flat globe views (0, 1, 2) and the orthographic globe in the
  // bird's-eye view the picture shows exactly the positions whose unit
  // vector u (SphereVector) has n . u >= c: a cap of the sphere bounded by
  // the horizon, a small circle (c = 0 on the orthographic globe, -0.99 on
  // the azimuthal maps, whose horizon lies near the antipode). a and b
  // complete n to an orthonormal basis along the picture's x and y (y
  // downwards), so atan2(u . b, u . a) is the direction in which u lies on
  // the picture from the cap's centre. `cap` is false for every other view
  // (flat maps, and the azimuthal maps in the bird's-eye view, whose hidden
  // side is decided after the azimuthal step): the other fields are then 0.
  struct GlobeSide {
    bool cap = false;
    double n[3] = {}, a[3] = {}, b[3] = {};
    double c = 0;
  };
  GlobeSide VisibleSide() const;
  // The unit vector of an LHT position (x east at 90 E, y south, z at 0 E
  // on the equator), with the view's truncated radians per LHT unit; and
  // back to LHT (unrounded; longitude within half a turn of 0).
  static void SphereVector(int32_t lx, int32_t ly, double u[3]);
  static void SphereToLht(const double u[3], double& lon, double& lat);
  // Whether the forward pipeline puts the position on the visible side of
  // the globe: its own decision, bit for bit (true on views that are not
  // globes).
  bool ShowsOnGlobe(int32_t lx, int32_t ly) const;
  // ShowsOnGlobe of each position (x[i], y[i]), i < count, into shown[i]
  // (1 or 0); any hidden one answers true.
  bool ShowsOnGlobeRun(const int32_t* x, const int32_t* y, int32_t count, uint8_t* shown) const;

  // --- Inverse ------------------------------------------------------------

  // Picture point in, LHT out. Returns 0. Leaves mode at 0 when it searched.
  int16_t PicXYtoLht(int32_t& x, int32_t& y) {
    if (stale_) refreshUnit();
    inverse_(*this, x, y);
    return 0;
  }

 private:
  // The chosen projection unit (geo/Proj*.h) and its entry points,
  // chosen together when the view is prepared or its centre, scale or
  // projection number change (see refreshUnit).
  using Unit = std::variant<proj::NoProjection, proj::Orthographic, proj::AzimuthalEquidistant,
                            proj::LambertAzimuthal, proj::Conic, proj::Bonne, proj::Mercator,
                            proj::Miller, proj::EquidistantCylindrical, proj::Sanson,
                            proj::Mollweide, proj::Eckert, proj::SansonInset>;
  // (The result is written through a reference: a value of mixed integer
  // and float fields would come back packed in registers and stall.)
  using ForwardFn = void (*)(CLhtPic&, int32_t, int32_t, int16_t, int16_t, Projected&);
  using RunFn = int32_t (*)(CLhtPic&, const int32_t*, const int32_t*, int32_t, int16_t, int16_t,
                            Projected*, bool);
  using InverseFn = void (*)(CLhtPic&, int32_t&, int32_t&);
  // LHTtoPICXY1's whole work after the unit is chosen: one call per point.
  using PictureFn = float (*)(CLhtPic&, int32_t&, int32_t&);
  template <class U>
  void use();
  void refreshUnit();

  static double Zuho_Picbai(int16_t z, float s, int32_t y0);
  void PicClamp(int32_t& x, int32_t& y, int16_t target) const;

  // The forward pipeline of unit U: the far positions brought in, the
  // quick path or the plain one, the bank.
  template <class U>
  static void forwardWith(CLhtPic& e, int32_t x, int32_t y, int16_t mode, int16_t linego,
                          Projected& r);
  // forwardWith for a run (ProjectRun): the quick path in the loop, every
  // point it leaves open by forwardOne, out of line.
  template <class U>
  static int32_t forwardRun(CLhtPic& e, const int32_t* x, const int32_t* y, int32_t count,
                            int16_t mode, int16_t linego, Projected* out, bool untilHidden);
  template <class U>
  static void forwardOne(CLhtPic& e, int32_t x, int32_t y, int16_t mode, int16_t linego,
                         Projected& r);
  // forwardWith in mode 0 and the picture's clamp (LHTtoPICXY1): the quick
  // path inline, and pictureWhole, the whole pipeline out of line, for
  // every point the quick path leaves open.
  template <class U>
  static float pictureWith(CLhtPic& e, int32_t& x, int32_t& y);
  template <class U>
  static float pictureWhole(CLhtPic& e, int32_t& x, int32_t& y);
  // The pixel and factor by the unit's quick forms, for flat views: false
  // where their error bound leaves the rounded pixel or a decision open.
  template <class U>
  [[gnu::always_inline]] bool quickForward(const U& unit, int32_t lx, int32_t ly, int16_t mode,
                                           int32_t& px, int32_t& py, double& F) const {
    return quickForwardBy(*this, unit, lx, ly, mode, px, py, F);
  }
  // What the quick path reads of the prepared view, under the view's own
  // names, to be held in registers through a run.
  struct QuickView {
    double sh_, ch_, pixelX_, pixelY_;
    int32_t psyp_;
    double pixelsPerUnit_;
  };
  [[gnu::always_inline]] QuickView quickView() const {
    return {sh_, ch_, pixelX_, pixelY_, psyp_, pixelsPerUnit_};
  }
  // quickForward with the view's values read from view (the view itself
  // or a QuickView of it).
  template <class U, class V>
  static bool quickForwardBy(const V& view, const U& unit, int32_t lx, int32_t ly, int16_t mode,
                             int32_t& px, int32_t& py, double& F);
  // The projection, heading, perspective and pixel steps by the formulas
  // as they stand. Returns the factor.
  template <class U>
  double plainForward(const U& unit, int32_t lx, int32_t ly, int16_t mode, int16_t linego,
                      Projected& r) const;
  double XY_Perspective(double v[3], int16_t linego, int16_t mode, int32_t& quadrant) const;

  // The inverse (see "Inverse" above): the exact inverse of the drawn
  // formulas, false where the view has no scale or no projection (the
  // answer is then the centre, or (0, 0)); the search settles the rounding.
  template <class U>
  static bool inverseWith(CLhtPic& e, double vx, double vy, double& lon, double& lat,
                          double& reach, double& err, bool allowQuick);
  // PicXYtoLht's whole work after the unit is chosen, with unit U: the
  // answers quickInverse finds certain inline, every other pixel by
  // inverseWhole (estimate and the search), out of line.
  template <class U>
  static void inverseOf(CLhtPic& e, int32_t& x, int32_t& y);
  template <class U>
  static void inverseWhole(CLhtPic& e, int32_t& x, int32_t& y);
  // estimate's certain answer by the unit's quick inverse on a view
  // without perspective, heading or bank; false wherever estimate would go
  // another way (then inverseWhole decides).
  template <class U>
  bool quickInverse(const U& unit, int32_t X, int32_t Y, int32_t& ax, int32_t& ay) const;
  // The estimate of unit U for the picture point (X, Y), LHT, and whether
  // it is certain: the answer's own forward lands on the pixel for sure
  // (the unit's reach over the rounding stays well inside the pixel), so
  // no search is needed.
  template <class U>
  bool estimate(int32_t& ax, int32_t& ay, int32_t X, int32_t Y, bool& certain);
  void PicXYtoLht_Refine(int32_t& ax, int32_t& ay, int32_t bx, int32_t by);
  int64_t missOf(int32_t ax, int32_t ay, int64_t tx, int64_t ty);
  int64_t searchAround(int32_t& ax, int32_t& ay, int64_t tx, int64_t ty, int64_t best, double pixels);
  bool vectorOfPixel(int32_t X, int32_t Y, double& vx, double& vy, bool byProducts = false) const;
  bool untilt(double& vx, double& vy) const;
  template <class U>
  bool inverseGlobeTilted(const U& unit, double vx, double vy, double& lon, double& lat) const;
  template <class U>
  bool tiltedOffset(const U& unit, double l, double p, double& X, double& Y) const;
  template <class U>
  double newtonGlobe(const U& unit, double tx, double ty, double& l, double& p) const;

  // Prepared view, in the order the view defines it.
  double Ex_ = 0, Ey_ = 0, Ez_ = 0;
  double M_[9] = {};  // centre and heading, row by row
  double T_[9] = {};  // depression, row by row
  int16_t globePerspective_ = 0;
  double hiddenThreshold_ = 0;
  double h_ = 0;
  double sh_ = 0, ch_ = 0;  // sin(-h), cos(-h)
  double sb_ = 0, cb_ = 0;  // sin(-rbank), cos(-rbank)
  int32_t Sx_ = 0, Sy_ = 0;
  double perSx_ = 0, perSy_ = 0;  // 1 / Sx_ and 1 / Sy_ (0 with the factor)
  double Dx_ = 0, Dy_ = 0;
  bool globe_ = false;
  bool perspective_ = false;
  int16_t mode_ = 0;
  double Fukrad_ = 0;
  double picbaiptwx_ = 0, picbaiptwy_ = 0;
  int32_t siho_ = 0;
  double picbai_ = 0;
  double Psype_ = 0;
  float Mpmbai_ = 0;
  float mpmpicbai_ = 0;
  int32_t psmx_ = 0, psmy_ = 0;
  int32_t sbnowx_ = 0, sbnowy_ = 0;
  int16_t zuho_ = 0;
  int32_t psyp_ = 0;
  float houi_ = 0;
  float Kyori_ = 0;
  float bai_ = 0;
  int16_t Zarja_ = 0;
  int32_t Chipy_ = 0;
  float fukaku_ = 0;
  float rbank_ = 0;
  int32_t Chipx_ = 0;

  // Derived once per view for the hot path.
  double sinFukrad_ = 0, cosFukrad_ = 0;  // of the stored Fukrad value
  double sinH_ = 0, cosH_ = 1;             // of h, for the inverse
  double pixelX_ = 0, pixelY_ = 0;  // Sx_ and Sy_ as doubles
  double pixelsPerUnit_ = 0;  // the larger pixel factor, times sqrt(2) with a heading
  int32_t printerLimitX_ = 0, printerLimitY_ = 0;

  // The unit, refreshed lazily after the centre, the scale or the
  // projection changed.
  bool stale_ = true;
  Unit unit_;
  ForwardFn forward_ = nullptr;
  RunFn run_ = nullptr;
  PictureFn picture_ = nullptr;
  InverseFn inverse_ = nullptr;
};

}  // namespace geo

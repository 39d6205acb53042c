#pragma once
// CMpm: the view of one map picture.
//
// The view is the centre and scale, the projection, heading, depression and
// eye-height factor, the picture it draws into with its twips per pixel, the
// drawing precision, smoothing and display style, the graticule setting, the
// palette file, and the values the flight view sets. CMpm keeps the scale
// rules (clamping, rounding bands, zoom steps, fitting an extent), key moves,
// length conversions, the perspective eye distance, and hands the whole view
// to a projection engine (CLhtPic). It reads the map attributes of an anchor
// in a tagged document, and loads and saves itself in the settings section
// "MAP" through its events.
//
// Units
//  - sbnowx, sbnowy: the map centre in LHT (1/10000 degree), x longitude.
//  - bai: LHT per millimetre of screen, one millimetre being 56.7 twips.
//  - houi (heading) and fukaku (depression) in degrees; rbank in radians.
//  - SctwX, SctwY: twips per pixel of the drawing target; psmx, psmy: half
//    the picture in pixels (on the printer: in twips).
//  - Rounding of reals to integers is halves to even; "\" truncates.
//
// The picture (Mappic) is borrowed. Members that measure it (key moves,
// fitting, Make_MpmProperty) take its ScaleWidth/ScaleHeight, which the
// owner keeps in pixels; without a picture they raise error 91. Kilometre
// conversions and fitting use the screen's twips per pixel.
//
// Errors: the members report nothing themselves (the owner reports what
// reaches it). Arithmetic that cannot be done never leaves a silent NaN or
// wrapped value behind: a result beyond its integer type is error 6
// (overflow), a kilometre conversion at a zero scale, zero twips per pixel
// or a horizontal line of sight is error 11 (division by zero).
#include <cstdint>

#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {
class Surface;
}

namespace geo {

class CLhtPic;

class CMpm {
 public:
  // The owner answers these (DESIGN: by-reference parameters are
  // references; an event left unanswered leaves the values as they are).
  class Events {
   public:
    virtual ~Events() = default;
    // D.MMSS latitude hh and longitude tt to LHT retx (x) and rety (y).
    // CMpm sets both to 0 before asking.
    virtual void HTtoLHT(float hh, float tt, int32_t& retx, int32_t& rety) {}
    // A settings value: section Tname, key Kom, default defs. dd arrives
    // holding the field's current value; the answer may be a number or the
    // text read from the settings file ("  1.5", " 138" ...).
    virtual void IniGet(const runtime::ustring& Tname, const runtime::ustring& Kom,
                        const runtime::Variant& defs, runtime::Variant& dd) {}
    // A settings value to store as text.
    virtual void IniPutStr(const runtime::ustring& Tname, const runtime::ustring& Kom,
                           const runtime::ustring& dd) {}
  };

  static constexpr float kBaiMax = 100000.0f;
  static constexpr float kBaiMin = 1.0f;
  static constexpr double kTwipsPerMm = 56.7;

  void setEvents(Events* events) { events_ = events; }

  // --- properties: each stores the value unchanged, except bai ---
  int16_t MSmooth() const { return MSmooth_; }
  void setMSmooth(int16_t v) { MSmooth_ = v; }
  int16_t Mseido() const { return Mseido_; }
  void setMseido(int16_t v) { Mseido_ = v; }
  int16_t HyojiStyle() const { return HyojiStyle_; }
  void setHyojiStyle(int16_t v) { HyojiStyle_ = v; }
  float Fukakubai() const { return Fukakubai_; }
  void setFukakubai(float v) { Fukakubai_ = v; }
  int16_t KeiIntval() const { return KeiIntval_; }
  void setKeiIntval(int16_t v) { KeiIntval_ = v; }
  platform::Surface* Mappic() const { return Mappic_; }
  void setMappic(platform::Surface* pic) { Mappic_ = pic; }
  int32_t SctwX() const { return SctwX_; }
  void setSctwX(int32_t v) { SctwX_ = v; }
  int32_t SctwY() const { return SctwY_; }
  void setSctwY(int32_t v) { SctwY_ = v; }
  int32_t psmx() const { return psmx_; }
  void setPsmx(int32_t v) { psmx_ = v; }
  int32_t psmy() const { return psmy_; }
  void setPsmy(int32_t v) { psmy_ = v; }
  int32_t sbnowx() const { return sbnowx_; }
  void setSbnowx(int32_t v) { sbnowx_ = v; }
  int32_t sbnowy() const { return sbnowy_; }
  void setSbnowy(int32_t v) { sbnowy_ = v; }
  int16_t zuho() const { return zuho_; }
  void setZuho(int16_t v) { zuho_ = v; }
  float bai() const { return bai_; }
  // Stores the value held to BaiMin..BaiMax (anything not at least 1, NaN
  // included, becomes 1); the zoom steps then start from it.
  void setBai(float v);
  float houi() const { return houi_; }
  void setHoui(float v) { houi_ = v; }
  float fukaku() const { return fukaku_; }
  void setFukaku(float v) { fukaku_ = v; }
  float Kyori() const { return Kyori_; }
  void setKyori(float v) { Kyori_ = v; }
  float rbank() const { return rbank_; }
  void setRbank(float v) { rbank_ = v; }
  int16_t psyp() const { return psyp_; }
  void setPsyp(int16_t v) { psyp_ = v; }
  int16_t Zarja() const { return Zarja_; }
  void setZarja(int16_t v) { Zarja_ = v; }
  const runtime::ustring& palfname() const { return palfname_; }
  void setPalfname(runtime::ustring_view v) { palfname_ = runtime::ustring(v); }

  float BaiMax() const { return kBaiMax; }
  float BaiMin() const { return kBaiMin; }
  // The quick display style of moves: 2 for MSmooth 1 or 3, 3 for 2, else 0.
  int16_t MoveStyle() const;
  // The unrounded scale the zoom steps work on.
  float baiRaw() const { return baiRaw_; }

  // --- methods ---

  // Before each drawing: the eye distance Kyori (unless in flight, Zarja
  // not 0), divided by 5 outside the three azimuthal projections; the
  // graticule setting reset to 0 when it would be too dense at this scale;
  // psmx, psmy from the picture (mPicprn 1: times SctwX, SctwY, in twips).
  // A step that cannot be computed (a negative Fukakubai, a scale of 0 or
  // below for the density test) is skipped and the next one runs.
  void Make_MpmProperty(int16_t mPicprn);
  // Make_MpmProperty, then the view into mlpX and mlpX prepared with
  // SctwX, SctwY. On the printer (mPicprn 1) mlpX takes bai / SctwX
  // (error 11 when SctwX is 0) and Mpmbai keeps bai.
  void Make_LpxProperty(CLhtPic& mlpX, int16_t mPicprn);
  // The rounded scale at which px (longitude) x py (latitude), in LHT,
  // just fits the picture; a zero px or py becomes 1, in the caller's
  // variables too. The unrounded value becomes the zoom steps' start;
  // bai itself is not changed. A picture side or a screen resolution below
  // one counts as one, so an empty picture never divides by zero.
  float IdohKeiwtoBai2(int32_t& px, int32_t& py);
  // Zoom step: mode 1 multiplies the unrounded scale by 1.5, 2 by 3.375,
  // -1 divides by 1.5, -2 by 3.375, any other mode leaves it; bai becomes
  // its rounding, unclamped.
  void Map_Kakushuku(int16_t mode);
  // The rounding bands: halves up to 100, steps of 5 up to 1000, 50 up to
  // 10000 and 500 up to 100000, each after rounding to a half and cutting
  // down to the step; below 1, above 100000 (and NaN) unchanged.
  float Hos_Mapbai(float bai) const;
  // Key move: each axis moves by the sign of its mode (mode2 > 0 north), a
  // quarter of the picture's extent. With a modifier held (shift not 0) the
  // step is an eighth, always in the mode's direction.
  void MapMove(int16_t mode1, int16_t mode2, int16_t shift);
  // Kilometres to pixels (16-bit) and pixels to kilometres at this view.
  // The two are not inverses: each serves its own caller.
  int16_t KirotoPicXY(double kiro) const;
  double PicXYtoKiro(int16_t xy) const;
  // round(picsize x bai): the LHT length that picsize millimetres cover.
  int32_t PicztoLHTz(int16_t picsize) const;
  // Reads and writes the section "MAP" through IniGet and IniPutStr.
  void Init();
  void Term();
  // Applies the map attributes of a tagged-document anchor: POS=, BAI=,
  // IDOH= with KEIW=, HOUI=, FUKAKU=, PROJECTION=; the scale of BAI= and of
  // the spans goes through bai, so it stays 1..100000. Answers 0 for an empty
  // text, 2 when any attribute set the view, else 1 (a non-empty text
  // always resets heading and depression unless it gives them).
  int16_t HtmlContCode_Map(runtime::ustring_view htc);

 private:
  void pictureSize(double& w, double& h) const;

  Events* events_ = nullptr;

  runtime::ustring palfname_;
  float Fukakubai_ = 0;
  int16_t KeiIntval_ = 0;
  int16_t HyojiStyle_ = 0;
  int16_t MSmooth_ = 0;
  int16_t Mseido_ = 0;
  float baiRaw_ = 0;
  platform::Surface* Mappic_ = nullptr;
  int32_t SctwX_ = 0, SctwY_ = 0;
  int32_t psmx_ = 0, psmy_ = 0;
  int32_t sbnowx_ = 0, sbnowy_ = 0;
  int16_t zuho_ = 0;
  float bai_ = 0;
  float houi_ = 0;
  float fukaku_ = 0;
  int16_t Zarja_ = 0;
  float Kyori_ = 0;
  float rbank_ = 0;
  int16_t psyp_ = 0;
};

}  // namespace geo

#include "geo/CMpm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geo/CLhtPic.h"
#include "geo/CMpmstr.h"
#include "geo/WinHtml.h"
#include "platform/Application.h"
#include "platform/Surface.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace geo {

using runtime::ustring;
using runtime::ustring_view;
using runtime::Variant;

namespace {

constexpr double kRadPerDegree = 0.0174533;
constexpr double kLhtPer90 = 0.00000111111;
const ustring kSection = u"MAP";

// A number at the start of an attribute value. The view's fields are
// singles, so a text without a number, or with one beyond the single range,
// counts as no number.
double Number(ustring_view s) {
  try {
    const double v = runtime::Val(s);
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
  } catch (const runtime::Error&) {
    return 0;
  }
}

float Single(double v) { return static_cast<float>(v); }

double ScreenTwipsPerPixel() { return platform::Screen::TwipsPerPixelX(); }

// Reads one settings value into a field: dd starts as the field's value, so
// an unanswered request leaves it; an answer that does not convert to the
// field's type (a word where a number belongs, a number beyond the type)
// leaves it too.
template <class T>
void Get(CMpm::Events* ev, const ustring& key, const Variant& defs, T& field) {
  if (!ev) return;
  Variant dd{field};
  ev->IniGet(kSection, key, defs, dd);
  runtime::ResumeNext([&] { field = runtime::VariantAs<T>(dd); });
}

}  // namespace

void CMpm::setBai(float v) {
  if (v > kBaiMax) v = kBaiMax;
  if (!(v >= kBaiMin)) v = kBaiMin;  // NaN too
  bai_ = v;
  baiRaw_ = v;
}

int16_t CMpm::MoveStyle() const {
  switch (MSmooth_) {
    case 1:
    case 3:
      return 2;
    case 2:
      return 3;
    default:
      return 0;
  }
}

void CMpm::pictureSize(double& w, double& h) const {
  if (!Mappic_) throw runtime::Error(runtime::ErrObjectNotSet);
  w = Mappic_->ScaleWidth();
  h = Mappic_->ScaleHeight();
}

void CMpm::Make_MpmProperty(int16_t mPicprn) {
  if (Zarja_ == 0 && Fukakubai_ >= 0) {
    const double perPixel = double(SctwX_) * bai_ / kTwipsPerMm;
    Kyori_ = Fukakubai_ == 100.0f
                 ? float(perPixel * bai_ * kLhtPer90)
                 : float(std::sqrt(double(Fukakubai_)) * 1000.0 * perPixel * kLhtPer90);
  }
  if (zuho_ < 0 || zuho_ > 2) Kyori_ = Kyori_ / 5.0f;

  // The graticule would be too dense at this scale. Without a logarithm
  // (scale 0 or below) or with a zero divisor there is no limit to test.
  if (bai_ > 0) {
    const double divisor = std::log(double(bai_)) + 0.1;
    if (divisor != 0 && (KeiIntval_ / 256) > 50.0 / divisor) KeiIntval_ = 0;
  }

  double w, h;
  pictureSize(w, h);
  int32_t x = runtime::CLng(w) / 2;
  int32_t y = runtime::CLng(h) / 2;
  if (mPicprn == 1) {
    x = runtime::CheckedInt32(int64_t(x) * SctwX_);
    y = runtime::CheckedInt32(int64_t(y) * SctwY_);
  }
  psmx_ = x;
  psmy_ = y;
}

void CMpm::Make_LpxProperty(CLhtPic& mlpX, int16_t mPicprn) {
  Make_MpmProperty(mPicprn);
  mlpX.setBai(bai_);
  if (mPicprn == 1) {
    if (SctwX_ == 0) throw runtime::Error(runtime::ErrDivisionByZero);
    mlpX.setBai(bai_ / float(SctwX_));
  }
  mlpX.setPsmx(psmx_);
  mlpX.setPsmy(psmy_);
  mlpX.setSbnowx(sbnowx_);
  mlpX.setSbnowy(sbnowy_);
  mlpX.setHoui(houi_);
  mlpX.setFukaku(fukaku_);
  mlpX.setZuho(zuho_);
  mlpX.setZarja(Zarja_);
  mlpX.setKyori(Kyori_);
  mlpX.setRbank(rbank_);
  mlpX.setPsyp(psyp_);
  mlpX.setMpmbai(bai_);
  mlpX.MaphyojiXYSRote(SctwX_, SctwY_);
}

float CMpm::IdohKeiwtoBai2(int32_t& px, int32_t& py) {
  if (px == 0) px = 1;
  if (py == 0) py = 1;
  double w, h;
  pictureSize(w, h);
  w = std::max(w, 1.0);
  h = std::max(h, 1.0);
  const double t = std::max(ScreenTwipsPerPixel(), 1.0);
  const double s = std::sin((90.0 - fukaku_) * kRadPerDegree);
  if (w / h * s >= double(px) / double(py))
    baiRaw_ = float(py * kTwipsPerMm / h / t);  // the latitude extent decides
  else
    baiRaw_ = float(px * kTwipsPerMm / w / t);
  return Hos_Mapbai(baiRaw_);
}

void CMpm::Map_Kakushuku(int16_t mode) {
  switch (mode) {
    case 1:
      baiRaw_ = float(baiRaw_ * 1.5);
      break;
    case 2:
      baiRaw_ = float(baiRaw_ * 3.375);
      break;
    case -1:
      baiRaw_ = float(baiRaw_ / 1.5);
      break;
    case -2:
      baiRaw_ = float(baiRaw_ / 3.375);
      break;
    default:
      break;
  }
  bai_ = Hos_Mapbai(baiRaw_);
}

float CMpm::Hos_Mapbai(float a) const {
  // Each band: its upper limit and the step it is cut down to, counted in
  // halves of the rounded double value.
  struct Band {
    float upTo;
    int32_t halves;  // 1: halves; 10: steps of 5; 100: 50; 1000: 500
  };
  static constexpr Band kBands[] = {{100, 1}, {1000, 10}, {10000, 100}, {100000, 1000}};
  if (!(a >= 1.0f) || a > 100000.0f) return a;
  const int32_t r = runtime::CLng(2.0 * a);
  for (const Band& b : kBands)
    if (a <= b.upTo) return float((r / b.halves) * b.halves) / 2.0f;
  return a;
}

void CMpm::MapMove(int16_t mode1, int16_t mode2, int16_t shift) {
  double w, h;
  pictureSize(w, h);
  // A quarter of the picture; with a modifier held a finer eighth. The
  // divisor is never zero and never turns the direction round.
  const double divisor = shift == 0 ? 2.0 : 4.0;
  auto step = [&](int16_t mode, double size, int32_t tw, int32_t& centre) {
    const int dir = mode > 0 ? 1 : (mode < 0 ? -1 : 0);
    if (dir == 0) return;
    const double half = runtime::CLng(size) / 2;
    centre = runtime::CLng(half * dir * (bai_ / kTwipsPerMm * tw) / divisor + centre);
  };
  step(mode1, w, SctwX_, sbnowx_);
  step(mode2, h, SctwY_, sbnowy_);
}

int16_t CMpm::KirotoPicXY(double kiro) const {
  const double t = ScreenTwipsPerPixel();
  const double s = std::sin((90.0 - fukaku_) * kRadPerDegree);
  if (t == 0 || bai_ == 0) throw runtime::Error(runtime::ErrDivisionByZero);
  const double perKm = kTwipsPerMm / t / bai_ * s;
  if (perKm == 0) throw runtime::Error(runtime::ErrDivisionByZero);
  return runtime::CInt(kiro / perKm);
}

double CMpm::PicXYtoKiro(int16_t xy) const {
  const double t = ScreenTwipsPerPixel();
  const double s = std::sin((90.0 - fukaku_) * kRadPerDegree);
  return bai_ * (xy * t * s / kTwipsPerMm / 10.0) / 10.0;
}

int32_t CMpm::PicztoLHTz(int16_t picsize) const { return runtime::CLng(double(picsize) * bai_); }

void CMpm::Init() {
  const int32_t screenHeight = std::max<int32_t>(platform::Screen::Height(), 1);
  Get(events_, u"PalName", Variant(u"ap00.pal"), palfname_);
  Get(events_, u"PosX", Variant(int32_t(1383000)), sbnowx_);
  Get(events_, u"PosY", Variant(int32_t(367000)), sbnowy_);
  Get(events_, u"Mapzu", Variant(int16_t(0)), zuho_);
  Get(events_, u"Mbais", Variant(int32_t(100000000 / screenHeight)), bai_);
  Get(events_, u"Houi", Variant(u"0"), houi_);
  Get(events_, u"Fukaku2", Variant(u"0"), fukaku_);
  Get(events_, u"Fukbai", Variant(u"5"), Fukakubai_);
  Get(events_, u"Smooth", Variant(int16_t(1)), MSmooth_);
  Get(events_, u"Seido", Variant(int16_t(1)), Mseido_);
  Get(events_, u"IKint", Variant(int16_t(0)), KeiIntval_);
  baiRaw_ = bai_;
}

void CMpm::Term() {
  if (!events_) return;
  auto put = [&](const char16_t* key, const ustring& text) {
    events_->IniPutStr(kSection, key, text);
  };
  put(u"PalName", palfname_);
  put(u"PosX", runtime::Str(sbnowx_));
  put(u"PosY", runtime::Str(sbnowy_));
  put(u"Mapzu", runtime::Str(zuho_));
  put(u"Mbais", runtime::Str(bai_));
  put(u"Houi", runtime::Str(houi_));
  put(u"Fukaku2", runtime::Str(fukaku_));
  put(u"Fukbai", runtime::Str(Fukakubai_));
  put(u"Smooth", runtime::Str(MSmooth_));
  put(u"Seido", runtime::Str(Mseido_));
  put(u"IKint", runtime::Str(KeiIntval_));
}

int16_t CMpm::HtmlContCode_Map(ustring_view htc) {
  if (htc.empty()) return 0;
  int16_t result = 1;
  auto ask = [&](float hh, float tt, int32_t& x, int32_t& y) {
    x = 0;
    y = 0;
    if (events_) events_->HTtoLHT(hh, tt, x, y);
  };

  const ustring pos = WinHtml::GetAttrValue(htc, u"POS=");
  if (!pos.empty() && pos.find(u',') != ustring::npos) {
    int32_t x, y;
    ask(Single(Number(WinHtml::CommaHead(pos))), Single(Number(WinHtml::CommaTail(pos))), x, y);
    sbnowx_ = x;
    sbnowy_ = y;
    result = 2;
  }

  const double scale = Number(WinHtml::GetAttrValue(htc, u"BAI="));
  if (runtime::Round(scale) != 0) {
    setBai(Single(scale));  // held to the scale's limits like every other setting
    result = 2;
  }

  const double idoh = Number(WinHtml::GetAttrValue(htc, u"IDOH="));
  const double keiw = Number(WinHtml::GetAttrValue(htc, u"KEIW="));
  if (idoh != 0 && keiw != 0) {
    int32_t lon, lat;
    ask(Single(idoh), Single(keiw), lon, lat);
    setBai(IdohKeiwtoBai2(lon, lat));
    result = 2;
  }

  const ustring houi = WinHtml::GetAttrValue(htc, u"HOUI=");
  if (!houi.empty()) {
    houi_ = Single(Number(houi));
    result = 2;
  } else {
    houi_ = 0;
  }

  const double fukaku = Number(WinHtml::GetAttrValue(htc, u"FUKAKU="));
  if (runtime::Round(fukaku) != 0) {
    fukaku_ = Single(90.0 - fukaku);
    result = 2;
  } else {
    fukaku_ = 0;
  }

  const ustring projection = WinHtml::GetAttrValue(htc, u"PROJECTION=");
  if (!projection.empty()) {
    const int16_t n = CMpmstr().GetProj(projection);
    if (n > 0) {
      zuho_ = static_cast<int16_t>(n - 1);
      return 2;
    }
  }
  return result;
}

}  // namespace geo

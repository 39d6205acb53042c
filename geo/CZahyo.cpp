#include "geo/CZahyo.h"

#include <cmath>

#include "geo/LhtRange.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace geo {
namespace {

using runtime::CLng;
using std::u16string;

const double kPi = 4.0 * std::atan(1.0);

// A position's longitude and latitude for the members that take positions:
// wrapped and clamped once, non-numbers read as 0.
double EntryLongitude(double a) { return std::isfinite(a) ? LhtRange::WrapLongitude(a) : 0.0; }
double EntryLatitude(double a) { return std::isfinite(a) ? LhtRange::ClampLatitude(a) : 0.0; }

// Degrees, minutes and tenths of a second of a map-unit value; every part
// carries the sign of the value.
struct Dmst {
  int64_t d;
  int32_t m;
  int32_t u;
};

Dmst SplitTenths(int64_t a) {
  Dmst p;
  p.d = a / 10000;
  const int32_t r = static_cast<int32_t>(a - p.d * 10000);
  const int32_t t = CLng(r * 3.6);
  p.m = t / 600;
  p.u = t - p.m * 600;
  return p;
}

float ComposeHT(const Dmst& p) {
  return static_cast<float>(static_cast<double>(p.d) + p.m / 100.0 + p.u / 100000.0);
}

// 59.5 seconds and more round up into the next minute (and degree), the way
// the texts round them, so that no text ever shows 60 seconds.
float CarriedHT(int64_t a) {
  Dmst p = SplitTenths(a);
  if (p.u >= 595) {
    ++p.m;
    p.u = 0;
    if (p.m == 60) {
      p.m = 0;
      ++p.d;
    }
  } else if (p.u <= -595) {
    --p.m;
    p.u = 0;
    if (p.m == -60) {
      p.m = 0;
      --p.d;
    }
  }
  return ComposeHT(p);
}

u16string LatitudeText(int64_t a) { return runtime::Format(CarriedHT(a), u"00.0000"); }
u16string LongitudeText(int64_t a) { return runtime::Format(CarriedHT(a), u"000.0000"); }

// Hemisphere letter and the D.MMSS text of the magnitude ("N35.3045",
// "E139.4530"); the N/S/E/W texts and the parts are cut from it by column.
u16string LatitudeNS(int32_t idaty) {
  const int64_t y = static_cast<int64_t>(EntryLatitude(idaty));
  return (y < 0 ? u"S" : u"N") + LatitudeText(y < 0 ? -y : y);
}

u16string LongitudeEW(int32_t idatx) {
  const int64_t x = static_cast<int64_t>(EntryLongitude(idatx));
  return (x < 0 ? u"W" : u"E") + LongitudeText(x < 0 ? -x : x);
}

// The number in a slice of such a text.
int16_t Part(const u16string& t, long start, long length) {
  return runtime::CInt(runtime::Val(runtime::Mid(t, start, length)));
}

}  // namespace

// ---- grid squares ---------------------------------------------------------

void CZahyo::MeshUnits(float lat, float lon, int32_t& w, int32_t& x) {
  // A first-level square is 40 minutes high and one degree wide: scaling
  // the latitude by 1.5 makes both one "degree" of map units.
  w = CLng(HTtoLHT(lat) * 1.5);
  x = HTtoLHT(lon);
}

int32_t CZahyo::HTtoMesh1(float lat, float lon) {
  int32_t w, x;
  MeshUnits(lat, lon, w, x);
  return (w / 10000) * 100 + (x / 10000) - 100;
}

int32_t CZahyo::HTtoMesh2(float lat, float lon) {
  int32_t w, x;
  MeshUnits(lat, lon, w, x);
  const int32_t row = static_cast<int32_t>(runtime::Int((w % 10000) * 0.0008));
  const int32_t column = static_cast<int32_t>(runtime::Int((x % 10000) * 0.0008));
  return HTtoMesh1(lat, lon) * 100 + row * 10 + column;
}

float CZahyo::KokudotoHT(int32_t kokxy) {
  const int32_t d = kokxy / 36000;
  const int32_t m = (kokxy % 36000) / 600;
  const int32_t s = (kokxy % 600) / 10;
  return static_cast<float>(d + m / 100.0 + s / 10000.0);
}

// ---- datum shift ----------------------------------------------------------

void CZahyo::TokyoToWGS84(int32_t& retx, int32_t& rety) {
  const double x = EntryLongitude(retx), y = EntryLatitude(rety);
  const int32_t y2 = CLng(y - 0.00010695 * y + 0.000017464 * x + 46.017);
  retx = CLng(x - 0.000046038 * y2 - 0.000083043 * x + 100.4);
  rety = y2;
}

void CZahyo::WGS84toTokyo(int32_t& retx, int32_t& rety) {
  const double x = EntryLongitude(retx), y = EntryLatitude(rety);
  const int32_t y2 = CLng(y + 0.00010696 * y - 0.000017467 * x - 46.02);
  retx = CLng(x + 0.000046047 * y2 + 0.000083049 * x - 100.41);
  rety = y2;
}

void CZahyo::LHTOtoLHT(int32_t& retx, int32_t& rety) {
  retx = static_cast<int32_t>(EntryLongitude(retx * 10.0 + 1350000.0));
  rety = static_cast<int32_t>(EntryLatitude(rety * 10.0 + 350000.0));
}

// ---- D.MMSS and the other number forms to map units -----------------------

int32_t CZahyo::HTtoLHT(float ht) {
  const double v = ht;
  if (!(v >= -360.0 && v <= 360.0)) return 0;  // NaN fails the test too
  const int32_t a = CLng(v * 10000.0);
  int32_t result = (a / 10000) * 10000;
  const int32_t mmss = a % 10000;
  if (mmss != 0) {
    const int32_t m = mmss / 100, s = mmss % 100;
    result += CLng((m * 60 + s) / 0.36);
  }
  return result;
}

void CZahyo::HTtoLHTA(float hh, float tt, int32_t& retx, int32_t& rety) {
  retx = HTtoLHT(tt);
  rety = HTtoLHT(hh);
}

void CZahyo::LMLtoLHT(float hh, float tt, int32_t& retx, int32_t& rety) {
  retx = CLng(EntryLongitude(runtime::Round(tt * 10000.0)));
  rety = CLng(EntryLatitude(runtime::Round(hh * 10000.0)));
}

void CZahyo::SEKItoLHT(float sekk, float seki, int32_t& retx, int32_t& rety) {
  retx = SEKtoLHT(sekk);
  rety = SEItoLHT(seki);
}

int32_t CZahyo::SEKtoLHT(float seikei) {
  double v = seikei;
  if (!std::isfinite(v)) return 0;
  // HHMMSS: taking whole multiples of 240000 off the magnitude takes whole
  // days off the hours and leaves minutes and seconds alone.
  if (std::fabs(v) > 240000.0) v = std::fmod(v, 240000.0);
  const int32_t h = CLng(v) / 10000;
  const int32_t m = CLng(v - h * 10000.0) / 100;
  const int32_t s = CLng(v - h * 10000.0 - m * 100.0);
  const double seconds = h * 3600.0 + m * 60.0 + s;
  return h < 12 ? CLng(-seconds * 36000.0 / 864.0) : CLng(3600000.0 - seconds * 36000.0 / 864.0);
}

int32_t CZahyo::SEItoLHT(float seii) { return HTtoLHT(static_cast<float>(seii / 10000.0)); }

// ---- texts ----------------------------------------------------------------

float CZahyo::LHTtoHTCarry(int64_t a) { return CarriedHT(a); }

float CZahyo::LTtoSEK(int64_t a) {
  // Right ascension runs westward from the meridian of longitude 0, which is
  // 24 h (not 0 h) so that the text never reads 00h.
  const double v = a < 0 ? -static_cast<double>(a) : 3600000.0 - static_cast<double>(a);
  const double c = v * 864.0 / 36000.0;  // seconds of time
  const int32_t h = CLng(c) / 3600;
  const int32_t r = CLng(c - h * 3600.0);
  const int32_t m = r / 60;
  const int32_t s = CLng(r - m * 60.0);
  return static_cast<float>(h * 10000 + m * 100 + s);
}

u16string CZahyo::LHtoHStr(int32_t dd) { return LatitudeText(dd); }

u16string CZahyo::LTtoTStr(int32_t dd) { return LongitudeText(dd); }

u16string CZahyo::LTtoSEKStr(int32_t dd) {
  return runtime::Format(LTtoSEK(static_cast<int64_t>(EntryLongitude(dd))), u"000000.0");
}

u16string CZahyo::LHtoSEIStr(int32_t dd) {
  // The product stays a single like the stored value, so that a half second
  // held as ...4999 or ...5001 rounds the same way.
  const float ddmmss = CarriedHT(dd) * 10000.0f;
  return runtime::Format(ddmmss, u"000000");
}

float CZahyo::LHTtoHT(int32_t ind) { return ComposeHT(SplitTenths(ind)); }

int32_t CZahyo::DMStoLHT(int16_t dd, int16_t mm, int16_t ss) {
  const double v = dd < 0 ? dd - mm / 100.0 - ss / 10000.0 : dd + mm / 100.0 + ss / 10000.0;
  return HTtoLHT(static_cast<float>(v));
}

void CZahyo::GetIdoHMS(int32_t idaty, int16_t& dd, int16_t& mm, int16_t& ss) {
  const u16string t = LatitudeNS(idaty);  // "N35.3045"
  dd = runtime::CInt(runtime::Sgn(EntryLatitude(idaty)) * runtime::Val(runtime::Mid(t, 2, 2)));
  mm = Part(t, 5, 2);
  ss = runtime::CInt(runtime::Val(runtime::Right(t, 2)));
}

void CZahyo::GetKdoHMS(int32_t idatx, int16_t& dd, int16_t& mm, int16_t& ss) {
  const u16string t = LongitudeEW(idatx);  // "E139.4530"
  dd = runtime::CInt(runtime::Sgn(EntryLongitude(idatx)) * runtime::Val(runtime::Mid(t, 2, 3)));
  mm = Part(t, 6, 2);
  ss = runtime::CInt(runtime::Val(runtime::Right(t, 2)));
}

u16string CZahyo::FormIdoNS(int32_t idaty, int16_t mode) {
  const u16string t = LatitudeNS(idaty);
  const u16string s = runtime::Left(t, 3) + u"." + runtime::Mid(t, 5, 2) + u"'" + runtime::Right(t, 2);
  return mode == 0 ? runtime::Left(s, 6) : s;
}

u16string CZahyo::FormKdoEW(int32_t idatx, int16_t mode) {
  const u16string t = LongitudeEW(idatx);
  const u16string s = runtime::Left(t, 4) + u"." + runtime::Mid(t, 6, 2) + u"'" + runtime::Right(t, 2);
  return mode == 0 ? runtime::Left(s, 7) : s;
}

u16string CZahyo::FormSEK(int32_t idatx) {
  const u16string p = LTtoSEKStr(idatx);  // "180000.0"
  return runtime::Left(p, 2) + u"h" + runtime::Mid(p, 3, 2) + u"m" + runtime::Mid(p, 5) + u"s";
}

u16string CZahyo::FormSEI(int32_t idaty) { return LHtoHStr(idaty); }

// ---- navigation text, radians, attribute texts -----------------------------

void CZahyo::NavintoLHT(std::u16string_view nstr, int32_t& px, int32_t& py) {
  using runtime::Mid;
  // Degrees "." minutes seconds tenths: the tenths only round the seconds.
  auto column = [&](long deg, long min, long sec, long tenth) {
    const u16string ht = Mid(nstr, deg, 3) + u"." + Mid(nstr, min, 2) + Mid(nstr, sec, 2) + Mid(nstr, tenth, 1);
    return HTtoLHT(static_cast<float>(runtime::Val(ht)));
  };
  int32_t y = column(4, 8, 12, 15);
  int32_t x = column(22, 26, 30, 33);
  TokyoToWGS84(x, y);
  px = x;
  py = y;
}

int32_t CZahyo::RADtoLHT(double rad) {
  if (!std::isfinite(rad)) return 0;
  return CLng(LhtRange::WrapLongitude(runtime::Round(rad * 1800000.0 / kPi)));
}

double CZahyo::LHTtoRAD(int32_t lht) { return lht / 1800000.0 * kPi; }

u16string CZahyo::FormPos(int16_t mode, int32_t idatx, int32_t idaty) {
  switch (mode) {
    case 1:
      return u"SCPS=\"" + runtime::Hex(idaty) + u"," + runtime::Hex(idatx) + u"\"";
    case 2:
      return u"dLAT=" + runtime::CStr(idaty / 10000.0) + u" dLON=" + runtime::CStr(idatx / 10000.0);
    default:
      return u"POS=\"" + LHtoHStr(idaty) + u"," + LTtoTStr(idatx) + u"\"";
  }
}

}  // namespace geo

/*
 * Turns the position attribute of a list-page tag into map units. The text form of HtmlPosSub
 * parses into the member tag_ and hands it to the tag form, which does the choosing. The halves of
 * a POS value go through ReadDmsPart, which tries integer arithmetic first and falls back to
 * single precision; the other forms are converted on the spot or by CZahyo. px and py are written
 * only on paths that answer true.
 */
#include "placefiles/CShsFHtmS.h"

#include "geo/CZahyo.h"
#include "placefiles/ListText.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using geo::CZahyo;
using runtime::ustring_view;

constexpr int kFineDecimals = 6;
constexpr int64_t kHundredthsPerDegree = 360000;
constexpr int64_t kHundredthsPerUnit = 36;  // one map unit is 0.36 arc seconds
constexpr int64_t kMaxDmsDegrees = 360;     // beyond this D.MMSS reads as 0

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// D.MMSSss with exactly six decimals, read exactly; false for any other text.
bool ReadFineDms(ustring_view t, int32_t& units) {
  bool negative = false;
  if (!t.empty() && (t[0] == u'-' || t[0] == u'+')) {
    negative = t[0] == u'-';
    t.remove_prefix(1);
  }
  const size_t dot = t.find(u'.');
  // At most four digits before the point keep deg below 10000, so the sums below cannot overflow.
  // A text with another number of decimals is left to the single-precision reading.
  if (dot == ustring_view::npos || dot == 0 || dot > 4 || t.size() - dot - 1 != kFineDecimals) {
    return false;
  }
  int64_t deg = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (!IsDigit(t[i])) return false;
    deg = deg * 10 + (t[i] - u'0');
  }
  int d[kFineDecimals];
  for (int i = 0; i < kFineDecimals; ++i) {
    const char16_t c = t[dot + 1 + i];
    if (!IsDigit(c)) return false;
    d[i] = c - u'0';
  }
  // This counts as read, so ReadDmsPart does not try the text a second time as a single.
  if (deg > kMaxDmsDegrees) {
    units = 0;
    return true;
  }
  const int64_t h = deg * kHundredthsPerDegree + (d[0] * 10 + d[1]) * 6000 +
                    (d[2] * 10 + d[3]) * 100 + d[4] * 10 + d[5];
  // Halves to even on h / 36.
  int64_t q = h / kHundredthsPerUnit;
  // Comparing twice the remainder with 36 finds the half without fractions. 35.000018 gives h =
  // 12600018, quotient 350000 and remainder 18: a tie that stays at the even 350000. 35.000054
  // ties at 350001 and goes up to 350002.
  const int64_t r2 = 2 * (h % kHundredthsPerUnit);
  if (r2 > kHundredthsPerUnit || (r2 == kHundredthsPerUnit && (q & 1) != 0)) ++q;
  units = static_cast<int32_t>(negative ? -q : q);
  return true;
}

// Hexadecimal digits to the low 32 bits of their value, as a signed number.
int32_t ReadHex32(ustring_view t) {
  t = ListText::TrimView(t);
  uint32_t v = 0;
  for (char16_t c : t) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else break;
    // Each further digit pushes the oldest bits out at the top, so of nine digits the last eight
    // count.
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(v);
}

float ReadSingle(ustring_view t) { return static_cast<float>(runtime::Val(t)); }

bool SplitComma(ustring_view v, ustring_view& first, ustring_view& second) {
  const size_t comma = v.find(u',');
  if (comma == ustring_view::npos) return false;
  first = v.substr(0, comma);
  second = v.substr(comma + 1);
  return true;
}

}  // namespace

int32_t CShsFHtmS::ReadDmsPart(ustring_view text) {
  int32_t units = 0;
  if (ReadFineDms(ListText::TrimView(text), units)) return units;
  // Near 139 neighbouring singles lie about 0.000015 apart, too coarse for six decimals, so the
  // exact reading has to come first.
  return CZahyo::HTtoLHT(ReadSingle(text));
}

bool CShsFHtmS::HtmlPosSub(ustring_view mhtc, int32_t& px, int32_t& py) {
  tag_.Parse(mhtc);
  return HtmlPosSub(tag_, px, py);
}

bool CShsFHtmS::HtmlPosSub(const ListTag& tag, int32_t& px, int32_t& py) {
  ustring_view v, a, b;
  if (tag.Find(u"POS", v)) {
    if (v.empty() || !SplitComma(v, a, b)) return false;
    // The text gives latitude first, so x comes from the second half. Locals hold both, because
    // the datum shift works on the pair.
    int32_t x = ReadDmsPart(b);
    int32_t y = ReadDmsPart(a);
    if (tag.TokyoMark()) CZahyo::TokyoToWGS84(x, y);
    px = x;
    py = y;
    return true;
  }
  if (tag.Find(u"SCPS", v)) {
    if (!SplitComma(v, a, b)) return false;
    py = ReadHex32(a);
    px = ReadHex32(b);
    return true;
  }
  const size_t nav = tag.NameStarting(u"北緯");
  if (nav != ustring_view::npos) {
    CZahyo::NavintoLHT(tag.Text().substr(nav), px, py);
    return true;
  }
  if (tag.Find(u"DLAT", v)) {
    const float lat = ReadSingle(v);
    const float lon = tag.Find(u"DLON", b) ? ReadSingle(b) : 0.0f;
    CZahyo::LMLtoLHT(lat, lon, px, py);
    return true;
  }
  if (tag.Find(u"SKP", v)) {
    if (!SplitComma(v, a, b)) return false;
    CZahyo::SEKItoLHT(ReadSingle(a), ReadSingle(b), px, py);
    return true;
  }
  return false;
}

}  // namespace placefiles

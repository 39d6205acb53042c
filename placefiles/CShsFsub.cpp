#include "placefiles/CShsFsub.h"

#include <cstdlib>

#include "geo/CZahyo.h"
#include "placefiles/ListText.h"
#include "placestore/ShsText.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr int64_t kHundredthsPerUnit = 36;
constexpr int64_t kHalfTurn = 1800000;    // 180 degrees in map units
constexpr int64_t kQuarterTurn = 900000;  // 90 degrees

void AppendDigits(ustring& out, int64_t v, int width) {
  char16_t d[24];  // written from the end: no text is grown at its front
  int n = 0;
  do {
    d[23 - n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 24);
  while (n < width && n < 24) d[23 - n++] = u'0';
  out.append(d + 24 - n, static_cast<std::size_t>(n));
}

// D.MMSS text of a map unit value. Whole seconds ("00.0000", the seconds
// rounded halves away from zero, as CZahyo::LHtoHStr writes them) when the
// reader takes that text back to the very unit; else hundredths of a second
// (D.MMSSss), which is exact for every unit (0.36 s).
void AppendDms(ustring& out, int32_t units, bool latitude) {
  const int degreeWidth = latitude ? 2 : 3;
  const int64_t h = std::llabs(static_cast<int64_t>(units)) * kHundredthsPerUnit;
  const int64_t s = (h + 50) / 100;
  const int64_t classic = s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
  // What the reader makes of that text: Val's double, kept as a single.
  const double read = (units < 0 ? -1.0 : 1.0) * static_cast<double>(classic) / 10000.0;
  const bool whole = geo::CZahyo::HTtoLHT(static_cast<float>(read)) == units;
  if (units < 0 && (whole ? classic != 0 : h != 0)) out.push_back(u'-');
  const int64_t value = whole ? s : h;
  const int64_t unitsPerSecond = whole ? 1 : 100;
  const int64_t perDegree = 3600 * unitsPerSecond;
  AppendDigits(out, value / perDegree, degreeWidth);
  out.push_back(u'.');
  const int64_t rest = value % perDegree;
  AppendDigits(out, rest / (60 * unitsPerSecond), 2);
  AppendDigits(out, rest % (60 * unitsPerSecond) / unitsPerSecond, 2);
  if (!whole) AppendDigits(out, rest % 100, 2);
}

bool WritesVal(uint8_t k) {
  return k == ShsKind::Lake || k == ShsKind::Island || k == 120 || (k >= 160 && k <= 168);
}

void AppendAttr(ustring& out, ustring_view name, ustring_view value) {
  out.push_back(u' ');
  out += name;
  out += u"=\"";
  out += value;
  out.push_back(u'"');
}

// Beyond the globe: a latitude past either pole or a longitude past 180
// degrees either way. Only the hexadecimal form carries such a position as
// it was read.
bool BeyondTheGlobe(int32_t x, int32_t y) {
  return std::llabs(static_cast<int64_t>(x)) > kHalfTurn || std::llabs(static_cast<int64_t>(y)) > kQuarterTurn;
}

void AppendPosValue(ustring& out, int32_t x, int32_t y) {
  AppendDms(out, y, true);
  out.push_back(u',');
  AppendDms(out, x, false);
}

void AppendFormPos(ustring& out, int16_t mode, int32_t idatx, int32_t idaty) {
  if (mode == 1 || BeyondTheGlobe(idatx, idaty)) {
    out += geo::CZahyo::FormPos(1, idatx, idaty);
  } else if (mode == 2) {
    out += geo::CZahyo::FormPos(mode, idatx, idaty);
  } else {
    out += u"POS=\"";
    AppendPosValue(out, idatx, idaty);
    out.push_back(u'"');
  }
}

}  // namespace

ustring CShsFsub::FormPos(int16_t mode, int32_t idatx, int32_t idaty) const {
  ustring out;
  AppendFormPos(out, mode, idatx, idaty);
  return out;
}

ustring CShsFsub::PosValue(int32_t x, int32_t y) {
  ustring out;
  AppendPosValue(out, x, y);
  return out;
}

ustring CShsFsub::Html_JohoH0() const { return u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" -->"; }

ustring CShsFsub::Html_JH0_FIT() const {
  return u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" LISTFIT=\"1\" -->";
}

ustring CShsFsub::HtmlTag(int32_t sno, int16_t pxysc, CShsData& sx, ustring_view jstr) const {
  ustring out;
  AppendHtmlTag(out, sno, pxysc, sx, jstr);
  return out;
}

void CShsFsub::AppendHtmlTag(ustring& out, int32_t sno, int16_t pxysc, CShsData& sx,
                             ustring_view jstr) const {
  sx.setSno(sno);
  const uint8_t kind = sx.kubun();
  int32_t x = 0, y = 0;
  sx.StoredPxy(x, y);  // a list holds the position itself, never a rounded one
  const ustring name = sx.Name();

  out += u"<A HREF=\"";
  ListText::AppendValue(out, sx.Get_flink(sno, 1));
  out.push_back(u'"');
  for (int16_t j = 2; j <= 3; ++j) {
    const ustring link = sx.Get_flink(sno, j);
    if (link.empty()) continue;
    out += j == 2 ? u" HREF2=\"" : u" HREF3=\"";
    ListText::AppendValue(out, link);
    out.push_back(u'"');
  }
  out += u" ALT=\"";
  ListText::AppendAltPart(out, name);
  out.push_back(u'(');
  ListText::AppendAltPart(out, sx.Yomi());
  out += u")\"";
  out.push_back(u' ');
  AppendFormPos(out, pxysc, x, y);
  AppendAttr(out, u"TYPE", kind == ShsKind::None ? ustring(u"点0") : kinds_.Get_Itemtype(kind));
  out += u" VL=\"";
  AppendDigits(out, sx.plevel(), 1);
  out.push_back(u'"');
  // What the reader takes from any kind is written for any kind that holds it.
  if (ShsKind::IsMunicipality(kind) || (!ShsKind::IsColourKind(kind) && sx.code() != 0)) {
    AppendAttr(out, u"CODE", sx.CodeStr());
  }
  if (WritesVal(kind) || sx.Get_Shsvsize(sno) != 0) {
    AppendAttr(out, u"VAL", ListText::TrimView(runtime::CStr(sx.vsize())));
  }
  if (ShsKind::IsColourKind(kind)) AppendAttr(out, u"COLOR", sx.CodeStr());
  out.push_back(u'>');
  ListText::AppendText(out, name);
  out += u"</a>";
  out += jstr;
  if (sx.IsLine(sno)) {
    const int32_t last = sx.LinePointmax(sno);
    for (int32_t i = 1; i <= last; ++i) {
      if (i > 1) out += u"\r\n";
      out += u"<!-- ZARVO ";
      AppendFormPos(out, pxysc, sx.Get_LineX(sno, i), sx.Get_LineY(sno, i));
      out += u" -->";
    }
  }
}

ustring CShsFsub::PlainInfo(const CShsData& sx, int32_t n) {
  return sx.Get_Johoonly(n);
}

ustring CShsFsub::InfoForPage(ustring_view plain) {
  ustring out;
  AppendInfoForPage(out, plain);
  return out;
}

void CShsFsub::AppendInfoForPage(ustring& out, ustring_view plain) {
  const size_t from = out.size();
  ListText::AppendText(out, plain);
  // Most texts hold a single line: they need no second pass.
  if (ustring_view(out).substr(from).find(u"\r\n") == ustring_view::npos) return;
  const ustring lines = placestore::ShsText::CrlfToBr(ustring_view(out).substr(from));
  out.replace(from, ustring::npos, lines);
}

}  // namespace placefiles

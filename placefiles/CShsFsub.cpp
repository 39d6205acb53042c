#include "placefiles/CShsFsub.h"

#include <cstdlib>

#include "geo/CZahyo.h"
#include "placefiles/CShsFHtmS.h"
#include "placefiles/ListText.h"
#include "placestore/WinHtml.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr int64_t kHundredthsPerUnit = 36;

void AppendDigits(ustring& out, int64_t v, int width) {
  ustring d;
  do {
    d.insert(d.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  while (static_cast<int>(d.size()) < width) d.insert(d.begin(), u'0');
  out += d;
}

// D.MMSSss, hundredths of a second: exact for every map unit (0.36 s).
ustring FineDms(int32_t units, int degreeWidth) {
  const int64_t h = std::llabs(static_cast<int64_t>(units)) * kHundredthsPerUnit;
  ustring out = units < 0 ? u"-" : u"";
  AppendDigits(out, h / 360000, degreeWidth);
  out.push_back(u'.');
  const int64_t rest = h % 360000;
  AppendDigits(out, rest / 6000, 2);
  AppendDigits(out, rest % 6000 / 100, 2);
  AppendDigits(out, rest % 100, 2);
  return out;
}

ustring DmsText(int32_t units, bool latitude) {
  ustring classic = latitude ? geo::CZahyo::LHtoHStr(units) : geo::CZahyo::LTtoTStr(units);
  if (CShsFHtmS::ReadDmsPart(classic) == units) return classic;
  return FineDms(units, latitude ? 2 : 3);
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

}  // namespace

ustring CShsFsub::FormPos(int16_t mode, int32_t idatx, int32_t idaty) const {
  if (mode == 1 || mode == 2) return geo::CZahyo::FormPos(mode, idatx, idaty);
  return u"POS=\"" + DmsText(idaty, true) + u"," + DmsText(idatx, false) + u"\"";
}

ustring CShsFsub::Html_JohoH0() const { return u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" -->"; }

ustring CShsFsub::Html_JH0_FIT() const {
  return u"<!-- ZARVOCONT JOHOHEIGHT=\"0\" LISTFIT=\"1\" -->";
}

ustring CShsFsub::HtmlTag(int32_t sno, int16_t pxysc, CShsData& sx, ustring_view jstr) const {
  sx.setSno(sno);
  const uint8_t kind = sx.kubun();
  int32_t x = 0, y = 0;
  sx.OpenPxy(x, y, pxysc);
  const ustring name = sx.Name();

  ustring out = u"<A HREF=\"" + ListText::EscapeValue(sx.Get_flink(sno, 1)) + u"\"";
  if (!sx.Get_flink(sno, 2).empty()) AppendAttr(out, u"HREF2", ListText::EscapeValue(sx.Get_flink(sno, 2)));
  if (!sx.Get_flink(sno, 3).empty()) AppendAttr(out, u"HREF3", ListText::EscapeValue(sx.Get_flink(sno, 3)));
  AppendAttr(out, u"ALT",
             ListText::EscapeAltPart(name) + u"(" + ListText::EscapeAltPart(sx.Yomi()) + u")");
  out.push_back(u' ');
  out += FormPos(pxysc, x, y);
  AppendAttr(out, u"TYPE", kind == ShsKind::None ? ustring(u"点0") : kinds_.Get_Itemtype(kind));
  AppendAttr(out, u"VL", runtime::CStr(static_cast<int>(sx.plevel())));
  if (ShsKind::IsMunicipality(kind)) {
    AppendAttr(out, u"CODE", sx.CodeStr());
  } else if (WritesVal(kind)) {
    AppendAttr(out, u"VAL", ListText::TrimView(runtime::CStr(sx.vsize())));
  }
  if (ShsKind::IsColourKind(kind)) AppendAttr(out, u"COLOR", sx.CodeStr());
  out.push_back(u'>');
  out += ListText::EscapeText(name);
  out += u"</a>";
  out += jstr;
  if (sx.IsLine(sno)) {
    const int32_t last = sx.LinePointmax(sno);
    for (int32_t i = 1; i <= last; ++i) {
      if (i > 1) out += u"\r\n";
      out += u"<!-- ZARVO ";
      out += FormPos(pxysc, sx.Get_LineX(sno, i), sx.Get_LineY(sno, i));
      out += u" -->";
    }
  }
  return out;
}

ustring CShsFsub::PlainInfo(const CShsData& sx, int32_t n) {
  return ListText::Decode(sx.Get_Johoonly(n));
}

ustring CShsFsub::InfoForPage(ustring_view plain) {
  return placestore::WinHtml::CrlfToBr(ListText::EscapeText(plain));
}

}  // namespace placefiles

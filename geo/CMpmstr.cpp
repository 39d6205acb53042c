/*
 * Looks projection names up in one constant table, indexed by projection number, and formats the
 * scale text. The name members share one bounds-checked lookup, and the search runs over the
 * run-together form that prjstr builds, so a change to the table shows in captions, names and
 * search results alike.
 */
#include "geo/CMpmstr.h"

#include <array>

#include "runtime/Number.h"

namespace geo {

using runtime::ustring;
using runtime::ustring_view;

namespace {

struct ProjectionName {
  ustring_view japanese;  // menu caption, accelerator after "&"
  ustring_view english;
};

constexpr std::array<ProjectionName, CMpmstr::Count> kNames{{
    {u"正射図法(&O)", u"&Orthographic"},
    {u"正距方位図法(&A)", u"&Azimuthal Equidistant"},
    {u"ランベルト正積方位図法(&L)", u"&Lambert's Azimuthal Equal-area"},
    {u"円錐図法(&C)", u"&Conic"},
    {u"ボンヌ図法(&B)", u"&Bonne's"},
    {u"メルカトル図法(&M)", u"&Mercator's"},
    {u"ミラー図法(&I)", u"M&iller's"},
    {u"正距円筒図法(&U)", u"&Equidistant Cylindrical"},
    {u"サンソン図法(&S)", u"&Sanson-Flamsteed's"},
    {u"モルワイデ図法(&W)", u"M&ollweide's"},
    {u"エケルト図法(&E)", u"&Eckert's 6th"},
}};

const ProjectionName* Item(int16_t zno) {
  return zno >= 0 && zno < CMpmstr::Count ? &kNames[zno] : nullptr;
}

}  // namespace

ustring CMpmstr::Prjstrmenu(int16_t zno) const {
  const ProjectionName* p = Item(zno);
  return p ? ustring(p->japanese) : ustring();
}

ustring CMpmstr::prjstr(int16_t zno, int16_t eandj) const {
  const ProjectionName* p = Item(zno);
  if (!p) return {};
  ustring s(p->japanese);
  if (eandj != 0) s += p->english;
  // The cut at the bracket takes accelerator and English name off together: "正射図法(&O)" becomes
  // "正射図法". Every Japanese name in the table therefore needs its "(".
  if (eandj != 2) s = s.substr(0, s.find(u'('));
  return runtime::Replace(s, u"&", u"");
}

int16_t CMpmstr::GetProj(ustring_view text) const {
  const ustring want = runtime::LCase(text);
  for (int16_t n = 0; n < Count; ++n) {
    const ustring name = runtime::LCase(prjstr(n, 2));
    if (name.find(want) != ustring::npos) return static_cast<int16_t>(n + 1);
  }
  return 0;
}

ustring CMpmstr::Scastr(float bai) const {
  // The product stays a single, so about seven significant digits survive before the text is
  // rounded.
  const float scale = bai * 10000.0f;
  return u"1:" + runtime::Format(scale, u"#,###,###,###");
}

}  // namespace geo

// The names pass of the coordinator: its notices, the base map's and the
// gazetteer's notices that start it, and its view of the two inner
// controls through their proxies.
#include <algorithm>

#include "composite/CMapShs.h"
#include "composite/CMapShs_sinks.h"
#include "geo/WinHtml.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

// The most items one query of the place-name control carries (its count is
// 16-bit).
constexpr int32_t kBatch = 32767;

// An answer array must hold indices 0..n-1.
template <class T>
void CheckHolds(const runtime::Array<T>& a, int32_t n) {
  // A count of zero or less passes without a look at the array, so an undimensioned answer is fine
  // for no items. For n = 5 the bounds must start at exactly 0 and reach at least 4; a longer
  // array passes. The lower bound is strict because the callers copy from begin().
  if (n > 0 && (!a.IsDimensioned() || a.LBound() != 0 || a.UBound() < n - 1))
    throw runtime::Error(runtime::ErrSubscript, "an inner control answered fewer items than asked");
}

template <class T>
void ToArray(const std::vector<T>& v, int32_t from, int32_t n, runtime::Array<T>& a) {
  // Needs n of at least 1, since the upper bound is n - 1; callers with an empty list return
  // before they get here. The source must hold from + n elements, which CheckCount has established
  // by then.
  a.ReDim(0, n - 1);
  std::copy_n(v.begin() + from, n, a.begin());
}

template <class T>
void FromArray(const runtime::Array<T>& a, int32_t n, std::vector<T>& v, int32_t at) {
  // Checking first means a short answer throws before anything is written to v. The vector is not
  // grown here, so the caller must have sized it to at least at + n.
  CheckHolds(a, n);
  std::copy_n(a.begin(), n, v.begin() + at);
}

// A host's array must hold indices 0..n.
template <class T>
void CheckReaches(const runtime::Array<T>& a, long n) {
  // A lower bound below 0 is accepted here, unlike in CheckHolds, because the points are read by
  // index and not from begin().
  if (!a.IsDimensioned() || a.LBound() > 0 || a.UBound() < n)
    throw runtime::Error(runtime::ErrSubscript, "a point array is shorter than the positions");
}

// Stops a negative count, or a list shorter than its count, before ToArray copies from the list
// and runs past its end.
void CheckCount(std::size_t have, int32_t lsu) {
  if (lsu < 0 || have < std::size_t(lsu)) throw runtime::Error(runtime::ErrSubscript, "item list");
}

}  // namespace

// ---- The base map and the gazetteer --------------------------------------------------------

// 105, the names of the shown data sets on the picture the map was drawn
// into (or the printer), 106.
void CMapShs::mapX_MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle,
                                        int32_t skycol, int32_t seakcol, int32_t map0col,
                                        int32_t seacol) {
  // Stored before the pass runs, so that code reached from it already finds the values of this
  // map.
  lastPp_ = pp;
  lastHstyle_ = hstyle;
  // The picture is looked up for each pass and set before it starts, because the pass takes no
  // picture among its arguments.
  names_->setMappic(CurrentPicture());
  names_->MapHyojiSubBaseMaked(mode, pp, bai, hstyle, skycol, seakcol, map0col, seacol);
}

// A line file of the built-in gazetteer was loaded: once started up, the
// names of set 0 go on the map at once.
void CMapShs::GazetteerLoaded(const ustring& fileName) {
  // InStr counts from 1 and gives 0 for no match. The name is lowered first and the two characters
  // may stand anywhere in it, so "ROADL.DAT" goes on and "ROADP.DAT" returns here.
  if (runtime::InStr(runtime::LCase(fileName), u"l.") <= 0 || !startUp_) return;
  names_->setMappic(CurrentPicture());
  names_->PsetshsPrepare(0, mirror_->bai(), 0, 0, 0, 0, 0);
  names_->PsetshsSet(0, 0);
}

// With no listener attached the notice is dropped.
void CMapShs::NamesLink::Notices::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (c.events_) c.events_->Command(cmd, pval, pstr);
}

// ---- Points handed over by the host ----------------------------------------------------------

bool CMapShs::Pset_Set(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                       Array<ustring>& pyomi, Array<uint8_t>& gKub, bool&) {
  Array<int32_t> codes;
  Array<double> sizes;
  if (gPx.IsDimensioned()) {
    codes.ReDim(gPx.LBound(), gPx.UBound());
    sizes.ReDim(gPx.LBound(), gPx.UBound());
  }
  // The codes and sizes were given the bounds of gPx so that they pass the same range checks as
  // the host's arrays. If gPx is undimensioned they stay so too, and PsetPoints returns before it
  // looks at them. Its result is ignored, and the host gets false either way.
  PsetPoints(gPx, gPy, pname, pyomi, gKub, codes, sizes, mirror_->zuho() == 0);
  return false;
}

bool CMapShs::Pset_Set3(Array<int32_t>& gPx, Array<int32_t>& gPy, Array<ustring>& pname,
                        Array<ustring>& pyomi, Array<uint8_t>& gKub, Array<int32_t>& gcode,
                        Array<double>& gsize, bool&) {
  PsetPoints(gPx, gPy, pname, pyomi, gKub, gcode, gsize, mirror_->zuho() == 0);
  return false;
}

// Turns the host's points into consecutive records and draws them with one call at the end. A
// point is skipped if it has no name, lies off the map or gets no mark style. With points 0 to 4,
// where 1 is unnamed and 3 is off the map, points 0, 2 and 4 become records 0, 1 and 2.
bool CMapShs::PsetPoints(const Array<int32_t>& gPx, const Array<int32_t>& gPy,
                         const Array<ustring>& pname, const Array<ustring>& pyomi,
                         const Array<uint8_t>& gKub, const Array<int32_t>& gcode,
                         const Array<double>& gsize, bool globe) {
  if (!gPx.IsDimensioned() || gPx.UBound() < 0) return true;
  const long n = gPx.UBound();
  // Checked before anything is drawn or the records are touched.
  CheckReaches(gPx, n), CheckReaches(gPy, n), CheckReaches(pname, n), CheckReaches(pyomi, n);
  CheckReaches(gKub, n), CheckReaches(gcode, n), CheckReaches(gsize, n);
  CMapShsNames& names = Names();
  CMapShsMk& r = mk();
  // n is also the highest k that can occur, reached when no point is skipped.
  r.RedimPsn(int32_t(n));
  r.RedimShskub(73);
  CMapShsNames::Record rec;
  int32_t k = 0;
  for (long i = 0; i <= n; ++i) {
    if (pname[i].empty()) continue;
    const uint8_t kind = gKub[i];
    const int16_t part = names.Mpshu(kind);
    const int16_t alfa = r.Pal().Get_Alfa(part);
    // Tested on the host's own coordinates, before the conversion to picture coordinates below.
    if (!mapX().Inmap1(gPx[i], gPy[i], names.WrapShift())) continue;
    // Copies, because the conversion works in place and the host's arrays must stay as they are.
    int32_t x = gPx[i], y = gPy[i];
    mirror_->LHTtoPICXY1(x, y);
    // The record is shared by all rounds, so the slot of the previous point is cleared before the
    // style is worked out.
    rec.slot = 0;
    if (!names.ShsMarkStyle(rec, kind, float(gsize[i]), 0, part)) continue;
    // Comes before the setters, which take no record number of their own.
    r.setPsp(k);
    r.setPsnopX(x);
    r.setPsnopY(y);
    // The palette's setting for this part picks the text: the name, the reading in romaji, or the
    // reading as given. Other values leave the text empty, but the point is still recorded.
    switch (alfa) {
      case 0: r.setPs_Sname(pname[i]); break;
      case 1: r.setPs_Sname(geo::WinHtml::YomiToRomaji(pyomi[i])); break;
      case 2: r.setPs_Sname(pyomi[i]); break;
      default: r.setPs_Sname(u""); break;
    }
    r.setPs_ItemHyojiStyle(rec.style);
    r.setPs_Kaku(rec.slot);
    r.setPs_Kaku2(rec.kaku2);
    r.setPs_Offxd(rec.offxd);
    r.setPs_Col(gcode[i]);
    // A flat factor and level 0, so that nothing left by the last names
    // pass in this record sizes or hides the point.
    r.setPs_Pbai(1);
    r.setPs_Plevel(0);
    r.Set_pshskub(rec.slot);
    // Advances only for a point that passed every test, which keeps the records free of gaps.
    ++k;
  }
  // The call takes the last index, not the count, and is left out when every point was skipped.
  if (k > 0) r.PsetshsppMain(k - 1, 0, 0, globe ? -1 : 0);
  return true;
}

// ---- The place-name control ------------------------------------------------------------------

int16_t CMapShs::NamesLink::maxsu() { return c.shsX().maxsu(); }

bool CMapShs::NamesLink::Shon(int16_t slot) {
  int16_t s = slot;
  return c.shsX().Shon(s);
}

int16_t CMapShs::NamesLink::sxno() { return c.shsX().sxno(); }
int32_t CMapShs::NamesLink::Itemno() { return c.shsX().Itemno(); }

int32_t CMapShs::NamesLink::Getllsh(std::vector<int32_t>& llsh) {
  runtime::Array<int32_t> a;
  const int32_t n = c.shsX().Getllsh(a);
  llsh.clear();
  // The count goes back unchanged even when it is zero or negative, and the list is already empty
  // by then, so no items of an earlier call remain.
  if (n <= 0) return n;
  CheckHolds(a, n);
  llsh.assign(a.begin(), a.begin() + n);
  return n;
}

int16_t CMapShs::NamesLink::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  // The proxy takes the value and the text by reference. It gets copies, so whatever it writes
  // there is dropped and only its return value goes back.
  int32_t v = pval;
  ustring s = pstr;
  return c.shsX().Command(cmd, v, s);
}

void CMapShs::NamesLink::setsd_Xno(int32_t slot) { c.shsX().sd_Xno(slot); }
int16_t CMapShs::NamesLink::sd_GrpSta() { return c.shsX().sd_GrpSta(); }
int16_t CMapShs::NamesLink::sd_GrpEnd() { return c.shsX().sd_GrpEnd(); }
bool CMapShs::NamesLink::sd_GrpInMap(int16_t kno) { return c.shsX().sd_GrpInMap(kno); }
bool CMapShs::NamesLink::sd_KenDisable(int16_t kno) { return c.shsX().sd_KenDisable(kno); }
int32_t CMapShs::NamesLink::sd_KenStaSno(int16_t kno) { return c.shsX().sd_KenStaSno(kno); }
int32_t CMapShs::NamesLink::sd_KenEndSno(int16_t kno) { return c.shsX().sd_KenEndSno(kno); }
uint8_t CMapShs::NamesLink::sd_KenTopLayer(int16_t kno) { return c.shsX().sd_KenTopLayer(kno); }
uint8_t CMapShs::NamesLink::sd_ShsKubun(int32_t sno) { return c.shsX().sd_ShsKubun(sno); }
void CMapShs::NamesLink::setsd_Sno(int32_t sno) { c.shsX().sd_Sno(sno); }
ustring CMapShs::NamesLink::sd_Name() { return c.shsX().sd_Name(); }
ustring CMapShs::NamesLink::sd_Yomi() { return c.shsX().sd_Yomi(); }

void CMapShs::NamesLink::SHS_Getllsh2(int32_t lsu, const std::vector<int32_t>& llsh,
                                      std::vector<uint8_t>& kub, std::vector<int32_t>& pxr,
                                      std::vector<int32_t>& pyr, std::vector<uint8_t>& plv,
                                      std::vector<int32_t>& code, std::vector<float>& vsize) {
  // Checked once for the whole list, so each batch below can copy without a test of its own.
  CheckCount(llsh.size(), lsu);
  const std::size_t n = std::size_t(lsu);
  // Sized before the loop because each batch writes at its own offset. A count of 0 leaves all six
  // empty and asks the control nothing.
  kub.resize(n), pxr.resize(n), pyr.resize(n), plv.resize(n), code.resize(n), vsize.resize(n);
  for (int32_t from = 0; from < lsu; from += kBatch) {
    // For 70000 items the batches start at 0, 32767 and 65534 and carry 32767, 32767 and 4466
    // items, so the cast to 16 bits below loses nothing.
    const int32_t k = std::min(kBatch, lsu - from);
    ToArray(llsh, from, k, no_);
    c.shsX().SHS_Getllsh2(int16_t(k), no_, kub_, x_, y_, plv_, code_, vsize_);
    FromArray(kub_, k, kub, from);
    FromArray(x_, k, pxr, from);
    FromArray(y_, k, pyr, from);
    FromArray(plv_, k, plv, from);
    FromArray(code_, k, code, from);
    FromArray(vsize_, k, vsize, from);
  }
}

void CMapShs::NamesLink::SHS_GetLineXY(int32_t lsta, int32_t lend, std::vector<int32_t>& lipx,
                                       std::vector<int32_t>& lipy) {
  c.shsX().SHS_GetLineXY(lsta, lend, x_, y_);
  // Both ends are included, so 10 to 14 gives 5 points. The subtraction is done in 64 bits so that
  // it cannot overflow, and an end before the start gives 0 and two empty lists.
  const int32_t n = int32_t(std::max<int64_t>(int64_t(lend) - lsta + 1, 0));
  lipx.resize(std::size_t(n)), lipy.resize(std::size_t(n));
  FromArray(x_, n, lipx, 0);
  FromArray(y_, n, lipy, 0);
}

// ---- The map control -------------------------------------------------------------------------

void CMapShs::NamesLink::Inmaps(int32_t lsu, const std::vector<int32_t>& px,
                                const std::vector<int32_t>& py, int16_t w123,
                                std::vector<int16_t>& inm) {
  // The shorter of the two lists decides, so one test covers both.
  CheckCount(std::min(px.size(), py.size()), lsu);
  // Resized before the early return, so that no points give an empty answer and not the previous
  // one.
  inm.resize(std::size_t(lsu));
  if (lsu == 0) return;
  ToArray(px, 0, lsu, x_);
  ToArray(py, 0, lsu, y_);
  // This count is passed as 32 bits, so the points go in one call without batches.
  c.mapX().Inmaps(lsu, x_, y_, w123, inm_);
  FromArray(inm_, lsu, inm, 0);
}

bool CMapShs::NamesLink::InmapAny(int32_t lsu, const std::vector<int32_t>& px,
                                  const std::vector<int32_t>& py, int16_t w123) {
  CheckCount(std::min(px.size(), py.size()), lsu);
  // No points means none on the map, and ToArray could not build an empty array.
  if (lsu == 0) return false;
  ToArray(px, 0, lsu, x_);
  ToArray(py, 0, lsu, y_);
  return c.mapX().InmapAny(lsu, x_, y_, w123);
}

void CMapShs::NamesLink::setMapremake(int16_t code) { c.mapX().setMapremake(code); }

}  // namespace composite

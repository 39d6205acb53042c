/*
 * Shows the position dialog modally and serves its callbacks, which ask for the start point, font
 * and mile state, convert between a position and bearing with distance, and report the result
 * through Ok. The answers are meant to be read after Show returns. A cancel leaves the result
 * point untouched, so the return value tells whether it counts.
 */
#include "mapextras/CDirDisM.h"

#include <cmath>

#include "geo/CKyoho.h"

namespace mapextras {

using runtime::ustring;

CDirDisM::CDirDisM(mapengine::CDirDisM::Events& events) : events_(events) {}
CDirDisM::~CDirDisM() = default;

bool CDirDisM::Show(int32_t x, int32_t y, const ustring& fontName, float fontSize,
                    int16_t charset) {
  shsName_.clear();
  px_ = x;
  py_ = y;
  fontName_ = fontName;
  fontSize_ = fontSize;
  charset_ = charset;
  ok_ = false;
  // The event base is private, so the conversion has to happen inside this class; make_unique
  // could not do it.
  frmDirDisM::Events& self = *this;
  form_ = std::make_unique<frmDirDisM>(self, events_);
  form_->Show(platform::vbModal);
  form_.reset();
  return ok_;
}

void CDirDisM::GetPosbyDirDis() {
  geo::CKyoho::GetPos_Kyorihoui(px_, py_, dis1_, dir1_, tpx_, tpy_);
}

void CDirDisM::GetDirDisbyPos() {
  geo::CKyoho::GetKyoriHoui(px_, py_, tpx_, tpy_, dis1_, dir1_);
}

void CDirDisM::GetPosbyDirDis(double sx, double sy, double dir, double dis, int32_t& rx,
                              int32_t& ry) {
  // geo::CKyoho works in kilometres, so with miles on a typed 10 goes in as 18.52.
  const double km = mile_ ? dis * geo::CKyoho::kKmPerNauticalMile : dis;
  geo::CKyoho::GetPos_Kyorihoui(int32_t(sx), int32_t(sy), km, dir, rx, ry);
}

void CDirDisM::GetDirDisbyPos(double sx, double sy, double tx, double ty, double& dir,
                              double& dis) {
  geo::CKyoho::GetKyoriHoui(int32_t(sx), int32_t(sy), int32_t(tx), int32_t(ty), dis, dir);
  if (mile_) dis /= geo::CKyoho::kKmPerNauticalMile;
}

void CDirDisM::Ok(int32_t x, int32_t y) {
  ok_ = true;
  tpx_ = x;
  tpy_ = y;
}

void CDirDisM::GetP(int32_t& x, int32_t& y) {
  x = px_;
  y = py_;
}

void CDirDisM::Shssel(int32_t& x, int32_t& y, bool& found) {
  ustring name;
  int32_t rx = x, ry = y;
  events_.GetShs(name, rx, ry, found);
  // An empty name keeps the place picked earlier in this showing.
  if (!name.empty()) shsName_ = name;
  if (found || !name.empty()) {
    x = rx;
    y = ry;
  }
}

void CDirDisM::GetFont(platform::Form& frm) {
  if (!fontName_.empty()) frm.setFontName(fontName_);
  if (fontSize_ > 0) frm.setFontSize(fontSize_);
  frm.setFontCharset(charset_);
}

void CDirDisM::GetStatus(int16_t& mile, int16_t& shown) {
  events_.GetStatus(mile, shown);
  // Both conversions use this cached flag, so it must be current before they run.
  mile_ = mile != 0;
}

}  // namespace mapextras

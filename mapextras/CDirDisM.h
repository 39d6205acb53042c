#pragma once
// CDirDisM: the controller of the position dialog (frmDirDisM). It shows
// the dialog from a start point and answers the chosen position - typed in
// degrees, minutes and seconds, reached by bearing and distance from the
// start (great circle, geo::CKyoho), or a place the host picked by name -
// and the picked place's name.
//
// Distances are kilometres, shown and typed in nautical miles (1.852 km)
// while the hub's mile display is on (as GetStatus last answered it).
// Made new for each showing by the hub.
#include <cstdint>
#include <memory>

#include "mapengine/MapExtras.h"
#include "mapextras/frmDirDisM.h"

namespace mapextras {

class CDirDisM : public mapengine::CDirDisM, private frmDirDisM::Events {
 public:
  explicit CDirDisM(mapengine::CDirDisM::Events& events);
  ~CDirDisM() override;

  // Modal from the start point; True when the person ended with OK or a
  // picked place.
  bool Show(int32_t x, int32_t y, const runtime::ustring& fontName, float fontSize,
            int16_t charset) override;
  runtime::Variant tpx() const override { return runtime::Variant(tpx_); }
  runtime::Variant tpy() const override { return runtime::Variant(tpy_); }
  runtime::ustring ShsName() const override { return shsName_; }

  void setMileHyoji(bool on) { mile_ = on; }
  bool MileHyoji() const { return mile_; }
  void setDir1(double v) { dir1_ = v; }
  void setDis1(double v) { dis1_ = v; }
  double Dir1() const { return dir1_; }
  double Dis1() const { return dis1_; }
  // The result point from the start, Dis1 (km) and Dir1.
  void GetPosbyDirDis();
  // Dis1 and Dir1 from the start to the result point.
  void GetDirDisbyPos();

  // The dialog while it is shown (for a person driving it), else null.
  frmDirDisM* Dialog() const { return form_.get(); }

 private:
  void GetPosbyDirDis(double sx, double sy, double dir, double dis, int32_t& rx,
                      int32_t& ry) override;
  void GetDirDisbyPos(double sx, double sy, double tx, double ty, double& dir,
                      double& dis) override;
  void Ok(int32_t x, int32_t y) override;
  void GetP(int32_t& x, int32_t& y) override;
  void Shssel(int32_t& x, int32_t& y, bool& found) override;
  void GetFont(platform::Form& frm) override;
  void GetStatus(int16_t& mile, int16_t& shown) override;

  mapengine::CDirDisM::Events& events_;
  std::unique_ptr<frmDirDisM> form_;
  int32_t px_ = 0, py_ = 0;
  int32_t tpx_ = 0, tpy_ = 0;
  double dir1_ = 0, dis1_ = 0;
  bool ok_ = false, mile_ = false;
  runtime::ustring shsName_;
  runtime::ustring fontName_;
  float fontSize_ = 0;
  int16_t charset_ = 0;
};

}  // namespace mapextras

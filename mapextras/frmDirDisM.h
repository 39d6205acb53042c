#pragma once
// frmDirDisM: the position dialog "緯度経度設定". Two position sets of
// latitude and longitude in degrees, minutes and seconds: set 0, the
// position, in the upper frame (txtIk 0-5, hemisphere labels lblNs 0-1);
// set 1, the start point, in the lower frame "指定位置からの方位距離で設定"
// (txtIk 6-11, lblNs 2-3) with the bearing (txt1 0) and distance (txt1 1)
// boxes. Editing the position recomputes bearing and distance from the
// start; editing the start, the bearing or the distance recomputes the
// position. Buttons: "ＯＫ" (default), "ｷｬﾝｾﾙ" (cancel), "地名で設定(&N)"
// (pick a place; found: the dialog ends with it), "方位距離で設定(&D)"
// (shows or hides the bearing/distance part).
//
// The form knows no data: it asks its controller (CDirDisM) through Events
// for the start point, the font, the status (mile display, part shown), the
// conversions and the window position "DDM", and hands it the result.
//
// Boxes: degrees and minutes/seconds take 2 characters (longitude degrees
// 3, bearing and distance 5); a longer text is refused (the box's last
// accepted text, or what the dialog last put there, comes back). Leaving a box writes its number with two
// ("00") or three ("000") digits, the bearing as "000.0". Clicking a
// hemisphere label toggles N/S or E/W; the next change of a box takes it
// into account. A position set reads as D.MMSS from its boxes, minutes and
// seconds taken as two digits each. The last accepted texts of the boxes
// last from one showing to the next (for the life of the program).
//
// Layout in cells of "88" in the form's font (W across, H down).
#include <array>
#include <cstdint>
#include <memory>

#include "geo/WinFonWP.h"
#include "hostapi/HostServices.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/TextBox.h"
#include "runtime/Strings.h"

namespace mapextras {

class frmDirDisM : public platform::Form {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void GetPosbyDirDis(double sx, double sy, double dir, double dis, int32_t& rx,
                                int32_t& ry) {}
    virtual void GetDirDisbyPos(double sx, double sy, double tx, double ty, double& dir,
                                double& dis) {}
    virtual void Ok(int32_t x, int32_t y) {}
    virtual void GetP(int32_t& x, int32_t& y) {}
    virtual void Shssel(int32_t& x, int32_t& y, bool& found) {}
    virtual void GetFont(platform::Form& frm) {}
    virtual void GetStatus(int16_t& mile, int16_t& shown) {}
  };

  static constexpr const char16_t* kPositionName = u"DDM";

  // host: where the dialog's place ("DDM") is kept.
  frmDirDisM(Events& events, hostapi::HostServices& host);
  ~frmDirDisM() override;

  // Shows x, y in set 0 or 1 (no recomputing while it fills the boxes).
  void ShowPosition(int set, int32_t x, int32_t y);
  // The position a set reads.
  void ReadPosition(int set, int32_t& x, int32_t& y) const;
  void ShowDirDisPart(bool shown);
  bool DirDisShown() const { return shown_; }

  platform::TextBox& txtIk(int i) { return *txtIk_[size_t(i)]; }
  platform::Label& lblNs(int i) { return *lblNs_[size_t(i)]; }
  platform::TextBox& txt1(int i) { return *txt1_[size_t(i)]; }
  platform::Label& lbl1(int i) { return *lbl1_[size_t(i)]; }
  platform::CommandButton& cmdB(int i) { return *cmdB_[size_t(i)]; }
  platform::Frame& fra0(int i) { return *fra0_[size_t(i)]; }

  // Forgets the last accepted texts (a fresh program).
  static void ForgetLastTexts();

 private:
  struct Handler;
  void OnLoad();
  void Layout();
  void BoxChanged(platform::TextBox& box);
  void BoxLeft(platform::TextBox& box);
  void LabelClicked(int i);
  void ButtonClicked(int i);
  void DirDisFromPos();
  void PosFromDirDis();
  void ShowDirDis(double dir, double dis);
  // Puts a text the dialog computed into box number (txtIk 0-11, then the
  // bearing and the distance).
  void Fill(int number, const runtime::ustring& text);
  // The box's number of a box (txtIk 0-11, txt1 12-13) and its longest text.
  static int BoxNumber(const platform::TextBox& box);
  static long Limit(int number);

  Events& events_;
  hostapi::HostServices& host_;
  std::unique_ptr<Handler> handler_;
  std::array<std::unique_ptr<platform::Frame>, 2> fra0_;
  std::array<std::unique_ptr<platform::TextBox>, 12> txtIk_;
  std::array<std::unique_ptr<platform::Label>, 4> lblNs_, lblIK_, lblDo_, lblFun_;
  std::array<std::unique_ptr<platform::TextBox>, 2> txt1_;
  std::array<std::unique_ptr<platform::Label>, 2> lbl1_;
  std::array<std::unique_ptr<platform::CommandButton>, 4> cmdB_;
  geo::FontCellMetrics cell_;
  bool shown_ = false, mile_ = false;
  bool posGuard_ = false, dirGuard_ = false;
};

}  // namespace mapextras

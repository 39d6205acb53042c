#pragma once
// frmMapItem: the map settings dialog, "<title> - MapItem Property", with
// the frame "地図設定". It edits the map-link attributes a list file keeps
// with its content comment (see CAutoMap.h for the vocabulary): what they
// fix (optK: "指定なし" nothing, "中心のみ" the centre, "中心+縮尺" centre and
// scale, "中心+範囲" centre and spans), the spans (txtJ 4 "緯度幅", 5
// "経度幅"), the scale (6 "縮尺"), the centre (2 "緯度", 3 "経度", chosen with
// "参照" or by typing, through the position dialog), the azimuth (7 "方位"),
// the viewing angle (8 "俯角"), the projection (cboK 0 "図法") and the
// palette (cboK 1 "パレット"). OK builds the new attribute text.
//
// The form knows no data: it asks its controller (CMapItem) through Events.
// Typed texts go into the attribute text as typed, less the characters that
// would end the value or the list file's comment (double quotes, "<", ">").
// Layout in cells of "88" in the form's font.
#include <array>
#include <cstdint>
#include <memory>

#include "hostapi/HostServices.h"
#include "geo/WinFonWP.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/TextBox.h"
#include "runtime/Strings.h"

namespace mapextras {

class frmMapItem : public platform::Form {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void GetFont(platform::Form& frm) {}
    virtual void GetPage(int16_t& page) {}
    virtual void SetOk(bool flag) {}
    virtual void SetPalMname(platform::ComboBox& cbo) {}
    virtual void GetFileProp(runtime::ustring& fname, runtime::ustring& title,
                             runtime::ustring& attrs, runtime::ustring& lat,
                             runtime::ustring& lon) {}
    virtual void GetFilePosStr(runtime::ustring& pos) {}
    virtual void OkFileProp(const runtime::ustring& title, const runtime::ustring& attrs) {}
    virtual void ShowHelp(platform::Form& frm) {}
    virtual void txtJchange(const runtime::ustring& text, int16_t index) {}
    virtual void IdoKdoSet(runtime::ustring& lat, runtime::ustring& lon, bool& found) {}
  };

  static constexpr const char16_t* kNone = u"-(指定なし)";
  static constexpr int16_t kMapPage = 2;

  // Its window place goes to and comes from the host services.
  frmMapItem(Events& events, hostapi::HostServices& host);
  ~frmMapItem() override;

  // The option chosen (0..3) and the attribute text OK would build.
  int Option() const { return option_; }
  runtime::ustring MakeLinkText();

  platform::TextBox& txtJ(int i) { return *txtJ_[size_t(i)]; }
  platform::Label& lblT(int i) { return *lblT_[size_t(i)]; }
  platform::OptionButton& optK(int i) { return *optK_[size_t(i)]; }
  platform::ComboBox& cboK(int i) { return *cboK_[size_t(i)]; }
  platform::CommandButton& cmdK() { return *cmdK_; }
  platform::CommandButton& cmdB(int i) { return *cmdB_[size_t(i)]; }
  platform::Frame& fraO(int i) { return *fraO_[size_t(i)]; }

 private:
  struct Handler;
  void OnLoad();
  void BuildMapFrame();
  void FillPalettes();
  void PlaceControls();
  void LoadLinkText();
  void ChooseOption();
  void ChoosePosition();
  void ButtonClicked(int i);
  void SelectContaining(platform::ComboBox& cbo, const runtime::ustring& value);

  Events& events_;
  hostapi::HostServices& host_;
  std::unique_ptr<Handler> handler_;
  std::array<std::unique_ptr<platform::Frame>, 2> fraO_;
  std::array<std::unique_ptr<platform::Label>, 11> lblT_;
  std::array<std::unique_ptr<platform::TextBox>, 9> txtJ_;
  std::array<std::unique_ptr<platform::OptionButton>, 4> optK_;
  std::array<std::unique_ptr<platform::ComboBox>, 2> cboK_;
  std::unique_ptr<platform::CommandButton> cmdK_;
  std::array<std::unique_ptr<platform::CommandButton>, 3> cmdB_;
  geo::FontCellMetrics cell_;
  int option_ = 0;
  int16_t page_ = 0;
  bool loaded_ = false;
};

}  // namespace mapextras

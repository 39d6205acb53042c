#pragma once
// CPi_SubM: the guide map, a small overview in the host's sub picture
// around the main map's centre, at one of four levels, always in the
// palette "s_guid.pal", under a title band "縮尺変更" that steps through the
// levels. A press or drag on the map below the band moves the main map's
// centre there (redraw code 10 while the button is held, 30 on release).
//
// Scale of level L: 3^(L + 1) x the sub picture's ScaleWidth (pixels) x
// the screen's twips per pixel / 5; each level shows three times the width
// of the one before. The band is 1.5 x the main picture's text height.
//
// It draws by borrowing the hub's view and drawing context: it points them
// at the sub picture, sets its scale, flat (depression and horizon offset
// 0), lets the hub draw (MapMake), and gives the main view back - its
// picture, scale, depression and horizon offset - before the hub takes the
// view into its projection again (MakeMpmPro). The drawing context keeps
// the guide palette until the hub's next main drawing sets its own.
#include <cstdint>

#include "mapengine/MapExtras.h"

namespace mapextras {

class CPi_SubM : public mapengine::CPi_SubM {
 public:
  static constexpr const char16_t* kPalette = u"s_guid.pal";
  static constexpr const char16_t* kBand = u"縮尺変更";

  explicit CPi_SubM(Events& events) : events_(events) {}

  void Start(int32_t twipsPerPixelX, int32_t twipsPerPixelY, float textHeight, geo::CMpm& view,
             mapengine::CMapComm& comm, platform::PictureBox& subpic,
             platform::PictureBox& mainpic) override;
  void Refresh() override { Win_Contdisp_C(); }
  void Mouse(int16_t mode, int16_t Button, float X, float Y) override;

  void Init(int32_t twx, int32_t textHeight);
  void Win_Contdisp_C() { Guide_Draw(); }
  // Always 0.
  int16_t SubMouse(int16_t mode, int16_t button, double& x, double& y);

  int16_t GuideLevel() const { return level_; }
  // The scale of the present level for the sub picture.
  float LevelScale() const;
  // The title band's height in pixels.
  double Band() const { return 1.5 * textH_; }
  // The main picture the guide map hands back to the view.
  platform::PictureBox* MainPicture() const { return mapic_; }

 private:
  // The main view's values the guide map borrows.
  struct Borrowed {
    float bai = 0, fukaku = 0;
    int16_t psyp = 0;
  };
  Borrowed Borrow() const;
  void GiveBack(const Borrowed& b);
  void Guide_Draw();
  void Guide_View();
  void Guide_Click(double x, double y, bool release);
  void Guide_Band();

  Events& events_;
  geo::CMpm* mpmX_ = nullptr;
  mapengine::CMapComm* mcomX_ = nullptr;
  platform::PictureBox* sbPic_ = nullptr;
  platform::PictureBox* mapic_ = nullptr;
  int16_t level_ = 0;
  int32_t centreX_ = 0, centreY_ = 0;
  int32_t twx_ = 0, textH_ = 0;
};

}  // namespace mapextras

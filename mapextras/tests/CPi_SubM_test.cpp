// The guide map in the hub's sub picture: its four levels, the title band,
// re-centring the main map by a press, a drag and a release, and its
// picture.
#include "mapextras/CPi_SubM.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "HubRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapextras/CMapExtras.h"
#include "runtime/Number.h"

namespace {

const std::filesystem::path kPictures = std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";

// The hub with a sub picture of 150 x 150 pixels.
class GuideRig {
 public:
  static constexpr int SW = 150;
  GuideRig() : sub(r.form, u"picSub") {
    sub.setBorderStyle(0);
    sub.Move(0, 0, SW * 15.0f, SW * 15.0f);
    r.setIni("MAP", "PosX", u" 1120000");
    r.setIni("MAP", "PosY", u" 260000");
    r.setIni("MAP", "Mbais", u" 400");
    r.hub.Init0(r.pic, &sub);
    r.hub.Init1(u"Atlas", u"1.0", u"", r.folder.dd(), r.form, true, maptest::kMap1,
                maptest::kMap2, maptest::kMap3, u"Palette/");
    r.WritePalette("s_guid.pal");
    r.Draw();
  }
  mapextras::CPi_SubM& guide() {
    return dynamic_cast<mapextras::CPi_SubM&>(*guideOf());
  }
  mapengine::CPi_SubM* guideOf() { return extras.made; }
  void Mouse(int16_t mode, float x, float y, int16_t button = 1) {
    r.hub.Cont_Mouse(1, mode, button, 0, x, y);
  }

  struct Extras : mapextras::CMapExtras {
    mapengine::CPi_SubM* made = nullptr;
    std::unique_ptr<mapengine::CPi_SubM> NewSubMap(mapengine::CPi_SubM::Events& e) override {
      auto g = mapextras::CMapExtras::NewSubMap(e);
      made = g.get();
      return g;
    }
  } extras;
  hubtest::HubRig r{&extras};
  platform::PictureBox sub;
};

TEST(GuideMap, FourLevelsStepByTheBand) {
  GuideRig g;
  g.r.Cmd(37, 1);
  ASSERT_TRUE(g.r.hub.GuideMapActive());
  EXPECT_TRUE(g.sub.Visible());
  mapextras::CPi_SubM& m = g.guide();
  const float bai = g.r.hub.mpmX().bai();
  const float scales[] = {1350, 4050, 12150, 36450, 1350};
  const double band = m.Band();
  for (float s : scales) {
    EXPECT_EQ(m.LevelScale(), s);
    g.Mouse(0, 40, float(band) - 1);  // on the band
    g.Mouse(2, 40, float(band) - 1);
  }
  // The main view keeps its scale and picture.
  EXPECT_EQ(g.r.hub.mpmX().bai(), bai);
  EXPECT_EQ(g.r.hub.mpmX().Mappic(), &g.r.pic);
  g.r.Cmd(37, 0);
  EXPECT_FALSE(g.r.hub.GuideMapActive());
  EXPECT_FALSE(g.sub.Visible());
}

TEST(GuideMap, EachOnMakesAFreshGuideMapOnTheViewsPresentPicture) {
  GuideRig g;
  g.r.Cmd(37, 1);
  mapengine::CPi_SubM* first = g.guideOf();
  ASSERT_NE(first, nullptr);
  const double band = g.guide().Band();
  g.Mouse(0, 40, float(band) - 1);  // level 1
  g.Mouse(2, 40, float(band) - 1);
  ASSERT_EQ(g.guide().GuideLevel(), 1);
  // A second "on": a new guide map at level 0, drawn at once.
  g.r.host.clear();
  g.r.Cmd(37, 1);
  EXPECT_EQ(g.r.host.count("C999"), 1);  // the new guide map is drawn at once
  EXPECT_NE(g.guideOf(), first);
  EXPECT_EQ(g.guide().GuideLevel(), 0);
  EXPECT_EQ(g.guide().LevelScale(), 1350);
  EXPECT_TRUE(g.sub.Visible());
  EXPECT_EQ(g.guide().MainPicture(), &g.r.pic);
  // With the view drawing into the host's second picture (Command 45), the
  // guide map gives that one back, not picture 0.
  g.r.Cmd(45, 1);
  ASSERT_EQ(g.r.hub.mpmX().Mappic(), &g.sub);
  g.r.Cmd(37, 1);
  EXPECT_EQ(g.guide().MainPicture(), &g.sub);
  EXPECT_EQ(g.r.hub.mpmX().Mappic(), &g.sub);
  g.r.Cmd(45, 0);
  g.r.Cmd(37, 1);
  EXPECT_EQ(g.guide().MainPicture(), &g.r.pic);
  EXPECT_EQ(g.r.hub.mpmX().Mappic(), &g.r.pic);
  g.r.Cmd(37, 0);
  EXPECT_FALSE(g.r.hub.GuideMapActive());
  EXPECT_TRUE(g.r.host.errors().empty());
}

TEST(GuideMap, APressMovesTheMainCentreThereAndTheReleaseRedrawsTheGuide) {
  GuideRig g;
  g.r.hub.mpmX().setFukaku(30);  // a tilted main view
  g.r.Cmd(37, 1);
  mapextras::CPi_SubM& m = g.guide();
  const int32_t x0 = g.r.hub.mpmX().sbnowx(), y0 = g.r.hub.mpmX().sbnowy();
  const double band = m.Band();
  // A press at the middle keeps the centre where it is (to a pixel).
  g.Mouse(0, 75, 75);
  EXPECT_EQ(g.r.hub.Mapremake(), 10);
  EXPECT_NEAR(g.r.hub.mpmX().sbnowx(), x0, 2 * 1350 / 15.0 * 10);
  // A drag to the right moves the centre east, the guide keeps its view.
  g.Mouse(1, 125, 75);
  EXPECT_EQ(g.r.hub.Mapremake(), 10);
  const int32_t east = g.r.hub.mpmX().sbnowx();
  EXPECT_GT(east, x0);
  EXPECT_NEAR(g.r.hub.mpmX().sbnowy(), y0, 3000);
  // On the band's last row a move does nothing.
  g.Mouse(1, 10, float(band));
  EXPECT_EQ(g.r.hub.mpmX().sbnowx(), east);
  g.Mouse(2, 125, 75);
  EXPECT_EQ(g.r.hub.Mapremake(), 30);
  // The main view keeps its tilt and horizon offset.
  EXPECT_EQ(g.r.hub.mpmX().fukaku(), 30);
  g.r.Cmd(22);
  EXPECT_EQ(g.r.hub.Mapremake(), 0);
  maptest::SavePng(g.sub.Image(), kPictures / "extras_guide_map.png");
  // The band in light grey across the top, its text in black.
  const platform::Picture img = g.sub.Image();
  EXPECT_EQ(img.PixelColor(GuideRig::SW - 2, 1), runtime::QBColor(7));
  const int a = runtime::CLng(band);
  EXPECT_EQ(img.PixelColor(GuideRig::SW - 2, a), runtime::QBColor(8));
  EXPECT_EQ(img.PixelColor(GuideRig::SW - 2, a + 1), runtime::QBColor(15));
  bool text = false;
  for (int x = 0; x < GuideRig::SW && !text; ++x)
    for (int y = 0; y < a; ++y) text = text || img.PixelColor(x, y) == 0;
  EXPECT_TRUE(text);
  EXPECT_TRUE(g.r.host.errors().empty());
}

}  // namespace

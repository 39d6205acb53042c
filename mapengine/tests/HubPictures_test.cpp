// The hub as a host runs it: started on a data folder with the fixture
// map, through the opening (quick and normal), drawn, dragged and zoomed.
// The pictures are saved under pictures/ of the build for people to look
// at, and read back here where they must show land, sea and the move.
#include <gtest/gtest.h>

#include <filesystem>

#include "HubRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"

namespace hubtest {
namespace {

namespace C = maptest::Colour;
using maptest::Fixture::N;
using maptest::Fixture::S;

const std::filesystem::path kPictures = std::filesystem::path(ZARVO_BINARY_DIR) / "pictures";

void Save(HubRig& r, const std::string& name) {
  maptest::SavePng(r.pic.Image(), kPictures / name);
}

// A land point away from every border, and a sea point.
constexpr int32_t kLandX = 1080000, kLandY = 330000;
constexpr int32_t kSeaX = 1300000, kSeaY = 130000;

std::pair<int32_t, int32_t> PictureOf(HubRig& r, int32_t x, int32_t y) {
  r.hub.lpx().LHTtoPICXY1(x, y);
  return {x, y};
}

TEST(HubPictures, QuickStartDrawsTheMap) {
  HubRig r;
  ASSERT_FALSE(r.Start(true));
  r.Draw();
  Save(r, "hub_quick.png");
  EXPECT_EQ(r.At(kLandX, kLandY), C::Land);
  EXPECT_EQ(r.At(kSeaX, kSeaY), C::Sea);
  // The scale bar's white box stands in the bottom-left corner.
  const platform::Picture img = r.pic.Image();
  EXPECT_EQ(img.PixelColor(20, HubRig::H - 5), 0xFFFFFF);
  EXPECT_EQ(img.PixelColor(HubRig::W - 20, HubRig::H - 5), C::Sea);
}

TEST(HubPictures, TheOpeningEndsOnTheSavedView) {
  HubRig r;
  r.setIni("MAP", "Mapzu", u" 0");  // the globe
  r.setIni("MAP", "Mbais", u" 30000");
  r.Start(false);
  r.hub.setNowStart(true);
  bool over = false;
  for (int i = 0; i < 400 && !over; ++i) {
    over = r.hub.Map_Opening(false);
    if (i == 3) Save(r, "hub_opening_frame.png");
  }
  ASSERT_TRUE(over);
  r.hub.setNowStart(false);
  r.Draw();
  Save(r, "hub_opening_end.png");
  EXPECT_EQ(r.hub.mpmX().zuho(), 0);
  EXPECT_EQ(r.hub.mpmX().bai(), 30000);
  EXPECT_EQ(r.At(kLandX, kLandY), C::Land);
  // Beyond the globe's rim the sky shows.
  EXPECT_EQ(r.pic.Image().PixelColor(2, 2), C::Sky);
}

TEST(HubPictures, ADragAndAZoomMoveTheMap) {
  HubRig r;
  r.Start(true);
  r.Draw();
  const auto before = PictureOf(r, kLandX, kLandY);
  r.Mouse(0, 200, 150);
  r.Mouse(1, 250, 170);
  r.Mouse(1, 300, 190);
  r.Mouse(2, 300, 190);
  Save(r, "hub_dragged.png");
  const auto after = PictureOf(r, kLandX, kLandY);
  EXPECT_NEAR(after.first - before.first, 100, 2);
  EXPECT_NEAR(after.second - before.second, 40, 2);
  EXPECT_EQ(r.At(kLandX, kLandY), C::Land);

  // Zoom in one step around the middle of the picture.
  const auto north0 = PictureOf(r, kLandX, N), south0 = PictureOf(r, kLandX, S);
  r.hub.setMouseDownX(200);
  r.hub.setMouseDownY(150);
  r.Cmd(26, -1, u"centre");
  Save(r, "hub_zoomed.png");
  const auto north1 = PictureOf(r, kLandX, N), south1 = PictureOf(r, kLandX, S);
  const double grown =
      double(south1.second - north1.second) / double(south0.second - north0.second);
  EXPECT_NEAR(grown, 4000.0 / 2650, 0.02);
  EXPECT_EQ(r.At(kLandX, kLandY), C::Land);
}

}  // namespace
}  // namespace hubtest

// Saving the map picture as a BMP with its view stamped in, and copying it
// to the clipboard without one.
#include "geo/CMapSave.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CMpmF.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;
using geo::CMapSave;

namespace {

constexpr int32_t kPure[8] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The nine stamped values of a picture, read by exact colour (-1 for a
// value with a pixel that is no pure digit colour).
std::array<int64_t, 9> StampOf(const platform::Picture& p) {
  std::array<int64_t, 9> v{};
  const int y = p.PixelHeight() - 1;
  for (int i = 0; i < 9; ++i) {
    for (int j = 9; j >= 0 && v[i] >= 0; --j) {
      int d = -1;
      for (int k = 0; k < 8; ++k)
        if (kPure[k] == p.PixelColor(10 * i + j, y)) d = k;
      v[i] = d < 0 ? -1 : v[i] * 8 + d;
    }
  }
  return v;
}

struct SaveMap : ::testing::Test {
  SaveMap() : form(u"frmSave"), pic(form, u"picMap") {
    platform::EnsureApplication();
    pic.setBorderStyle(0);
    pic.Move(0, 0, 201 * 15, 120 * 15);  // an odd width: half of it is cut down
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(0x336699);
    pic.setAutoRedraw(true);
    pic.Line(10, 10, 60, 60, 0x00FF00, platform::LineBox::BoxFill);
    pic.setAutoRedraw(false);
    mpm.setMappic(&pic);
    mpm.setZuho(5);
    mpm.setSbnowx(1397000);
    mpm.setSbnowy(356800);
    mpm.setBai(8680.5f);
    mpm.setPsmx(7);  // stale: the stamp measures the picture itself
    mpm.setPsmy(9);
    dir = fs::temp_directory_path() / ("geopic-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~SaveMap() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  runtime::ustring In(const std::string& name) const { return runtime::FromUtf8((dir / name).string()); }

  platform::Form form;
  platform::PictureBox pic;
  geo::CMpm mpm;
  CMapSave save;
  fs::path dir;
};

}  // namespace

TEST_F(SaveMap, TheSavedBmpReadsBackToTheNineValues) {
  save.Mapsave(In("map_1"), mpm);  // the name as given: no extension added
  ASSERT_TRUE(fs::exists(dir / "map_1"));
  EXPECT_FALSE(fs::exists(dir / "map_1.bmp"));

  const platform::Picture saved = platform::LoadPicture(In("map_1"));
  ASSERT_EQ(saved.PixelWidth(), 201);
  ASSERT_EQ(saved.PixelHeight(), 120);
  const int32_t tpp = platform::Screen::TwipsPerPixelX();
  EXPECT_EQ(StampOf(saved), (std::array<int64_t, 9>{130, 100, 60, 5, 3197000, 1256800, 8680, tpp, 130}));
  // The rest of the picture is the map as drawn.
  EXPECT_EQ(saved.PixelColor(30, 30), 0x00FF00);
  EXPECT_EQ(saved.PixelColor(150, 60), 0x336699);
  EXPECT_EQ(saved.PixelColor(150, 119), 0x336699);

  // A reader sets its projection from the loaded picture.
  platform::Surface reader(saved.PixelWidth(), saved.PixelHeight());
  reader.setScaleMode(platform::vbPixels);
  reader.PaintPicture(saved, 0, 0);
  geo::CLhtPic lp;
  ASSERT_TRUE(geo::CMpmF().GetMappara(reader, lp));
  EXPECT_EQ(lp.psmx(), 100);
  EXPECT_EQ(lp.psmy(), 60);
  EXPECT_EQ(lp.sbnowx(), 1397000);
  EXPECT_EQ(lp.sbnowy(), 356800);
  EXPECT_EQ(lp.bai(), 8680);

  // The stamp stays on the picture until it is drawn again.
  EXPECT_EQ(StampOf(pic.Image())[0], 130);
}

TEST_F(SaveMap, CopyingPutsThePictureWithoutAStamp) {
  platform::Clipboard::SetText(u"old");
  const platform::Picture before = pic.Image();
  save.MapCopy(pic);
  EXPECT_EQ(platform::Clipboard::GetText(), u"");
  const platform::Picture copied = platform::Clipboard::GetData();
  ASSERT_EQ(copied.PixelWidth(), before.PixelWidth());
  ASSERT_EQ(copied.PixelHeight(), before.PixelHeight());
  for (int y : {0, 30, before.PixelHeight() - 1})
    for (int x = 0; x < before.PixelWidth(); ++x) ASSERT_EQ(copied.PixelColor(x, y), before.PixelColor(x, y));
  EXPECT_EQ(StampOf(pic.Image())[0], -1);
}

TEST_F(SaveMap, FailuresReachTheCaller) {
  geo::CMpm none;
  try {
    save.Mapsave(In("x.bmp"), none);
    FAIL() << "saved without a picture";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrObjectNotSet);
  }
  try {
    save.Mapsave(In("no/such/folder/x.bmp"), mpm);
    FAIL() << "saved into a missing folder";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrPathNotFound);
  }
}

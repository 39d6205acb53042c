// The drawing context: palette set-up and its events, the pen cache, point
// conversion with the clamp, items drawn on the picture and the printer,
// the start and finish of a drawing and the printed page.
#include "mapengine/CMapComm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "MapDrawRig.h"
#include "MapTestFolder.h"
#include "geo/CLhtPic.h"
#include "mapengine/MapRecord.h"
#include "platform/Printer.h"
#include "runtime/Number.h"

namespace {

using mapengine::CMapComm;
using mapengine::MapStyleCode;
namespace Colour = maptest::Colour;

struct Host : CMapComm::Events {
  std::vector<int16_t> commands;
  std::vector<runtime::ustring> routines, messages;
  int32_t chosenColour = -1;
  void Command(int16_t cmd, int32_t, const runtime::ustring& pstr) override {
    commands.push_back(cmd);
    if (cmd == 102) routines.push_back(pstr);
  }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    if (chosenColour >= 0) {
      col = chosenColour;
      ret = 1;
    }
  }
  void MsgBox(const runtime::ustring& prompt) override { messages.push_back(prompt); }
};

struct CMapCommTest : ::testing::Test {
  CMapCommTest() : form(u"frmTest"), pic(form, u"picMap"), comm(&host) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, 200 * 15, 150 * 15);
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(0xFFFFFF);
    pic.setAutoRedraw(true);
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal");
    comm.PalSet(dir.dd() + u"Palette/", u"ap00.pal");
    comm.setMappic(&pic);
    comm.setLpx(&lpx);
    Flat();
  }
  // An equirectangular view around (0, 0): 100 LHT units a pixel.
  void Flat() { lpx.Make_LpxProperty(0, 7, 100, 75, 0, 0, 378, 0, 0, 15, 15, 0, 0, 0, 0); }
  int32_t Px(int x, int y) { return pic.Image().PixelColor(x, y); }

  maptest::App app;
  maptest::TestFolder dir;
  platform::Form form;
  platform::PictureBox pic;
  Host host;
  geo::CLhtPic lpx;
  CMapComm comm;
};

TEST_F(CMapCommTest, PaletteOfTheMap) {
  geo::Cpal& pal = comm.Pal();
  EXPECT_EQ(pal.Max(), 26);
  EXPECT_EQ(pal.PartKey(CMapComm::SEA), u"SEA");
  EXPECT_EQ(pal.PartKey(CMapComm::SSH), u"SSH");
  EXPECT_EQ(pal.PartText(CMapComm::M2000), u"2000m-");
  EXPECT_EQ(pal.Get_col(CMapComm::SEA), Colour::Sea);
  EXPECT_EQ(pal.Get_col(CMapComm::NBD), Colour::National);
  EXPECT_EQ(pal.palfname(), u"ap00.pal");

  // A colour the host picks reaches the palette through the context.
  host.chosenColour = 0x123456;
  int16_t ret = 0;
  pal.Setcol(CMapComm::SEL, ret);
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(pal.Get_col(CMapComm::SEL), 0x123456);
}

TEST_F(CMapCommTest, PenIsComputedOncePerCode) {
  const int32_t land = MapStyleCode(0x30);
  comm.MapColor(land);
  EXPECT_EQ(comm.PenRecord().fore, Colour::Land);
  comm.Pal().Set_col(CMapComm::M0, 0x010203);
  comm.MapColor(land);  // the same code: nothing is computed
  EXPECT_EQ(comm.PenRecord().fore, Colour::Land);
  comm.MapColor(MapStyleCode(0x0A));
  comm.MapColor(land);  // another code in between: computed again
  EXPECT_EQ(comm.PenRecord().fore, 0x010203);
  // A new adjustment mode computes afresh too, so that a pale or shadow
  // pass never hands its pen on.
  comm.setC_tune(1);
  comm.MapColor(land);
  EXPECT_EQ(comm.PenRecord().fore, runtime::RGB(167, 166, 166));
  comm.setC_tune(0);
}

TEST_F(CMapCommTest, ColSetWritesOnlyWhatChanged) {
  // A width step of -1 gives a width of 0, drawn as 1.
  comm.Pal().Set_Img(CMapComm::NBD, -1);
  comm.MapColor(MapStyleCode(0x42));
  EXPECT_EQ(comm.PenRecord().width, 0);
  comm.ColSet();
  EXPECT_EQ(comm.PenRecord().width, 1);
  EXPECT_EQ(pic.DrawWidth(), 1);
  EXPECT_EQ(pic.ForeColor(), Colour::National);

  // Black equals the applied pen at creation, so without ColReset it is
  // never written, whatever the picture holds.
  CMapComm fresh(&host);
  fresh.setMappic(&pic);
  fresh.PalSet(dir.dd() + u"Palette/", u"ap00.pal");
  fresh.MapColor(999);
  EXPECT_EQ(fresh.PenRecord().fore, 0);
  pic.setForeColor(0x0000FF);
  fresh.ColSet();
  EXPECT_EQ(pic.ForeColor(), 0x0000FF);
  fresh.ColReset();
  fresh.ColSet();
  EXPECT_EQ(pic.ForeColor(), 0);
}

TEST_F(CMapCommTest, ConversionClampsAndKeeps) {
  // Three positions, all kept; one far right of the picture is held at
  // the centre plus 4095.
  const int32_t x[] = {0, 1000, 1000000};
  const int32_t y[] = {0, -1000, 0};
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, CMapComm::kConvLine, 2), 2);
  EXPECT_EQ(comm.Points()[0].x, 100);
  EXPECT_EQ(comm.Points()[0].y, 75);
  EXPECT_EQ(comm.Points()[1].x, 110);
  EXPECT_EQ(comm.Points()[1].y, 85);
  EXPECT_EQ(comm.Points()[2].x, 100 + 4095);
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, CMapComm::kConvArea, 2), 2);
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, 0, 2), -1);  // no such conversion
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, CMapComm::kConvLine, -1), -1);
}

TEST_F(CMapCommTest, LinesStartAtTheFirstPointInFront) {
  // A bird's-eye view looking north: far south lies behind the eye.
  lpx.Make_LpxProperty(0, 7, 100, 75, 0, 0, 378, 0, 60, 15, 15, 0, 0.0222f, 0, 0);
  const int32_t x[] = {0, 0, 0, 0, 0};
  const int32_t y[] = {-800000, -600000, 0, 1000, -800000};
  float factor[5];
  for (int i = 0; i < 5; ++i) {
    int32_t px = x[i], py = y[i];
    lpx.setMode(CMapComm::kConvLine);
    factor[i] = lpx.LHTtopicXY_LpsubM(px, py, 0);
  }
  ASSERT_LT(factor[0], 0.2f);
  ASSERT_LT(factor[1], 0.2f);
  ASSERT_GE(factor[2], 0.2f);
  ASSERT_LT(factor[4], 0.2f);
  // The two behind are dropped; from the first in front on every point is
  // kept, the last one behind too.
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, CMapComm::kConvLine, 4), 2);
  EXPECT_EQ(comm.Points()[0].x, 100);
  EXPECT_EQ(comm.Points()[0].y, 75);
  // Areas keep them all.
  EXPECT_EQ(comm.LHTtoPICXY_Map(x, y, CMapComm::kConvArea, 4), 4);
}

TEST_F(CMapCommTest, ItemsOnThePicture) {
  struct Case {
    const char* what;
    std::vector<int32_t> x, y;
    int16_t mode;
    bool contour;
    int32_t inside, edge;  // colours at (100, 75) and on the left edge (90, 75)
  };
  const std::vector<int32_t> sqx = {-1000, 1000, 1000, -1000, -1000};
  const std::vector<int32_t> sqy = {1000, 1000, -1000, -1000, 1000};
  const Case cases[] = {
      {"area", sqx, sqy, 9, false, Colour::Land, Colour::Land},
      {"reversed area", sqx, sqy, 19, false, Colour::Land, Colour::Land},
      {"contour: outline only", sqx, sqy, 9, true, 0xFFFFFF, Colour::Land},
      {"four points are enough", {-1000, 1000, 1000, -1000}, {1000, 1000, -1000, -1000}, 9, false,
       Colour::Land, Colour::Land},
      {"three are not", {-1000, 1000, 1000}, {1000, 1000, -1000}, 9, false, 0xFFFFFF, 0xFFFFFF},
      {"open line", {-1000, -1000}, {1000, -1000}, 0, false, 0xFFFFFF, Colour::Land},
      {"a single position", {-1000}, {1000}, 0, false, 0xFFFFFF, 0xFFFFFF},
      {"mode 1 draws nothing", sqx, sqy, 1, false, 0xFFFFFF, 0xFFFFFF},
      {"mode 11 draws nothing", sqx, sqy, 11, false, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pic.Cls();
    comm.MapColor(MapStyleCode(0x45));  // municipal: fore and fill the same
    comm.Pal().Set_col(CMapComm::SBD, Colour::Land);
    comm.MapColor(-1);
    comm.MapColor(MapStyleCode(0x45));
    comm.Hyoji_Poly(c.x.data(), c.y.data(), int32_t(c.x.size()), c.mode, 0, c.contour);
    EXPECT_EQ(Px(100, 75), c.inside);
    EXPECT_EQ(Px(90, 75), c.edge);
  }
  EXPECT_TRUE(host.routines.empty());
}

TEST_F(CMapCommTest, AreaAcrossTheGlobesHorizon) {
  // An orthographic globe around (0, 0): an area whose hidden part lies
  // over the rim is cut there on the sphere and drawn up to the rim, in one
  // quadrant or across two; one wholly behind is not drawn.
  lpx.Make_LpxProperty(0, 0, 100, 75, 0, 0, 20000, 0, 0, 15, 15, 0, 0, 0, 0);
  comm.MapColor(MapStyleCode(0x30));
  struct Case {
    const char* what;
    std::vector<int32_t> x, y;
    bool drawn;
  };
  const Case cases[] = {
      {"all in front", {-100000, 100000, 100000, -100000}, {100000, 100000, -100000, -100000}, true},
      {"over the rim north of the equator", {-800000, -1000000, -1000000, -800000},
       {100000, 100000, 400000, 400000}, true},
      {"over the rim on both sides of it", {-800000, -1000000, -1000000, -800000},
       {-200000, -200000, 200000, 200000}, true},
      {"wholly behind", {-1000000, -1200000, -1200000, -1000000},
       {-200000, -200000, 200000, 200000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pic.Cls();
    comm.MapColor(-1);
    comm.MapColor(MapStyleCode(0x30));
    comm.Hyoji_Poly(c.x.data(), c.y.data(), int32_t(c.x.size()), 9, 0, false);
    bool any = false;
    for (int y = 0; y < 150 && !any; ++y)
      for (int x = 0; x < 200 && !any; ++x) any = Px(x, y) == Colour::Land;
    EXPECT_EQ(any, c.drawn) << "quadrants " << comm.Quadrants();
  }
}

TEST_F(CMapCommTest, LinesBreakBehindTheGlobe) {
  // An orthographic globe around (0, 0), 54 pixels to the earth's radius.
  // A line along 40 N from 60 W to 240 E goes behind the globe at 90 E;
  // its hidden part would run along the rim up to the top of the globe.
  lpx.Make_LpxProperty(0, 0, 100, 75, 0, 0, 40000, 0, 0, 15, 15, 0, 0, 0, 0);
  std::vector<int32_t> x, y;
  for (int32_t lon = -600000; lon <= 2400000; lon += 10000) {
    x.push_back(lon);
    y.push_back(400000);
  }
  const int32_t last = int32_t(x.size()) - 1;
  comm.MapColor(MapStyleCode(0x42));
  comm.ColSet();
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"a host's line", [&] { comm.Hyoji_Line(x.data(), y.data(), CMapComm::kConvLine, last); }},
      {"a map item", [&] { comm.Hyoji_Poly(x.data(), y.data(), last + 1, 0, 0, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pic.Cls();
    c.draw();
    int32_t px = 0, py = 400000;
    lpx.LHTtoPICXY1(px, py);
    EXPECT_EQ(Px(px, py), Colour::National);  // in front
    for (int dx = -3; dx <= 3; ++dx)           // the top of the rim
      for (int dy = 0; dy <= 3; ++dy) EXPECT_EQ(Px(100 + dx, 75 - 54 + dy), 0xFFFFFF);
  }
}

TEST_F(CMapCommTest, StartAndFinishOnThePicture) {
  pic.setAutoRedraw(false);
  comm.setC_tune(20);
  EXPECT_TRUE(comm.Maphyoji_PicA(0));
  EXPECT_TRUE(pic.AutoRedraw());
  EXPECT_EQ(comm.C_tune(), 0);
  EXPECT_EQ(comm.LastStyle(), -1);
  EXPECT_EQ(host.commands, (std::vector<int16_t>{999}));
  comm.Maphyoji_PicB();
  EXPECT_FALSE(pic.AutoRedraw());
}

struct CMapCommPrinterTest : CMapCommTest {
  CMapCommPrinterTest() {
    printer.setOutputFile((dir.path() / "page.pdf").u16string());
    comm.setPrinter(&printer);
    comm.setPicprn(1);
  }
  ~CMapCommPrinterTest() override { printer.KillDoc(); }
  platform::Printer printer;
};

TEST_F(CMapCommPrinterTest, MarginsMustLeaveRoom) {
  // Refused once the margin reaches 90 % of the page.
  const int most = int(std::ceil(0.9 * printer.Width() / 56.7)) - 1;
  comm.Set_Magin(0, int16_t(most));
  EXPECT_TRUE(comm.Maphyoji_PicA(0));
  EXPECT_FLOAT_EQ(float(printer.ScaleLeft()), float(-most * 56.7));
  comm.Set_Magin(0, int16_t(most + 1));
  EXPECT_FALSE(comm.Maphyoji_PicA(0));
  comm.Set_Magin(int16_t(int(std::ceil(0.9 * printer.Height() / 56.7))), 0);
  EXPECT_FALSE(comm.Maphyoji_PicA(0));
  EXPECT_EQ(host.messages, (std::vector<runtime::ustring>{CMapComm::kMarginWide,
                                                          CMapComm::kMarginTall}));
  EXPECT_EQ(host.commands, (std::vector<int16_t>{999}));  // only the drawing that started
}

TEST_F(CMapCommPrinterTest, AreasAreOutlinedAndThePageIsFinished) {
  comm.Set_Magin(10, 10);
  ASSERT_TRUE(comm.Maphyoji_PicA(0));
  // The printer's view works in twips.
  lpx.Make_LpxProperty(1, 7, 1500, 1125, 0, 0, 378, 0, 0, 15, 15, 0, 0, 0, 0);
  lpx.setPrinterScale(float(printer.ScaleWidth()), float(printer.ScaleHeight()));
  comm.MapColor(MapStyleCode(0x30));
  const int32_t x[] = {-1000, 1000, 1000, -1000, -1000};
  const int32_t y[] = {1000, 1000, -1000, -1000, 1000};
  comm.Hyoji_Poly(x, y, 5, 9, 0, false);
  // Printer pixels: the square's left edge and its middle.
  const double dots = printer.TwipsPerPixelX();
  const int ox = int((1500 + 567) / dots), oy = int((1125 + 567) / dots);
  const int edge = int((1500 - 150 + 567) / dots);
  EXPECT_EQ(printer.GetPixel(ox, oy), 0xFFFFFF);  // never filled on paper
  bool outlined = false;
  for (int d = -2; d <= 2; ++d) outlined |= printer.GetPixel(edge + d, oy) == Colour::Land;
  EXPECT_TRUE(outlined);

  // The decoration ends the document, also with a line no row can hold.
  printer.setFontSize(2000);
  comm.PrnJstr(u"A\r\nWW");
  comm.Maphyoji_PicB();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "page.pdf"));
  EXPECT_TRUE(host.routines.empty());
}

}  // namespace

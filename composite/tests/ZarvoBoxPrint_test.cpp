// A printed map with the map tools open, through nothing but libZarvoBox.so
// (and the two control libraries beside it): the print settings dialog's
// OK (Command 4) prints to a PDF file, the page is turned into an image
// with pdftoppm, and every overlay - the tools' route, distance rings and
// direction lines, a host's placed label, a figure circle and a paint area
// of the gazetteer - must stand on the page where the screen shows it. The
// screen's conversions are right again after the print. The pictures go
// to build/pictures/box-tools-screen.bmp, box-tools-print.pdf and
// box-tools-print.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxHost.h"
#include "PressPrintOk.h"
#include "placestore/tests/GazFixture.h"
#include "platform/CommandButton.h"
#include "platform/Printer.h"
#include "platform/Timer.h"

namespace {

using namespace boxhost;

constexpr int32_t kDeg = 10000;
int32_t L(double degrees) { return int32_t(std::lround(degrees * kDeg)); }

// Colours (0x00BBGGRR) of the overlays, none of them a map or name colour.
constexpr int32_t kRoute = 0x00C000, kRings = 0xFF0000, kDirections = 0xFF00FF, kLabel = 0x0080FF,
                  kFigure = 0x00FFFF, kPaint = 0xFFFF00, kHostCircle = 0x808000, kHostLines = 0x8000FF;

constexpr double kCentreLon = 137.0, kCentreLat = 36.0;

void WriteFixture(const fs::path& d) {
  WriteMaps(d);
  gazfix::ItemFile f;
  f.title = u"日本";
  f.entries.push_back({});
  auto add = [&](const char16_t* name, double lon, double lat, uint8_t kind, int16_t vsize, int32_t code) {
    gazfix::Rec r;
    r.name = name, r.yomi = u"よみ", r.px = L(lon), r.py = L(lat), r.kubun = kind, r.plevel = 1;
    r.vsize = vsize, r.code = code;
    f.entries.push_back(r);
  };
  add(u"東京都", 139.69, 35.69, 21, 0, 0);
  add(u"大阪府", 135.50, 34.69, 21, 0, 0);
  add(u"円", 134.0, 38.5, 160, 120, kFigure);  // a circle of 120 km
  add(u"塗", 141.5, 33.0, 169, 0, kPaint);     // paints the area around it
  gazfix::Rec group;
  group.name = f.title, group.yomi = u"全国", group.px = 1, group.py = int32_t(f.entries.size() - 1);
  group.code = 0x0FFFFFFF, group.vsize = -1;
  f.groups = {group};
  gazfix::Write(d / "pname" / "japan1.dat", f.Bytes());
  WritePlacePalette(d, "ap00.pas", u"テスト", {u"KEN=-1,&H0&, 0, 0,, 12,&HC0&,True,False"});
  WritePlacePalette(d, "ap00.pal", u"テスト",
                    {u"SKY=-1,&H28100C&, 0, 0,, 9,&H0&,False,False",
                     u"SEA=-1,&H3060B0&, 0, 0,, 9,&H0&,False,False",
                     u"0m-=-1,&H70B060&, 0, 0,, 9,&H0&,False,False"});
}

// The host puts a label, a distance circle and direction lines on every map
// it is told of (notice 106), on the screen and on the printer alike, as the
// sky view draws its overlays.
struct LabelHost : Host {
  ZarvoBoxControl* box = nullptr;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    Host::Command(cmd, pval, pstr);
    if (cmd != 106 || !box) return;
    runtime::Array<int32_t> px(0, 0), py(0, 0);
    runtime::Array<ustring> names(0, 0);
    px[0] = L(138.5), py[0] = L(38.0), names[0] = u"ラベル";
    box->OnMapLine(int16_t(3), px, py, names, 0.0, kLabel, int16_t(1));
    px[0] = L(135.0), py[0] = L(37.0);
    box->OnMapLine(int16_t(11), px, py, names, 150.0, kHostCircle, int16_t(2));
    px[0] = L(139.5), py[0] = L(34.0);
    box->OnMapLine(int16_t(2), px, py, names, 120.0, kHostLines, int16_t(2));
  }
};

using boxhost::PressOk;

bool Near(int32_t v, int32_t c, int tolerance = 40) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(((v >> s) & 255) - ((c >> s) & 255)) > tolerance) return false;
  return true;
}

struct Pixels {
  int w = 0, h = 0;
  std::vector<int32_t> px;
  explicit Pixels(const platform::Picture& p) : w(p.PixelWidth()), h(p.PixelHeight()) {
    px.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = p.PixelColor(x, y);
  }
  int32_t At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? -1 : px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  std::vector<std::pair<int, int>> Of(int32_t c) const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Near(At(x, y), c)) out.push_back({x, y});
    return out;
  }
  // A pixel of colour c within r of (x, y) (the page image blends a line
  // one dot wide with what lies beside it: a wider tolerance).
  bool Has(int32_t c, int x, int y, int r, int tolerance) const {
    for (int yy = y - r; yy <= y + r; ++yy)
      for (int xx = x - r; xx <= x + r; ++xx)
        if (Near(At(xx, yy), c, tolerance)) return true;
    return false;
  }
};

TEST(ZarvoBoxPrint, TheMapToolsPrintWhereTheScreenShowsThemAndTheScreenStaysRight) {
  LabelHost host;  // outlives the control it is connected to
  Rig r(640, 480);
  host.box = &r.msX;
  r.msX.Disconnect();
  r.msX.Connect(host);
  WriteFixture(r.folder);
  r.settings.Write("BoxHost.INI", "[Niten]\r\nNitencol=" + std::to_string(kRoute) + "\r\nEqdiscol=" +
                                      std::to_string(kRings) + "\r\nDircol=" + std::to_string(kDirections) +
                                      "\r\n");
  r.Start(true);
  // The tools with a route from Tokyo to Osaka; the view afterwards.
  r.Type(u"plug:+Onmap+2ten=&p東京都&p大阪府");
  ASSERT_TRUE(PumpUntil([&] {
    for (platform::Form* f : platform::Form::Forms())
      if (f->Name() == u"frmOnmap") return true;
    return false;
  }));
  host.notices.clear();
  r.msX.MP_Zuho(int16_t(0));
  r.msX.MP_Px(L(kCentreLon));
  r.msX.MP_Py(L(kCentreLat));
  r.msX.MP_Bai(1500);
  ASSERT_TRUE(PumpUntil([&] { return host.Saw(106, 0, u"") && std::abs(host.viewX - L(kCentreLon)) < 10; }));
  PumpUntil([] { return false; }, 300);  // the tools draw after the names
  const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(dir);
  platform::SavePicture(r.pic.Image(), runtime::FromUtf8((dir / "box-tools-screen.bmp").string()));
  const Pixels screen(r.pic.Image());
  // The view's centre is the picture's.
  const int32_t midX = int32_t(r.pic.ScaleWidth()) / 2, midY = int32_t(r.pic.ScaleHeight()) / 2;
  int32_t cx = L(kCentreLon), cy = L(kCentreLat);
  ASSERT_GT(r.msX.LP_LHTtoPICXY(cx, cy), 0);
  EXPECT_NEAR(cx, midX, 1);
  EXPECT_NEAR(cy, midY, 1);

  const fs::path pdf = dir / "box-tools-print.pdf";
  fs::remove(pdf);
  platform::Printer::Default().setOutputFile(runtime::FromUtf8(pdf.string()));
  {
    PressOk ok(r.form);
    int32_t pval = 0;
    ustring pstr;
    r.msX.Command(int16_t(4), pval, pstr);
    EXPECT_TRUE(ok.pressed);
  }
  platform::Printer::Default().setOutputFile(u"");
  ASSERT_TRUE(fs::exists(pdf));
  // Nothing of the printer pass lands on the screen's picture.
  {
    const Pixels after(r.pic.Image());
    int changed = 0;
    for (std::size_t i = 0; i < after.px.size(); ++i) changed += after.px[i] != screen.px[i];
    EXPECT_EQ(changed, 0) << "the print drew on the screen";
  }

  // The screen's conversions are the screen's again at once.
  cx = L(kCentreLon), cy = L(kCentreLat);
  ASSERT_GT(r.msX.LP_LHTtoPICXY(cx, cy), 0);
  EXPECT_NEAR(cx, midX, 1);
  EXPECT_NEAR(cy, midY, 1);

  // The page at the printer's own 300 dots an inch: a screen pixel (15
  // twips) is 3.125 dots.
  const fs::path png = dir / "box-tools-print";
  ASSERT_EQ(std::system(("pdftoppm -r 300 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
  const Pixels page(platform::LoadPicture(runtime::FromUtf8(png.string() + ".png")));
  ASSERT_GT(page.w, 0);
  constexpr double kDots = 300.0 / 96.0;

  // Where the screen's centre lies on the page, from the route (wholly on
  // both): the offset of its pixels' mean.
  auto mean = [](const std::vector<std::pair<int, int>>& v, double scale) {
    double sx = 0, sy = 0;
    for (const auto& p : v) sx += p.first, sy += p.second;
    return std::pair<double, double>{sx / double(v.size()) / scale, sy / double(v.size()) / scale};
  };
  const auto routeScreen = screen.Of(kRoute), routePage = page.Of(kRoute);
  ASSERT_GT(routeScreen.size(), 100u);
  ASSERT_GT(routePage.size(), 100u);
  const auto [msx, msy] = mean(routeScreen, 1);
  const auto [mpx, mpy] = mean(routePage, kDots);
  const double dx = mpx - msx, dy = mpy - msy;  // screen pixels

  // Each overlay: most of its screen pixels have one of its colour on the
  // page within two screen pixels of the same place (a thin line crossed
  // by another blends on the page: some are not found).
  struct Overlay {
    const char* what;
    int32_t colour;
  } overlays[] = {{"route", kRoute},       {"rings", kRings},         {"direction lines", kDirections},
                  {"label", kLabel},       {"figure circle", kFigure}, {"paint area", kPaint},
                  {"host's circle", kHostCircle}, {"host's direction lines", kHostLines}};
  for (const Overlay& o : overlays) {
    const auto on = screen.Of(o.colour);
    ASSERT_GT(on.size(), 20u) << o.what << " is not on the screen";
    int found = 0, looked = 0;
    for (std::size_t i = 0; i < on.size(); i += std::max<std::size_t>(1, on.size() / 400)) {
      const int x = int(std::lround((on[i].first + dx) * kDots)), y = int(std::lround((on[i].second + dy) * kDots));
      if (x < 0 || y < 0 || x >= page.w || y >= page.h) continue;
      ++looked;
      found += page.Has(o.colour, x, y, int(2 * kDots), 90);
    }
    ASSERT_GT(looked, 10) << o.what;
    EXPECT_GT(found, looked * 6 / 10) << o.what << ": " << found << " of " << looked;
  }
  host.box = nullptr;  // no labels while the control shuts down
}

}  // namespace

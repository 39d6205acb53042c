// Printing the map: the page decoration's text layout on a printer that
// records what it prints, and whole prints of the hub to a PDF that is
// rasterised back (pdftoppm) and read pixel by pixel. The printed page is
// saved under pictures/ of the build for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "HubRig.h"
#include "MapDrawRig.h"
#include "MapTestFolder.h"
#include "geo/CLhtPic.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapComm.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "runtime/Number.h"

namespace hubtest {
namespace {

namespace fs = std::filesystem;
using mapengine::CMapComm;
using Log = std::vector<std::string>;
namespace Colour = maptest::Colour;

constexpr double kTwipsPerMm = 56.7;

// A printer that keeps every text it prints, where and on which page, and
// the page of every line and box.
class RecordingPrinter : public platform::Printer {
 public:
  struct Row {
    ustring text;
    double x, y;
    int page;
  };
  std::vector<Row> rows;
  std::vector<int> linePages;

  void Print(runtime::ustring_view text, bool newLine) override {
    rows.push_back({ustring(text), CurrentX(), CurrentY(), Page()});
    Printer::Print(text, newLine);
  }
  void Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color,
            platform::LineBox box) override {
    linePages.push_back(Page());
    Printer::Line(x1, y1, x2, y2, color, box);
  }
  std::vector<ustring> Texts() const {
    std::vector<ustring> v;
    for (const Row& r : rows) v.push_back(r.text);
    return v;
  }
};

struct CommHost : CMapComm::Events {
  std::vector<ustring> routines;
  void Command(int16_t cmd, int32_t, const ustring& pstr) override {
    if (cmd == 102) routines.push_back(pstr);
  }
};

// The drawing context aimed at a recording printer, with a map picture of
// 200 x 150 pixels: the map's rectangle on paper is 2925 x 2175 twips.
struct Decoration : ::testing::Test {
  Decoration() : form(u"frmPrint"), pic(form, u"picMap"), comm(&host) {
    pic.setBorderStyle(0);
    pic.Move(0, 0, 200 * 15, 150 * 15);
    pic.setScaleMode(platform::vbPixels);
    maptest::WritePalette(dir.path() / "Palette", "ap00.pal");
    comm.PalSet(dir.dd() + u"Palette/", u"ap00.pal");
    comm.setMappic(&pic);
    comm.setLpx(&lpx);
    printer.setResolution(100);
    printer.setOutputFile((dir.path() / "page.pdf").u16string());
    comm.setPrinter(&printer);
    comm.setPicprn(1);
  }
  ~Decoration() override { printer.KillDoc(); }

  // Prints the page with its text and answers the rows.
  const std::vector<RecordingPrinter::Row>& PrintPage(const ustring& text, int16_t left = 10,
                                                      int16_t top = 10) {
    comm.Set_Magin(top, left);
    comm.PrnJstr(text);
    EXPECT_TRUE(comm.Maphyoji_PicA(0));
    printer.rows.clear();
    printer.linePages.clear();
    comm.Maphyoji_PicB();
    EXPECT_TRUE(fs::exists(dir.path() / "page.pdf")) << "the document was not ended";
    EXPECT_TRUE(host.routines.empty());
    fs::remove(dir.path() / "page.pdf");
    return printer.rows;
  }
  double Room(int16_t left = 10) const { return printer.Width() - left * kTwipsPerMm; }
  double LineHeight() const { return printer.TextHeight(u"8"); }
  double Gap() const { return runtime::CLng(printer.TextHeight(u"88")) / 3; }
  static constexpr double kTextTop = 2175 + 567;  // one centimetre below the frame

  maptest::App app;
  maptest::TestFolder dir;
  platform::Form form;
  platform::PictureBox pic;
  CommHost host;
  geo::CLhtPic lpx;
  RecordingPrinter printer;
  CMapComm comm;
};

TEST_F(Decoration, LinesAreRowsWithAThirdOfALineBetweenThem) {
  struct Case {
    const char16_t* text;
    std::vector<ustring> rows;
    std::vector<bool> gapBefore;  // a line ended just before the row
  };
  const Case cases[] = {
      {u"A\nB", {u"A", u"B"}, {false, true}},
      {u"A\r\nB", {u"A", u"B"}, {false, true}},
      {u"", {u""}, {false}},
      {u"A\n", {u"A", u""}, {false, true}},
      {u"\r\n\r\nC\r", {u"", u"", u"C"}, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const auto& rows = PrintPage(c.text);
    ASSERT_EQ(printer.Texts(), c.rows);
    double y = kTextTop;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) y = y + LineHeight();  // summed as the printer sums it
      if (c.gapBefore[i]) y = y + Gap();
      EXPECT_DOUBLE_EQ(rows[i].y, y) << i;
      EXPECT_EQ(rows[i].x, 0) << i;  // at the margin, under the frame
    }
  }
}

TEST_F(Decoration, ALongLineBreaksBetweenCharactersAtTheLastOneThatFits) {
  printer.setFontSize(20);
  const ustring line = ustring(u"地図 ") + ustring(150, u'8') + u"𠮷末";
  const auto& rows = PrintPage(line + u"\nX");
  ASSERT_GE(rows.size(), 3u);
  ustring joined;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const ustring& row = rows[i].text;
    joined += row;
    EXPECT_LT(printer.TextWidth(row), Room());
    // The row takes every character that still fits (a surrogate pair is
    // one character).
    if (i + 2 < rows.size()) {
      const ustring rest = line.substr(joined.size());
      const size_t next = (rest[0] & 0xFC00) == 0xD800 ? 2 : 1;
      EXPECT_GE(printer.TextWidth(row + rest.substr(0, next)), Room());
      EXPECT_DOUBLE_EQ(rows[i + 1].y, rows[i].y + LineHeight());  // no extra space
    }
    EXPECT_EQ(rows[i].x, 0);
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(rows.back().text, u"X");
  EXPECT_DOUBLE_EQ(rows.back().y, rows[rows.size() - 2].y + LineHeight() + Gap());
}

TEST_F(Decoration, ALineJustNarrowerThanThePageLessTheMarginStaysWhole) {
  printer.setFontSize(14);
  const int16_t left = 20;
  size_t n = 1;
  while (printer.TextWidth(ustring(n + 1, u'8')) < Room(left)) ++n;
  EXPECT_EQ(PrintPage(ustring(n, u'8'), left).size(), 1u);
  PrintPage(ustring(n + 1, u'8'), left);
  EXPECT_EQ(printer.Texts(), (std::vector<ustring>{ustring(n, u'8'), u"8"}));
}

TEST_F(Decoration, ACharacterWiderThanTheRoomTakesARowOfItsOwn) {
  printer.setFontSize(2000);  // held at the largest size: one W is wider than the page
  ASSERT_GE(printer.TextWidth(u"W"), Room());
  PrintPage(u"WW𠮷\nx");
  EXPECT_EQ(printer.Texts(), (std::vector<ustring>{u"W", u"W", u"𠮷", u"x"}));
}

TEST_F(Decoration, TextBelowThePageGoesOnOnANewPageWithoutTheFrame) {
  printer.setFontSize(36);
  ustring text;
  for (int i = 1; i <= 40; ++i) text += (i > 1 ? u"\n" : u"") + runtime::Trim(runtime::Str(i));
  const int16_t top = 10;
  const auto& rows = PrintPage(text, 10, top);
  ASSERT_EQ(rows.size(), 40u);
  const double bottom = printer.Height() - top * kTwipsPerMm;
  bool broke = false;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const double after = rows[i].y + LineHeight() + Gap();
    if (rows[i + 1].page == rows[i].page) {
      EXPECT_LE(after, bottom);
      EXPECT_DOUBLE_EQ(rows[i + 1].y, after);
    } else {
      // A new page, its text from the page's top-left corner.
      EXPECT_GT(after, bottom);
      EXPECT_EQ(rows[i + 1].page, rows[i].page + 1);
      EXPECT_DOUBLE_EQ(rows[i + 1].y, printer.ScaleTop());
      broke = true;
    }
  }
  EXPECT_TRUE(broke);
  EXPECT_GE(rows.back().page, 2);
  // The white-out and the frame are on the first page only.
  ASSERT_FALSE(printer.linePages.empty());
  for (int page : printer.linePages) EXPECT_EQ(page, 1);
}

// ---- Whole prints -------------------------------------------------------------------

// A page of a PDF rendered at dpi, as 0x00BBGGRR.
struct Raster {
  int w = 0, h = 0;
  std::string rgb;
  int32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    const size_t i = (size_t(y) * w + x) * 3;
    return uint8_t(rgb[i]) | uint8_t(rgb[i + 1]) << 8 | uint8_t(rgb[i + 2]) << 16;
  }
  // Pixels of colour c in the box x0..x1, y0..y1.
  int Count(int32_t c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += At(x, y) == c;
    return n;
  }
  // Pixels near colour c, each component within 40 (a thin line on paper
  // is shaded where its dots fall between the rasteriser's).
  int Near(int32_t c, int x0, int y0, int x1, int y1) const {
    auto close = [](int32_t a, int32_t b, int shift) { return std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) <= 40; };
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int32_t p = At(x, y);
        n += p >= 0 && close(p, c, 0) && close(p, c, 8) && close(p, c, 16);
      }
    return n;
  }
  // Pixels of ink: every component darker than mid-grey (the edges of
  // letters are shaded).
  int Ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int32_t c = At(x, y);
        n += c >= 0 && (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
      }
    return n;
  }
};

bool Render(const fs::path& pdf, int dpi, Raster& out, const fs::path& png = {}) {
  const fs::path stem = pdf.parent_path() / "page";
  const std::string args = "pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf.string() + "' ";
  if (std::system((args + "'" + stem.string() + "'").c_str()) != 0) return false;
  if (!png.empty()) {
    fs::create_directories(png.parent_path());
    const fs::path pstem = png.parent_path() / png.stem();
    if (std::system((args + "-png '" + pstem.string() + "'").c_str()) != 0) return false;
  }
  std::ifstream in(stem.string() + ".ppm", std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> out.w >> out.h >> maxv;
  in.get();
  out.rgb.assign(std::istreambuf_iterator<char>(in), {});
  return magic == "P6" && out.rgb.size() == size_t(out.w) * out.h * 3;
}

bool HavePdftoppm() { return std::system("pdftoppm -v > /dev/null 2>&1") == 0; }

// The hub on its fixture, printing on a printer of the test at 100 dots an
// inch (14.4 twips a dot); the program's printer writes to a file of its
// own, which must stay unwritten.
struct HubPrint {
  // width: the map picture's width in pixels (the rig's own when 0);
  // posX: the view's centre longitude (the continent's when 0).
  explicit HubPrint(int width = 0, int32_t posX = 0) {
    if (width) r.pic.Move(0, 0, float(width * 15), float(HubRig::H * 15));
    if (posX) r.setIni("MAP", "PosX", u" " + runtime::FromUtf8(std::to_string(posX)));
    r.Start(true);
    r.Draw();
    printer.setResolution(100);
    printer.setOutputFile(pdf().u16string());
    r.hub.mlcX().setPrinter(&printer);
    platform::Printer::Default().setOutputFile(programs().u16string());
    platform::TakeDialogRecords();
    r.host.clear();
  }
  ~HubPrint() {
    printer.KillDoc();
    platform::Printer::Default().KillDoc();
    platform::Printer::Default().setOutputFile(u"");
  }
  fs::path pdf() const { return r.folder / "print.pdf"; }
  fs::path programs() const { return r.folder / "program.pdf"; }
  static int Dot(double twips) { return int(twips / 14.4); }

  HubRig r;
  platform::Printer printer;
};

TEST(MapPrint, ThePageShowsTheMapFramedWithItsScaleBarAndText) {
  HubPrint p;
  HubRig& r = p.r;
  const int16_t top = 10, left = 15;
  r.hub.Map_Print(u"Zarvo 地図\nLine two", top, left);
  EXPECT_EQ(r.host.events(), (Log{"Sub1", "Sub2", "C999", "BaseMaked", "C120", "C107"}));
  EXPECT_EQ(r.host.targets, std::vector<int16_t>{1});
  EXPECT_TRUE(r.host.errors().empty());
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  EXPECT_EQ(r.hub.mlcX().Picprn(), 0);
  ASSERT_TRUE(fs::exists(p.pdf()));
  EXPECT_FALSE(fs::exists(p.programs()));  // nothing went to the program's printer
  if (!HavePdftoppm()) GTEST_SKIP() << "poppler-utils are not available";
  Raster page;
  ASSERT_TRUE(Render(p.pdf(), 100, page, fs::path(ZARVO_BINARY_DIR) / "pictures" / "mapprint_page.png"));
  ASSERT_EQ(page.w, 827);

  // The map's rectangle: the picture (400 x 300 pixels of 15 twips) less
  // five pixels, from the margins' corner.
  const double ml = left * kTwipsPerMm, mt = top * kTwipsPerMm;
  const int x0 = HubPrint::Dot(ml), y0 = HubPrint::Dot(mt);
  const int x1 = HubPrint::Dot(ml + 6000 - 75), y1 = HubPrint::Dot(mt + 4500 - 75);
  const int black = 0x000000, white = 0xFFFFFF;
  // The frame, two dots wide, on every side.
  EXPECT_GT(page.Count(black, x0 - 2, 150, x0 + 2, 150), 0);
  EXPECT_GT(page.Count(black, x1 - 2, 150, x1 + 2, 150), 0);
  EXPECT_GT(page.Count(black, 200, y0 - 2, 200, y0 + 2), 0);
  EXPECT_GT(page.Count(black, 200, y1 - 2, 200, y1 + 2), 0);
  // Nothing outside it but the text: the map's lines that ran past the
  // rectangle are whited out.
  EXPECT_EQ(page.Count(white, 0, 0, page.w - 1, y0 - 3), (y0 - 2) * page.w);
  EXPECT_EQ(page.Count(white, 0, 0, x0 - 3, page.h - 1), (x0 - 2) * page.h);
  EXPECT_EQ(page.Count(white, x1 + 3, 0, page.w - 1, page.h - 1), (page.w - x1 - 3) * page.h);
  const int textTop = HubPrint::Dot(mt + 4425 + 567);
  EXPECT_EQ(page.Count(white, 0, y1 + 3, page.w - 1, textTop - 1), (textTop - y1 - 3) * page.w);
  // Inside: the map's outlines and borders in their palette colours (areas
  // are outlined on paper, never filled).
  EXPECT_GT(page.Near(Colour::Coast, x0 + 3, y0 + 3, x1 - 3, y1 - 3), 100);
  EXPECT_GT(page.Count(Colour::National, x0 + 3, y0 + 3, x1 - 3, y1 - 3), 50);
  const int inside = (x1 - x0 - 5) * (y1 - y0 - 5);
  EXPECT_GT(page.Count(white, x0 + 3, y0 + 3, x1 - 3, y1 - 3), inside / 2);
  // The scale bar in the map's bottom corner, on this page: its black
  // outline around the white box of its palette part.
  const mapengine::CMapBar::Box& bar = r.hub.Bar().LastBox();
  const int bx = HubPrint::Dot(ml + bar.x0), by = HubPrint::Dot(mt + bar.y0);
  const int bw = HubPrint::Dot(bar.width), bh = HubPrint::Dot(bar.height);
  ASSERT_GT(bw, 20);
  // The whole box, the projection name at its foot among it, stands on the
  // map's frame, nothing of it under the white band below.
  EXPECT_EQ(bar.y0 + bar.height + bar.unit, 4500 - 75);
  EXPECT_GT(page.Ink(bx + 3, by + 2 * bh / 3, bx + bw - 3, y1 - 3), 30);  // the name
  EXPECT_GT(page.Ink(bx - 2, by + bh / 2, bx + 2, by + bh / 2), 0);
  EXPECT_GT(page.Ink(bx + bw - 2, by + bh / 2, bx + bw + 2, by + bh / 2), 0);
  EXPECT_GT(page.Ink(bx + 3 * bw / 4, by - 2, bx + 3 * bw / 4, by + 2), 0);
  EXPECT_GT(page.Count(white, bx + 3, by + 3, bx + bw - 3, y1 - 3), (bw - 6) * (y1 - by - 6) / 2);
  EXPECT_GT(page.Ink(bx + 3, by + 3, bx + bw - 3, y1 - 3), 100);  // its scale and labels
  EXPECT_EQ(page.Near(Colour::Coast, bx + 3, by + 3, bx + bw - 3, y1 - 3), 0);  // over the map
  // The two lines of text below, in the printer's font as the drawing
  // left it, each from the margin, a third of a line apart.
  const double lh = p.printer.TextHeight(u"8");
  const double second = mt + 4425 + 567 + lh + runtime::CLng(p.printer.TextHeight(u"88")) / 3;
  const int row1 = textTop, row2 = HubPrint::Dot(second), end = HubPrint::Dot(second + lh);
  EXPECT_GT(page.Ink(x0, row1, x1, row1 + HubPrint::Dot(lh) - 1), 30);
  EXPECT_GT(page.Ink(x0, row2, x1, end - 1), 30);
  EXPECT_EQ(page.Ink(0, row1, x0 - 1, end), 0);
  EXPECT_EQ(page.Ink(0, end + 1, page.w - 1, page.h - 1), 0);
}

TEST(MapPrint, AMapWiderThanThePageKeepsItsLinesOnThePartThatIsOnThePaper) {
  // 1200 pixels are 18000 twips, half again the page: the map runs past
  // its right edge, and its centre lies beyond half the page from the
  // margin. Its left part, on the paper, shows what the screen shows there:
  // the view's centre is east of the continent, whose west coast lies
  // within the map's first fifth.
  constexpr int kWide = 1200;
  HubPrint p(kWide, 1500000);
  HubRig& r = p.r;
  ASSERT_EQ(int(r.pic.ScaleWidth()), kWide);
  const int16_t top = 10, left = 10;
  r.hub.Map_Print(u"", top, left);
  EXPECT_TRUE(r.host.errors().empty());
  ASSERT_TRUE(fs::exists(p.pdf()));
  if (!HavePdftoppm()) GTEST_SKIP() << "poppler-utils are not available";
  Raster page;
  ASSERT_TRUE(Render(p.pdf(), 100, page, fs::path(ZARVO_BINARY_DIR) / "pictures" / "mapprint_wide.png"));
  const double ml = left * kTwipsPerMm, mt = top * kTwipsPerMm;
  const int x0 = HubPrint::Dot(ml), y0 = HubPrint::Dot(mt);
  const int y1 = HubPrint::Dot(mt + HubRig::H * 15 - 75);
  // Column by column (one screen pixel is 15 twips), the coast and the
  // national border where the screen has them, up to the page's edge.
  int shown = 0, printed = 0, stray = 0;
  for (int px = 2; px < kWide - 2; ++px) {
    const int dot = HubPrint::Dot(ml + px * 15 + 7);
    if (dot + 2 >= page.w) break;
    bool onScreen = false;
    for (int py = 2; py < HubRig::H - 7; ++py) {
      const int32_t c = r.pic.Image().PixelColor(px, py);
      onScreen |= c == maptest::Colour::Coast || c == maptest::Colour::National;
    }
    const bool onPage = page.Near(maptest::Colour::Coast, dot - 2, y0 + 3, dot + 2, y1 - 3) +
                            page.Count(maptest::Colour::National, dot - 2, y0 + 3, dot + 2, y1 - 3) >
                        0;
    shown += onScreen;
    printed += onScreen && onPage;
    // A column of the page with lines where the screen has none within
    // three pixels either side: lines pushed where the map has none.
    bool near = false;
    for (int q = std::max(0, px - 3); q <= std::min(kWide - 1, px + 3) && !near; ++q)
      for (int py = 0; py < HubRig::H && !near; ++py) {
        const int32_t c = r.pic.Image().PixelColor(q, py);
        near = c == maptest::Colour::Coast || c == maptest::Colour::National;
      }
    stray += onPage && !near;
  }
  ASSERT_GT(shown, 100);
  EXPECT_GT(printed, shown * 9 / 10) << printed << " of " << shown << " columns";
  EXPECT_EQ(stray, 0);
  EXPECT_GT(x0, 0);
}

TEST(MapPrint, APrintThatCannotBeMadeLeavesNoPageAndDrawsOnThePictureAgain) {
  struct Case {
    const char* what;
    int16_t top, left;
    bool writable;
    int messages;
  };
  const Case cases[] = {
      // Margins that leave no room: their message and the printer one.
      {"left margin", 0, 500, true, 2},
      {"top margin", 300, 0, true, 2},
      // A printer that cannot start the job: quietly, no message, no report.
      {"printer error", 10, 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HubPrint p;
    HubRig& r = p.r;
    if (!c.writable) p.printer.setOutputFile((r.folder / "no" / "such" / "print.pdf").u16string());
    r.hub.Map_Print(u"A map", c.top, c.left);
    const auto boxes = platform::TakeDialogRecords();
    ASSERT_EQ(int(boxes.size()), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.back().prompt, mapengine::CMapA::kPrinterSettings);
    }
    EXPECT_TRUE(r.host.errors().empty());
    EXPECT_EQ(r.host.count("BaseMaked"), 0);
    EXPECT_EQ(r.hub.mlcX().Picprn(), 0);
    // The page begun for the print is dropped, not left for later.
    p.printer.EndDoc();
    EXPECT_FALSE(fs::exists(p.pdf()));
    EXPECT_EQ(p.printer.Page(), 1);
    r.host.clear();
    r.Draw();
    EXPECT_EQ(r.host.targets, std::vector<int16_t>{0});
  }
}

}  // namespace
}  // namespace hubtest

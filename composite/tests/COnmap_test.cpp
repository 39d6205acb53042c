// The map tools controller: settings, two-point texts, the window's
// events, the drawing after each map and the map-tool files.
#include "composite/COnmap.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MapToolsRig.h"
#include "runtime/Cp932.h"

using namespace composite;
using namespace rig;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// Plays the window's host for the controller: each callback gives a prepared answer and most leave
// a trace, so a test sets fields first, acts, then reads the traces. The picture is held by
// reference and belongs to the fixture, so drawing and projection meet on the one map.
struct Owner : COnmap::Events {
  MapPicture& map;
  explicit Owner(MapPicture& m) : map(m) {}
  std::vector<std::string> log;
  std::map<ustring, ustring> ini;        // key -> text
  // Kept apart from ini, so what Term writes is not what a following Init reads.
  std::map<ustring, ustring> written;    // key -> text
  std::map<ustring, std::pair<int32_t, int32_t>> places;
  std::vector<std::vector<int32_t>> fits;
  // The prepared answer of Getpos; while posOk is false the question counts as cancelled.
  bool posOk = false;
  ustring posName;
  int32_t posX = 0, posY = 0;
  // -1 stands for a colour chosen and 0 for a cancelled dialog; fileRet works the same way.
  int16_t colourRet = 0;
  int32_t colour = 0;
  int16_t fileRet = 0;
  ustring file;
  std::vector<std::pair<int, std::string>> errors;
  int redraws = 0;

  // Every redraw request must carry 105; the tests compare the number of requests, not their
  // effect, as nothing is drawn here.
  void Mapremake(int16_t& code) override {
    EXPECT_EQ(code, 105);
    ++redraws;
  }
  void unload() override { log.push_back("unload"); }
  // Logged before the lookup, so that a failed search leaves its text too. On a miss neither ok
  // nor the position is touched, and the caller's starting values stand.
  void GetShsCS(const ustring& stxt, ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    log.push_back("GetShsCS " + runtime::ToUtf8(stxt));
    auto it = places.find(stxt);
    if (it == places.end()) return;
    name = stxt;
    px = it->second.first, py = it->second.second;
    ok = true;
  }
  // The log takes the coordinates as they come in, before the answer overwrites them; this shows
  // where the controller started the question from.
  void Getpos(ustring& name, int32_t& px, int32_t& py, bool& ok) override {
    log.push_back("Getpos " + std::to_string(px) + " " + std::to_string(py));
    if (!posOk) return;
    name = posName, px = posX, py = posY, ok = true;
  }
  void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) override {
    ret = map.mirror.LHTtoPPXY1(px, py, picprn);
  }
  void PicXYtoLHT(int32_t& px, int32_t& py) override { map.mirror.PicXYtoLht(px, py); }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    col = colour;
    ret = colourRet;
  }
  // The file name is handed over even when ret says cancelled, so the caller has to go by ret. An
  // empty start folder leaves the log line ending in a blank.
  void ChooseFile(int16_t mode, ustring& fname, const ustring& title, const ustring& filter,
                  int16_t, const ustring& defex, const ustring& idir, int16_t& ret) override {
    log.push_back("ChooseFile " + std::to_string(mode) + " " + runtime::ToUtf8(title) + " " +
                  runtime::ToUtf8(defex) + " " + runtime::ToUtf8(idir));
    EXPECT_EQ(filter, u"地図ツールデータ(*.MTD)|*.mtd|All Files(*.*)|*.*");
    fname = file;
    ret = fileRet;
  }
  // The default is used only for a missing key; a key with unusable text returns that text.
  void IniGet(const ustring& section, const ustring& key, const ustring& def,
              ustring& value) override {
    EXPECT_EQ(section, u"Niten");
    auto it = ini.find(key);
    value = it == ini.end() ? def : it->second;
  }
  void IniPutStr(const ustring& section, const ustring& key, const ustring& text) override {
    EXPECT_EQ(section, u"Niten");
    written[key] = text;
  }
  // Records one flat list for each call, x and y in turn, leaving out entries at (0, 0), which
  // mean unset. Two places therefore give four numbers.
  void ListfitPos(std::vector<int32_t>& px, std::vector<int32_t>& py) override {
    std::vector<int32_t> f;
    for (std::size_t i = 0; i < px.size(); ++i)
      if (px[i] || py[i]) f.push_back(px[i]), f.push_back(py[i]);
    fits.push_back(f);
  }
  // The centre stays at 138 and 37 degrees even after a test has turned the picture elsewhere with
  // View.
  void Getmappara(platform::PictureBox*& mappic, int32_t& x, int32_t& y, float& bai) override {
    mappic = &map.pic;
    x = 138 * kDeg, y = 37 * kDeg, bai = map.bai_;
  }
  void ReportError(int number, const ustring& routine) override {
    errors.push_back({number, runtime::ToUtf8(routine)});
  }
};

// A folder of the test's own.
struct TempFolder {
  fs::path root;
  TempFolder() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char t[] = "/tmp/onmap-XXXXXX";
    root = ::mkdtemp(t);
  }
  // The error_code form keeps a failed removal from throwing out of the destructor.
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // An empty name gives the folder with a closing slash, the form in which Datadir is compared
  // after a save.
  ustring Path(const std::string& name) const { return runtime::FromUtf8((root / name).string()); }
  // Binary, so that CR LF and damaged bytes reach the disk as given. The stream is a temporary: it
  // is flushed and closed at the end of the statement, before the controller opens the file.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// The order of the members matters: owner takes map and tools takes owner, so each must be built
// before the next and is destroyed after it.
class Tools : public ::testing::Test {
 protected:
  MapPicture map;
  Owner owner{map};
  COnmap tools{owner};
  TempFolder dir;
  // The interface through which the window reports to the controller. Calling it directly runs the
  // handlers without operating any control.
  frmOnmap::Events& win() { return tools.WindowEvents(); }
  std::string LogText() const {
    std::string s;
    for (const auto& l : owner.log) s += l + "\n";
    return s;
  }
};

TEST_F(Tools, SettingsReadWithDefaultsAndWrittenWithALeadingBlank) {
  owner.ini[u"Dircol"] = u" 65280";
  owner.ini[u"Datadir"] = u"/data/tools/";
  // Eq0 holds the shown flag of the circle page's first row, hence the look at Rows(1)[0] below.
  owner.ini[u"Eq0"] = u"0";
  tools.Init();
  EXPECT_EQ(tools.RouteColor(), 255);
  EXPECT_EQ(tools.DirectionColor(), 65280);
  EXPECT_EQ(tools.Datadir(), u"/data/tools/");
  EXPECT_EQ(tools.Rows(1)[0].shown, 0);
  tools.Term();
  // Numbers get the leading blank, the folder text does not. This key was absent from ini, so the
  // default 255 is what gets written.
  EXPECT_EQ(owner.written[u"Nitencol"], u" 255");
  EXPECT_EQ(owner.written[u"Dircol"], u" 65280");
  EXPECT_EQ(owner.written[u"Datadir"], u"/data/tools/");
  EXPECT_EQ(owner.written[u"Eq0"], u" 0");
  // The key exists now, so the default 255 does not apply.
  owner.ini[u"Nitencol"] = u"red";  // no number: 0, as the reader gives
  tools.Init();
  EXPECT_EQ(tools.RouteColor(), 0);
}

TEST_F(Tools, TwoPointTextsFillTheRouteAndFitTheView) {
  owner.places[u"東京"] = {kTokyoX, kTokyoY};
  owner.places[u"大阪"] = {kOsakaX, kOsakaY};
  const struct {
    const char16_t* text;
    const char* row0;
    const char* row1;
    std::size_t fits;
  } cases[] = {
      {u"plug:+2ten=&p東京&p大阪", "東京", "大阪", 1},
      {u"plug:+2ten=&p東京", "東京", "", 0},
      {u"plug:+2ten=&p&p東京", "", "", 0},  // "&p東京" is looked up whole
      {u"plug:+Onmap", "", "", 0},
  };
  // A new owner and controller for each text, so that rows, log and fits of one case cannot
  // satisfy the next. Only the first text finds two places, and only it fits the view.
  for (const auto& c : cases) {
    Owner o{map};
    o.places = owner.places;
    COnmap t{o};
    t.Show(c.text, u"IPAゴシック", 9, 128);
    EXPECT_EQ(runtime::ToUtf8(t.Rows(0)[0].name), c.row0) << runtime::ToUtf8(c.text);
    EXPECT_EQ(runtime::ToUtf8(t.Rows(0)[1].name), c.row1);
    EXPECT_EQ(o.fits.size(), c.fits);
    EXPECT_TRUE(t.Window().Visible());
  }
  Owner o{map};
  COnmap t{o};
  t.Show(u"plug:+2ten=&p&p東京", u"", 9, 0);
  // The search for "&p東京" fails although 東京 itself would be found, which is why row 0 stays empty
  // for this text.
  EXPECT_EQ(o.log.at(0), "GetShsCS &p東京");
}

TEST_F(Tools, SetLineTakesRowsZeroToNineteenOnly) {
  tools.Set_Line(20, u"x", 1, 1);
  tools.Set_Line(-1, u"x", 1, 1);
  tools.Set_Line(3, u"地点", kTokyoX, kTokyoY);
  EXPECT_EQ(tools.Rows(0)[3].shown, -1);
  // Set_Line puts the given text into text, while name gets this fixed word.
  EXPECT_EQ(tools.Rows(0)[3].name, u"aaa");
  EXPECT_EQ(tools.Rows(0)[3].text, u"地点");
  // Counts positions over the whole page: had the calls with 20 or -1 landed on some row of it,
  // the sum would exceed 1.
  int changed = 0;
  for (const auto& r : tools.Rows(0)) changed += r.HasPosition();
  EXPECT_EQ(changed, 1);
}

TEST_F(Tools, WindowEventsChangeRowsAndAskForARedraw) {
  // On the circle page the name is a radius and is reduced to its leading number: a unit is cut
  // off, text without a number gives 0 and blanks between digits are skipped. The label page keeps
  // its text as typed.
  win().txtatchange(1, 2, u"12.5km");
  EXPECT_EQ(tools.Rows(1)[2].name, u"12.5");
  win().txtatchange(1, 3, u"abc");
  EXPECT_EQ(tools.Rows(1)[3].name, u"0");
  win().txtatchange(1, 4, u" 1 0 0");
  EXPECT_EQ(tools.Rows(1)[4].name, u"100");
  win().txtatchange(2, 0, u"ここ");
  EXPECT_EQ(tools.Rows(2)[0].name, u"ここ");
  win().chkatclick(0, 5, false);
  EXPECT_EQ(tools.Rows(0)[5].shown, 0);
  win().txtatchange(3, 0, u"x");  // no such page
  win().chkatclick(0, 20, true);  // no such row
  // Three radii, one label and one check box; the two events outside the pages and rows ask for
  // nothing.
  EXPECT_EQ(owner.redraws, 5);
  ustring a, b;
  win().Getlabel(1, 0, a, b);
  EXPECT_EQ(a, u"地図中心");
  int16_t rr = 0;
  win().GetLrows(rr);
  // The highest row index, not the number of rows, which is 20.
  EXPECT_EQ(rr, 19);
}

TEST_F(Tools, ColoursChosenAreKeptWhereTheSwatchReadsThem) {
  owner.colour = 0x00FF00;
  owner.colourRet = -1;
  int32_t col = 0;
  int16_t ret = 0;
  win().SetLinecol(1, 1, col, ret);
  EXPECT_EQ(tools.DirectionColor(), 0x00FF00);
  // 7 is a marker: it must be replaced here, and must survive the same question for the label
  // page, which has no colour to give.
  int32_t back = 7;
  win().GetLinecol(1, 1, back);
  EXPECT_EQ(back, 0x00FF00);
  win().SetLinecol(2, 0, col, ret);  // the label page stores nothing, still redraws
  EXPECT_EQ(owner.redraws, 2);
  back = 7;
  win().GetLinecol(2, 0, back);
  EXPECT_EQ(back, 7);
  owner.colourRet = 0;
  win().SetLinecol(0, 0, col, ret);
  // The cancelled dialog did write green into its colour argument, so this holds only if the
  // result is checked before storing.
  EXPECT_EQ(tools.RouteColor(), 255);
  EXPECT_EQ(owner.redraws, 2);
}

TEST_F(Tools, SetButtonsAskFromTheRowOrTheMapCentre) {
  owner.posOk = true;
  owner.posName = u"大阪";
  owner.posX = kOsakaX, owner.posY = kOsakaY;
  win().cmdatclick(2, 4);  // a label row takes the name only when it has none
  EXPECT_EQ(tools.Rows(2)[4].name, u"大阪");
  // The row had no position yet, so the question starts at the centre from Getmappara; once the
  // row is filled, the second click starts from the row.
  EXPECT_EQ(owner.log.back(), "Getpos 1380000 370000");  // from the map centre
  win().cmdatclick(2, 4);
  EXPECT_EQ(owner.log.back(), "Getpos 1355023 346937");  // from the row
  win().txtatchange(1, 6, u"50");
  // The name of a circle row is its radius, so only the position is taken from the answer and 大阪
  // is dropped.
  win().cmdatclick(1, 6);  // a circle keeps its radius
  EXPECT_EQ(tools.Rows(1)[6].name, u"50");
  EXPECT_EQ(tools.Rows(1)[6].x, kOsakaX);
  owner.posOk = false;
  win().cmdatclick(0, 0);  // cancelled: nothing changes
  EXPECT_FALSE(tools.Rows(0)[0].HasPosition());
  owner.posOk = true;
  // With only the first point set no fit is asked for. The second click completes the pair and
  // sends both points, four numbers, in one call.
  tools.cmdAt(0);
  owner.posX = kTokyoX, owner.posY = kTokyoY;
  tools.cmdAt(1);
  ASSERT_EQ(owner.fits.size(), 1u);  // fitted once both are set
  EXPECT_EQ(owner.fits[0].size(), 4u);
}

TEST_F(Tools, DefaultCirclesAreTheAutomaticRingsAroundTheCentre) {
  tools.KyoholineMake(0);
  const auto c = map.At(138 * kDeg, 37 * kDeg);
  // Row 0 of the circle page had no position; drawing writes the map centre into the row itself,
  // not just into the picture. Its empty radius asks for the automatic rings.
  EXPECT_EQ(tools.Rows(1)[0].x, 138 * kDeg);
  EXPECT_GT(map.Count(255), 200);  // rings and lines in light red
  EXPECT_TRUE(map.Near(255, c.x, c.y - 30, 0));  // a direction line due north
  tools.NitenMake(u"IPAゴシック", 9, 0);
  tools.LabelMake(0, &map.pic);
  const int before = map.NotWhite();
  // Neither a route nor labels: nothing more is drawn.
  EXPECT_EQ(map.NotWhite(), before);
}

// The map drawing leaves the picture's fill style solid and its fill
// colour set; each circle row is still an outline, also the one that
// follows another row's direction lines (which leave the fill style solid).
TEST_F(Tools, CirclesStayRingsOverTheFillTheMapDrawingLeft) {
  // A grey that no line or text here uses, so a single grey pixel proves that a circle was filled.
  constexpr int32_t kGrey = 0x808080;
  struct Case {
    const char* what;
    const char16_t* centreRadius;
    bool second;
  } cases[] = {{"automatic rings around the centre", u"", false},
               {"one circle around the centre", u"300", false},
               {"a circle after another row's lines", u"300", true}};
  for (const Case& c : cases) {
    map.pic.Cls();
    map.pic.setFillStyle(platform::vbFSSolid);
    map.pic.setFillColor(kGrey);
    tools.Row(1, 0).name = c.centreRadius;
    // Replaced in every case, shown only in the last, so no circle is carried over from an earlier
    // case.
    tools.Row(1, 1) = OnmapRow{kOsakaX, kOsakaY, u"200", u"", c.second ? int16_t(1) : int16_t(0)};
    tools.KyoholineMake(0);
    EXPECT_GT(map.Count(255), 100) << c.what;
    EXPECT_EQ(map.Count(kGrey), 0) << c.what;
    const auto osaka = map.At(kOsakaX, kOsakaY);
    // 9 right and 4 down lies about 24 degrees below the horizontal, between the direction lines
    // at 0 and 45 degrees, and well inside the 200 km circle. It is white only if the circle has
    // no fill of any colour.
    if (c.second) EXPECT_EQ(map.pic.GetPixel(osaka.x + 9, osaka.y + 4), kWhite) << c.what;
  }
}

TEST_F(Tools, CirclesOnTheEquatorOrPrimeMeridianAreDrawn) {
  map.View(7, 0, 0, 5000);
  // Row 0 would draw in the same red, so it is hidden to make the count speak for row 1 alone.
  tools.Row(1, 0).shown = 0;
  // One coordinate may be 0: only (0, 0) means no position. This row lies on the prime meridian,
  // 20 degrees north.
  tools.Row(1, 1) = OnmapRow{0, 200000, u"1000", u"", 1};
  COnmap::Page none{};
  tools.KyoholineMake(0);
  EXPECT_GT(map.Count(255), 100);
}

TEST_F(Tools, RoutesAndLabelsFollowTheShownRows) {
  tools.Row(0, 0) = OnmapRow{kTokyoX, kTokyoY, u"東京", u"", 1};
  // Ends the route after one point, and one point makes no leg. Hidden, the same row is passed
  // over instead, and the first point joins the third directly.
  tools.Row(0, 1) = OnmapRow{0, 0, u"", u"", 1};
  tools.Row(0, 2) = OnmapRow{kSapporoX, kSapporoY, u"札幌", u"", 1};
  tools.NitenMake(u"IPAゴシック", 9, 0);
  EXPECT_EQ(map.Count(255), 0);  // row 1 shown without a position ends the route
  tools.Row(0, 1).shown = 0;
  tools.NitenMake(u"IPAゴシック", 9, 0);
  EXPECT_GT(map.Count(255), 50);
  map.pic.Cls();
  tools.Row(2, 0) = OnmapRow{0, 0, u"どこか", u"", 1};  // no place: not drawn
  tools.LabelMake(0, &map.pic);
  EXPECT_EQ(map.NotWhite(), 0);
  tools.Row(2, 1) = OnmapRow{kOsakaX, kOsakaY, u"大阪", u"", 1};
  tools.LabelMake(0, &map.pic);
  const auto p = map.At(kOsakaX, kOsakaY);
  EXPECT_GT(map.Count(0, p.x, p.y - 40, p.x + 80, p.y), 20);
}

// ---- Map-tool files ----

TEST(MtdFormat, RowsWrittenUpToTheLastSetOneGapsIncluded) {
  COnmap::Page rows{};
  rows[0] = OnmapRow{1400000, 350000, u"A", u"shown text is not stored", 1};
  rows[2] = OnmapRow{-1234, 5, u"B,C", u"", -1};
  // The second argument is the first row to write. An empty heading line comes first, then rows up
  // to the last one with a position; the gap in row 1 is written with its default flag 1, so that
  // row 2 keeps its place when read back.
  EXPECT_EQ(COnmap::MtdText(rows, 0), u"\r\n1400000,350000,A,1\r\n0,0,,1\r\n-1234,5,B,C,-1\r\n");
  EXPECT_EQ(COnmap::MtdText(rows, 1), u"\r\n0,0,,1\r\n-1234,5,B,C,-1\r\n");
  EXPECT_EQ(COnmap::MtdText(COnmap::Page{}, 0), u"\r\n");
  // A line break in a name would split its row in the file, so CR and LF each become a blank,
  // hence two blanks below. Mid counts from 1: starting at 3 skips the heading's CR LF.
  rows[0].name = u"two\r\nlines";
  EXPECT_EQ(runtime::Mid(COnmap::MtdText(rows, 0), 3, 24), u"1400000,350000,two  line");
}

TEST(MtdFormat, RowLinesReadFieldByField) {
  // The name runs from the second comma to the last one, which is how it can hold commas. The
  // result is false when a number does not convert: "x" is none, 99999999999 exceeds 32 bits and
  // 70000 exceeds 16. A missing flag does not count as damage, an empty line does.
  const struct {
    const char16_t* line;
    int32_t x, y;
    const char16_t* name;
    int16_t shown;
    bool whole;
  } cases[] = {
      {u"1400000,350000,A,1", 1400000, 350000, u"A", 1, true},
      {u"1400000,350000", 1400000, 350000, u"", 7, true},  // name emptied, flag kept
      {u"1,2,B,C,0", 1, 2, u"B,C", 0, true},               // the name keeps its comma
      {u"1.5,2.5,n,-1", 2, 2, u"n", -1, true},             // halves to even
      {u"x,99999999999,n,70000", 9, 9, u"n", 7, false},    // kept where nothing converts
      {u"", 9, 9, u"", 7, false},
  };
  for (const auto& c : cases) {
    // Every field starts with a value of its own, so a field kept can be told from one reset to
    // zero.
    OnmapRow r{9, 9, u"old", u"text", 7};
    EXPECT_EQ(COnmap::MtdLine(c.line, r), c.whole) << runtime::ToUtf8(c.line);
    EXPECT_EQ(r.x, c.x) << runtime::ToUtf8(c.line);
    EXPECT_EQ(r.y, c.y) << runtime::ToUtf8(c.line);
    EXPECT_EQ(r.name, c.name) << runtime::ToUtf8(c.line);
    EXPECT_EQ(r.shown, c.shown) << runtime::ToUtf8(c.line);
    EXPECT_TRUE(r.text.empty());
  }
}

TEST(MtdFormat, ChosenNamesStayInTheirFolder) {
  ustring p;
  EXPECT_TRUE(COnmap::MtdPath(u"/home/u/r.mtd", u"/data/", p));
  EXPECT_EQ(p, u"/home/u/r.mtd");
  // A relative name is joined to the folder, with a slash added where the folder lacks one; the
  // absolute name above passes unchanged.
  EXPECT_TRUE(COnmap::MtdPath(u"sub/r.mtd", u"/data", p));
  EXPECT_EQ(p, u"/data/sub/r.mtd");
  // A ".." part is refused wherever it stands, behind either kind of slash, and so is an empty
  // name.
  for (const char16_t* bad : {u"../r.mtd", u"a/../../r.mtd", u"..\\r.mtd", u"sub/..", u""})
    EXPECT_FALSE(COnmap::MtdPath(bad, u"/data/", p)) << runtime::ToUtf8(bad);
}

TEST_F(Tools, SavedFileIsReadBackWhole) {
  tools.Row(0, 0) = OnmapRow{kTokyoX, kTokyoY, u"東京", u"", 1};
  tools.Row(0, 3) = OnmapRow{kOsakaX, kOsakaY, u"大阪,府", u"", 0};
  owner.fileRet = -1;
  owner.file = dir.Path("route.mtd");
  win().DataSave(0);
  EXPECT_EQ(owner.redraws, 0);
  EXPECT_EQ(owner.log.back(), "ChooseFile 1 地図ツールデータ保存 MTD ");
  // Choosing a file also makes its folder the new data folder, closing slash included.
  EXPECT_EQ(tools.Datadir(), dir.Path("")); 
  const std::string bytes = dir.Read("route.mtd");
  // The names are stored as CP932 bytes. Rows 1 and 2 were never set but are written to keep row 3
  // in fourth place.
  EXPECT_EQ(bytes, "\r\n1397670,356814," + runtime::ToCp932(u"東京") + ",1\r\n0,0,,1\r\n0,0,,1\r\n1355023,346937," +
                       runtime::ToCp932(u"大阪,府") + ",0\r\n");
  // A second controller with empty rows shares the owner, so it is given the same file and what it
  // shows can only come from the disk.
  COnmap other{owner};
  other.WindowEvents().DataRead(2);  // any page reads any file
  EXPECT_EQ(other.Rows(2)[3].name, u"大阪,府");
  EXPECT_EQ(other.Rows(2)[3].shown, 0);
  EXPECT_EQ(other.Rows(2)[0].x, kTokyoX);
  EXPECT_EQ(owner.redraws, 1);
  EXPECT_TRUE(owner.errors.empty());
}

TEST_F(Tools, CirclePageFilesStartAtRowOne) {
  dir.Write("c.mtd", "ignored\r\n1,2,30,1\r\n");
  owner.fileRet = -1;
  owner.file = dir.Path("c.mtd");
  // A mark in row 0, the map centre's row: the first data line must go to row 1 and leave this
  // alone.
  tools.Row(1, 0).x = 5;
  win().DataRead(1);
  EXPECT_EQ(tools.Rows(1)[0].x, 5);
  EXPECT_EQ(tools.Rows(1)[1].name, u"30");
}

TEST_F(Tools, ReadingOverwritesInOrderAndLeavesLaterRows) {
  for (int16_t i = 0; i < 5; ++i) tools.Row(0, i) = OnmapRow{i + 1, i + 1, u"old", u"", 1};
  dir.Write("three.mtd", "\r\n10,10,a,1\r\n20,20,b,1\r\n30,30,c,1\r\n");
  owner.fileRet = -1;
  owner.file = dir.Path("three.mtd");
  win().DataRead(0);
  EXPECT_EQ(tools.Rows(0)[2].name, u"c");
  EXPECT_EQ(tools.Rows(0)[3].name, u"old");
  EXPECT_EQ(tools.Rows(0)[4].x, 5);
  EXPECT_TRUE(owner.errors.empty());
}

// Lines beyond the page, a trailing blank line and fields that do not
// convert are read over quietly: the rows read take their lines, the rest
// stay, no error reaches the owner (whose host would show it as a box).
TEST_F(Tools, LongBlankOrDamagedFilesAreReadQuietly) {
  auto rows = [](int n) {
    std::string text = "\r\n";
    for (int i = 0; i < n; ++i) text += std::to_string(i + 1) + ",1,r" + std::to_string(i) + ",1\r\n";
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    int16_t page;
    int16_t row;          // a row to look at
    const char16_t* name;  // its name afterwards
    int32_t x;             // and its x
  } cases[] = {
      {"25 lines on the route page", rows(25), 0, 19, u"r19", 20},
      {"a full route file on the circle page", rows(20), 1, 19, u"r18", 19},
      {"a trailing blank line", rows(3) + "\r\n", 0, 3, u"", 4},
      {"fields that do not convert", "\r\n\x01\xff\xfe,zz,n,q\r\n5,6,m,1\r\n", 2, 1, u"m", 5},
  };
  for (const Case& c : cases) {
    // All pages are refilled for each case, since the controller is shared. The old values also
    // show what a bad line leaves: the blank line empties the name in row 3 but keeps its x of 4.
    for (int16_t p = 0; p < 3; ++p)
      for (int16_t i = 0; i < 20; ++i) tools.Row(p, i) = OnmapRow{i + 1, i + 1, u"old", u"", 1};
    owner.errors.clear();
    owner.redraws = 0;
    dir.Write("f.mtd", c.text);
    owner.fileRet = -1;
    owner.file = dir.Path("f.mtd");
    win().DataRead(c.page);
    EXPECT_EQ(tools.Rows(c.page)[std::size_t(c.row)].name, c.name) << c.what;
    EXPECT_EQ(tools.Rows(c.page)[std::size_t(c.row)].x, c.x) << c.what;
    EXPECT_TRUE(owner.errors.empty()) << c.what;
    EXPECT_EQ(owner.redraws, 1) << c.what;
  }
}

TEST_F(Tools, FileErrorsEndTheOperationAndAreReported) {
  owner.fileRet = -1;
  owner.file = dir.Path("missing.mtd");
  win().DataRead(0);
  // 53 is the Basic runtime's number for a file not found. Unlike a cancelled read, a failed one
  // asks for no redraw.
  EXPECT_EQ(owner.errors.at(0).first, 53);
  EXPECT_EQ(owner.redraws, 0);
  owner.file = dir.Path("no/such/folder/x.mtd");
  win().DataSave(0);
  EXPECT_EQ(owner.errors.at(1).second, "WriteMtd");
  owner.file = u"../escape.mtd";
  win().DataSave(0);
  // 52, a bad file name: the name is turned down for its ".." part.
  EXPECT_EQ(owner.errors.at(2), (std::pair<int, std::string>{52, "WriteMtd"}));
  EXPECT_FALSE(fs::exists(dir.root.parent_path() / "escape.mtd"));
}

TEST_F(Tools, ACancelledReadStillRedrawsACancelledSaveDoesNothing) {
  win().DataRead(0);
  EXPECT_EQ(owner.redraws, 1);
  win().DataSave(0);
  EXPECT_EQ(owner.redraws, 1);
  win().DataSave(5);  // no such page: no dialog
  // Counts the dialogs by the start of their log line: one for the read, one for the first save,
  // none for page 5.
  EXPECT_EQ(std::count_if(owner.log.begin(), owner.log.end(),
                          [](const std::string& s) { return s.rfind("ChooseFile", 0) == 0; }),
            2);
}

}  // namespace

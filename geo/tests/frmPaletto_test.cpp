// The palette editor driven offscreen through its controls, with a host
// that answers the palette's colour, font and file dialogs.
#include "geo/frmPaletto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "geo/Cpal.h"
#include "geo/frmPicWork.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

using geo::Cpal;
using geo::frmPaletto;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// One part of every kind, and one whose mark is no kind (a blank).
constexpr char16_t kNames[] = u"#空,/ 海 ,*道路,&地名, 空白,=記号,-文字,%印,$幅,+表示,\\色";
constexpr char16_t kKeys[] = u"SKY,SEA,ROAD,NAME,BLANK,MARK,TEXT,SIGN,WID,SHOW,COL";
constexpr int16_t kParts = 11;
enum Row { kSky, kSea, kRoad, kName, kBlank, kMark, kText, kSign, kWid, kShow, kCol };

// The host: it answers the palette's dialogs as a person would, and each
// dialog takes the activation away from the editor and gives it back.
struct Host : Cpal::Events {
  platform::Form dialog{u"frmHostDialog"};
  int16_t colourRet = 0;
  int32_t colour = 0;
  int16_t fontRet = 0;
  int16_t fileRet = 0;
  ustring file;
  int remakes = 0;
  std::vector<std::tuple<int16_t, int32_t, ustring>> commands;

  void Modal() {
    dialog.Show();
    dialog.Hide();
  }
  void PalRemake(const ustring&, const ustring&) override { ++remakes; }
  void Command(int16_t c, int32_t v, const ustring& s) override { commands.emplace_back(c, v, s); }
  void ChooseColor(int32_t& col, int16_t& ret) override {
    Modal();
    if (colourRet) col = colour;
    ret = colourRet;
  }
  void ChooseFont(ustring& n, float& s, bool& b, bool& i, int32_t& c, int16_t& ret) override {
    Modal();
    if (fontRet) {
      n = u"IPAゴシック";
      s = 14;
      b = true;
    }
    ret = fontRet;
  }
  void ChooseFile(int16_t, ustring& fname, const ustring&, const ustring&, int16_t, const ustring&,
                  const ustring&, int16_t& ret) override {
    Modal();
    if (fileRet) fname = file;
    ret = fileRet;
  }
};

class PalettoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureApplication();
    frmPaletto::Install();
    root_ = fs::temp_directory_path() /
            (std::string("paled-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    dir_ = root_ / "Palette";
    fs::create_directories(dir_);
    platform::ClearScriptedAnswers();
    platform::TakeDialogRecords();
  }
  void TearDown() override {
    platform::ClearScriptedAnswers();
    fs::remove_all(root_);
  }

  ustring Folder() const { return runtime::FromUtf8(dir_.string()) + u"/"; }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The line of a part in a palette file, as text.
  ustring Line(const std::string& file, const std::string& key) const {
    const std::string text = Read(file);
    const std::size_t at = text.find("\r\n" + key + "=");
    if (at == std::string::npos) return u"(none)";
    const std::size_t end = text.find("\r\n", at + 2);
    return runtime::FromCp932(text.substr(at + 2, end - at - 2));
  }

  void SetUpPalette(Cpal& p, int16_t parts = kParts, const char16_t* names = kNames,
                    const char16_t* keys = kKeys) {
    p.setEvents(&host_);
    p.setMax(parts);
    p.setKakucho(u"pal");
    p.setPalShu(u"地図パレット");
    p.setPalpath(Folder());
    p.setMappstr(names);
    p.setMappkub(keys);
    p.setOrgFontName(u"IPAゴシック");
  }
  // Two palette files, "標準" and "第二"; the second is current.
  void TwoPalettes(Cpal& p) {
    SetUpPalette(p);
    for (int16_t part = 1; part <= kParts; ++part) {
      p.Set_sel(part, -1);
      p.Set_col(part, 0x808080);
      p.setPno(part);
      p.setFontName(u"IPAゴシック");
      p.setFontSize(9);
    }
    p.setMapptitle(u"標準");
    p.Save_Pal_pfname(u"ap00.pal");
    p.Set_col(kSea + 1, 0xFF8080);
    p.setMapptitle(u"第二");
    p.Save_Pal_pfname(u"second.pal");
    p.setPalfname(u"second.pal");
  }
  frmPaletto& Open(Cpal& p, const ustring& caption = u"") {
    p.Show(u"IPAゴシック", 9, 128, caption, platform::Picture());
    frmPaletto* e = Editor();
    if (!e) throw std::runtime_error("no editor");
    return *e;
  }
  static frmPaletto* Editor() {
    for (platform::Form* f : platform::Form::Forms())
      if (auto* e = dynamic_cast<frmPaletto*>(f)) return e;
    return nullptr;
  }
  // A picture of the window for a person to look at.
  static void SaveShot(frmPaletto& e, const char* name) {
    const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
    fs::create_directories(dir);
    platform::SavePng(platform::Snapshot(e), runtime::FromUtf8((dir / name).string()));
  }
  static std::vector<ustring> Entries(frmPaletto& e) {
    std::vector<ustring> v;
    for (int i = 0; i < e.cboKS.ListCount(); ++i) v.push_back(e.cboKS.List(i));
    return v;
  }

  fs::path root_, dir_;
  Host host_;
};

}  // namespace

TEST_F(PalettoTest, OneRowPerPartWithTheControlsOfItsKind) {
  Cpal p;
  TwoPalettes(p);
  p.Set_sel(kShow + 1, 5);  // a hand-edited visibility
  frmPaletto& e = Open(p);
  EXPECT_EQ(e.Caption(), platform::App::Title() + u" - パレット");
  ASSERT_EQ(e.Rows(), kParts);

  struct Case {
    Row row;
    const char16_t* caption;
    bool label, box, swatch, step, font;
  };
  const Case cases[] = {
      {kSky, u"空", true, false, true, false, true},     {kSea, u"海", true, true, true, false, false},
      {kRoad, u"道路", true, true, true, true, false},   {kName, u"地名", true, true, true, true, true},
      {kBlank, u"空白", false, false, false, false, false}, {kMark, u"記号", true, true, true, true, true},
      {kText, u"文字", true, true, false, true, true},   {kSign, u"印", true, false, true, true, true},
      {kWid, u"幅", true, false, false, true, false},    {kShow, u"表示", true, true, false, false, false},
      {kCol, u"色", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(e.lblJ(c.row).Caption(), c.caption);
    EXPECT_EQ(e.lblJ(c.row).Visible(), c.label);
    EXPECT_EQ(e.chkM(c.row).Visible(), c.box);
    EXPECT_EQ(e.picOp(c.row).Visible(), c.swatch);
    EXPECT_EQ(e.cmdA(c.row).Visible(), c.step);
    EXPECT_EQ(e.cmdF(c.row).Visible(), c.font);
  }
  // The colour-only part: ticked and locked. Another visibility shows grayed.
  EXPECT_EQ(e.chkM(kSea).Value(), platform::vbChecked);
  EXPECT_FALSE(e.chkM(kSea).Enabled());
  EXPECT_EQ(e.chkM(kShow).Value(), platform::vbGrayed);
  EXPECT_EQ(e.chkM(kRoad).Value(), platform::vbChecked);
  EXPECT_EQ(e.cmdA(kRoad).Caption(), u"1");
  EXPECT_EQ(e.cmdA(kText).Caption(), u"漢");
  EXPECT_EQ(e.cmdF(kText).Caption(), u"IPAゴシック  9pt");
  EXPECT_EQ(e.cmdF(kSky).Caption(), u"---");
  EXPECT_EQ(e.picOp(kSea).Point(5, 5), 0xFF8080);

  // Rows keep their places around the hidden one.
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelY());
  EXPECT_NEAR(e.picOp(kMark).Top() - e.picOp(kName).Top(), 2 * e.RowPitch(), px);

  // The files of the folder, sorted, with the current one chosen.
  EXPECT_EQ(Entries(e), (std::vector<ustring>{u"標準(ap00.pal)", u"第二(second.pal)"}));
  EXPECT_EQ(e.cboKS.ListIndex(), 1);
  const std::vector<ustring> captions{u"名称変更", u"追加", u"削除", u"ＯＫ", u"ｷｬﾝｾﾙ", u"更新"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e.cmdB(i).Caption(), captions[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(e.cmdB(5).Enabled());
  EXPECT_TRUE(e.cmdB(4).Cancel());
  EXPECT_FALSE(e.Changed());

  // The width stays at 33 cells of "88"; the height is the person's.
  const float width = static_cast<float>(33 * e.Cell().FormCellWidth);
  const float tx = static_cast<float>(platform::Screen::TwipsPerPixelX());
  EXPECT_NEAR(e.Width(), width, tx);
  e.Move(e.Left(), e.Top(), 9000, 7000);
  platform::DoEvents();
  EXPECT_NEAR(e.Width(), width, tx);
  EXPECT_NEAR(e.Height(), 7000, px);
  EXPECT_NEAR(e.cmdB(3).Top(), e.ScaleHeight() - 2.5 * e.CellH(), px);

  // A second Show only brings the open editor to the front.
  p.Show(u"other", 20, 1, u"other", platform::Picture());
  EXPECT_EQ(Editor(), &e);
  EXPECT_EQ(e.Caption(), platform::App::Title() + u" - パレット");

  SaveShot(e, "paletto.png");
  e.Unload();
  EXPECT_FALSE(p.EditorOpen());
}

// A colour edit survives the host's dialog (the editor's activation coming
// back saves nothing), OK saves it, and after reopening Cancel drops the
// next one.
TEST_F(PalettoTest, ColourEditSavedByOkAndDroppedByCancel) {
  Cpal p;
  TwoPalettes(p);
  const ustring before = Line("second.pal", "SEA");
  {
    frmPaletto& e = Open(p);
    host_.colourRet = 1;
    host_.colour = 0x0000FF;
    e.SwatchClick(kSea);
    EXPECT_EQ(e.picOp(kSea).Point(5, 5), 0x0000FF);
    EXPECT_TRUE(e.Changed());
    EXPECT_TRUE(e.cmdB(5).Enabled());
    EXPECT_EQ(Line("second.pal", "SEA"), before);  // not saved on the way back
    EXPECT_EQ(host_.remakes, 0);

    // A cancelled colour changes nothing.
    host_.colourRet = 0;
    e.SwatchClick(kCol);
    EXPECT_EQ(p.Get_col(kCol + 1), 0x808080);

    e.cmdB(3).Press();  // OK
    EXPECT_FALSE(p.EditorOpen());
  }
  EXPECT_EQ(Line("second.pal", "SEA"), u"SEA=-1,&HFF&, 0, 0,IPAゴシック, 9,&H0&,False,False");
  EXPECT_EQ(host_.remakes, 1);

  frmPaletto& again = Open(p);
  EXPECT_EQ(again.picOp(kSea).Point(5, 5), 0x0000FF);
  host_.colourRet = 1;
  host_.colour = 0x00FF00;
  again.SwatchClick(kSea);
  host_.fontRet = 1;
  again.cmdF(kName).Press();
  EXPECT_EQ(again.cmdF(kName).Caption(), u"IPAゴシック  14pt");
  EXPECT_EQ(p.Get_col(kSea + 1), 0x00FF00);
  again.cmdB(4).Press();  // Cancel
  EXPECT_FALSE(p.EditorOpen());
  EXPECT_EQ(p.Get_col(kSea + 1), 0x0000FF);
  p.setPno(kName + 1);
  EXPECT_EQ(p.FontSize(), 9);
  EXPECT_EQ(Line("second.pal", "SEA"), u"SEA=-1,&HFF&, 0, 0,IPAゴシック, 9,&H0&,False,False");
  EXPECT_EQ(host_.remakes, 1);

  // The close box drops edits the same way.
  frmPaletto& third = Open(p);
  third.SwatchClick(kSea);
  third.Unload();
  EXPECT_EQ(p.Get_col(kSea + 1), 0x0000FF);
}

TEST_F(PalettoTest, StepButtonsGoRound) {
  Cpal p;
  TwoPalettes(p);
  frmPaletto& e = Open(p);
  struct Case {
    Row row;
    std::vector<ustring> captions;
  };
  const Case cases[] = {
      {kRoad, {u"1", u"2", u"3", u"4", u"1"}},
      {kWid, {u"1", u"2", u"3", u"4", u"1"}},
      {kText, {u"漢", u"A ", u"あ", u"--", u"漢"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<ustring> seen{e.cmdA(c.row).Caption()};
    for (int i = 0; i < 4; ++i) {
      e.cmdA(c.row).Press();
      seen.push_back(e.cmdA(c.row).Caption());
    }
    EXPECT_EQ(seen, c.captions);
  }
  EXPECT_TRUE(e.Changed());
  e.cmdA(kRoad).Press();
  EXPECT_EQ(p.Get_img(kRoad + 1), 1);
  e.cmdA(kText).Press();
  EXPECT_EQ(p.Get_Alfa(kText + 1), 1);
  e.Unload();
}

TEST_F(PalettoTest, VisibilityAndUpdate) {
  Cpal p;
  TwoPalettes(p);
  frmPaletto& e = Open(p);
  e.chkM(kShow).setValue(platform::vbUnchecked);
  EXPECT_EQ(p.Get_Sel(kShow + 1), 0);
  EXPECT_TRUE(e.cmdB(5).Enabled());
  e.cmdB(5).Press();  // Update: saved, the owner redraws
  EXPECT_FALSE(e.cmdB(5).Enabled());
  EXPECT_EQ(host_.remakes, 1);
  EXPECT_EQ(Line("second.pal", "SHOW").substr(0, 8), u"SHOW= 0,");
  e.chkM(kShow).setValue(platform::vbChecked);
  EXPECT_EQ(p.Get_Sel(kShow + 1), -1);
  e.Unload();
}

TEST_F(PalettoTest, BitmapAndFontChoices) {
  Cpal p;
  TwoPalettes(p);
  frmPaletto& e = Open(p);
  host_.fileRet = 1;
  host_.file = u"/somewhere/else/clouds.bmp";
  e.cmdF(kSky).Press();
  EXPECT_EQ(e.cmdF(kSky).Caption(), u"clouds.bmp");
  p.setPno(kSky + 1);
  EXPECT_EQ(p.FontName(), u"clouds.bmp");
  host_.fileRet = 0;
  e.cmdF(kSky).Press();
  EXPECT_EQ(e.cmdF(kSky).Caption(), u"---");

  const ustring font = e.cmdF(kText).Caption();
  e.cmdF(kText).Press();  // cancelled
  EXPECT_EQ(e.cmdF(kText).Caption(), font);
  EXPECT_TRUE(e.Enabled());
  e.Unload();
}

TEST_F(PalettoTest, ChoosingAnotherPaletteSavesPendingEditsFirst) {
  Cpal p;
  TwoPalettes(p);
  frmPaletto& e = Open(p);
  e.cmdA(kRoad).Press();
  e.cboKS.setListIndex(0);
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  EXPECT_EQ(Line("second.pal", "ROAD").substr(0, 20), u"ROAD=-1,&H808080&, 1");
  EXPECT_FALSE(e.Changed());
  EXPECT_FALSE(e.cmdB(5).Enabled());
  EXPECT_EQ(e.cmdA(kRoad).Caption(), u"1");
  EXPECT_EQ(e.picOp(kSea).Point(5, 5), 0x808080);  // the rows show the new palette

  const std::string unchanged = Read("ap00.pal");
  e.cboKS.setListIndex(1);  // nothing pending: nothing written
  EXPECT_EQ(Read("ap00.pal"), unchanged);
  EXPECT_EQ(p.palfname(), u"second.pal");
  e.Unload();
}

TEST_F(PalettoTest, RenameAddAndDelete) {
  Cpal p;
  TwoPalettes(p);
  frmPaletto& e = Open(p);

  platform::QueueInputBoxAnswer(u"改名");
  e.cmdB(0).Press();
  EXPECT_EQ(p.Mapptitlen(u"second.pal"), u"改名");
  EXPECT_EQ(e.cboKS.List(1), u"改名(second.pal)");
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"パターン名を入力して下さい。");
  EXPECT_EQ(boxes[0].title, u"パターン名");
  EXPECT_EQ(boxes[0].defaultText, u"第二");

  // Add: nothing without both answers, nor with a name outside the folder.
  struct Case {
    std::optional<ustring> title, file;
  };
  const Case refused[] = {{std::nullopt, std::nullopt}, {u"題", std::nullopt}, {u"題", u"../out"}};
  for (const Case& c : refused) {
    platform::QueueInputBoxAnswer(c.title);
    if (c.title) platform::QueueInputBoxAnswer(c.file);
    e.cmdB(1).Press();
    EXPECT_EQ(e.cboKS.ListCount(), 2);
  }
  EXPECT_FALSE(fs::exists(root_ / "out.pal"));
  ASSERT_EQ(host_.commands.size(), 1u);
  EXPECT_EQ(host_.commands[0], std::make_tuple(int16_t{102}, int32_t{52}, ustring(u"cmdB_Click")));

  e.cmdA(kRoad).Press();  // pending: saved before the new file is made
  platform::QueueInputBoxAnswer(u"三番");
  platform::QueueInputBoxAnswer(u"third");
  e.cmdB(1).Press();
  EXPECT_EQ(Line("second.pal", "ROAD").substr(0, 20), u"ROAD=-1,&H808080&, 1");
  EXPECT_EQ(p.palfname(), u"third.pal");
  EXPECT_EQ(p.Mapptitlen(u"third.pal"), u"三番");
  EXPECT_EQ(Line("third.pal", "ROAD").substr(0, 20), u"ROAD=-1,&H808080&, 1");
  EXPECT_EQ(Entries(e).back(), u"三番(third.pal)");
  EXPECT_EQ(e.cboKS.ListIndex(), 2);

  // Delete: Cancel keeps everything; OK removes the file and the entry
  // and goes to the first palette, writing nothing more.
  platform::TakeDialogRecords();
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  e.cmdB(2).Press();
  EXPECT_TRUE(fs::exists(dir_ / "third.pal"));
  boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"三番(third.pal) 削除しますか？");
  EXPECT_EQ(boxes[0].title, u"パレット削除");
  e.cmdA(kRoad).Press();
  platform::QueueMsgBoxAnswer(platform::vbOK);
  e.cmdB(2).Press();
  EXPECT_FALSE(fs::exists(dir_ / "third.pal"));
  EXPECT_EQ(Entries(e), (std::vector<ustring>{u"標準(ap00.pal)", u"改名(second.pal)"}));
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  EXPECT_FALSE(e.Changed());
  e.cmdB(3).Press();
  EXPECT_FALSE(fs::exists(dir_ / "third.pal"));
}

TEST_F(PalettoTest, DeleteRemovesOnlyTheOneFile) {
  Cpal p;
  TwoPalettes(p);
  // A name that would match other files as a pattern.
  p.Save_Pal_pfname(u"a*b.pal");
  p.Save_Pal_pfname(u"axxb.pal");
  p.setPalfname(u"a*b.pal");
  frmPaletto& e = Open(p);
  ASSERT_EQ(e.cboKS.List(e.cboKS.ListIndex()), u"第二(a*b.pal)");
  platform::QueueMsgBoxAnswer(platform::vbOK);
  e.cmdB(2).Press();
  EXPECT_FALSE(fs::exists(dir_ / "a*b.pal"));
  for (const char* kept : {"ap00.pal", "axxb.pal", "second.pal"}) EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
  EXPECT_EQ(p.palfname(), u"ap00.pal");
  EXPECT_TRUE(host_.commands.empty());
  e.Unload();
}

namespace {

// Mark k of a strip: its image is the colour k + 1 (in red) inside a
// one-pixel frame of white, its mask black there and white in the frame.
platform::Picture MarkStrip() {
  std::vector<int32_t> px(320 * 32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x % 16 > 0 && x % 16 < 15 && y > 0 && y < 15;
      px[y * 320 + x] = inside ? runtime::RGB(x / 16 + 1, 0, 0) : 0;
      px[(y + 16) * 320 + x] = inside ? 0 : 0xFFFFFF;
    }
  return platform::Picture::FromPixels(320, 32, px.data());
}

}  // namespace

TEST_F(PalettoTest, MarkGrid) {
  platform::SavePicture(MarkStrip(), Folder() + u"usermark0.bmp");
  Cpal p;
  TwoPalettes(p);
  p.UserMark(u"usermark");
  ASSERT_EQ(p.UserMarkCount(), 1);
  p.Set_Img(kMark + 1, 2);
  p.Save_Pal();
  frmPaletto& e = Open(p);
  // The swatch shows the mark over white: its frame white, inside mark 2.
  EXPECT_EQ(e.picOp(kMark).Point(0, 0), 0xFFFFFF);
  EXPECT_EQ(e.picOp(kMark).Point(7, 7), runtime::RGB(3, 0, 0));

  e.SwatchClick(kMark);
  ASSERT_TRUE(e.GridShown());
  EXPECT_EQ(e.picOpp.PixelHeight(), 16 + 4);
  EXPECT_EQ(e.picOpp.PixelWidth(), 324);
  EXPECT_EQ(e.picOpp.Point(16 * 5 + 7, 7), runtime::RGB(6, 0, 0));
  SaveShot(e, "paletto_marks.png");
  e.cmdB(4).Press();  // Cancel only closes the grid
  EXPECT_FALSE(e.GridShown());
  EXPECT_TRUE(p.EditorOpen());

  struct Case {
    float x, y;
    int16_t mark;
  };
  const Case picks[] = {{16 * 3 + 2, 5, 3}, {16 * 19 + 15.4f, 15.4f, 19}, {10, 17, 20}, {321, 1, 20}};
  for (const Case& c : picks) {
    SCOPED_TRACE(c.mark);
    e.SwatchClick(kMark);
    e.PickMark(c.x, c.y);
    EXPECT_FALSE(e.GridShown());
    EXPECT_EQ(p.Get_img(kMark + 1), c.mark);
  }
  e.SwatchClick(kMark);
  e.PickMark(16 * 7 + 3, 3);
  EXPECT_EQ(e.picOp(kMark).Point(7, 7), runtime::RGB(8, 0, 0));
  e.cmdB(4).Press();
  EXPECT_EQ(p.Get_img(kMark + 1), 2);  // Cancel dropped the picks
}

TEST_F(PalettoTest, ScrollBarFollowsTheRowsThatFit) {
  ustring names, keys;
  for (int i = 1; i <= 26; ++i) {
    names += (i > 1 ? u"," : u"") + ustring(u"\\p") + runtime::CStr(i);
    keys += (i > 1 ? u"," : u"") + ustring(u"K") + runtime::CStr(i);
  }
  Cpal p;
  SetUpPalette(p, 26, names.c_str(), keys.c_str());
  p.setMapptitle(u"t");
  p.Save_Pal_pfname(u"ap00.pal");
  p.setPalfname(u"ap00.pal");
  frmPaletto& e = Open(p);
  const double H = e.CellH(), P = e.RowPitch();
  const double frame = e.Height() - e.ScaleHeight();
  struct Case {
    int fit;  // rows that fit in the frame
    bool enabled;
    int max;
  };
  const Case cases[] = {{20, true, 7}, {26, true, 1}, {27, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit);
    // The frame is the inner height less 8 cells: make c.fit rows and half
    // of one more fit.
    const double inner = (c.fit + 0.5) * P + 1.5 * H + 8 * H;
    e.setHeight(static_cast<float>(inner + frame));
    platform::DoEvents();
    EXPECT_EQ(e.vsbNo.Enabled(), c.enabled);
    if (c.enabled) {
      EXPECT_EQ(e.vsbNo.Max(), c.max);
      EXPECT_EQ(e.vsbNo.LargeChange(), c.fit);
    }
  }
  e.setHeight(static_cast<float>(10 * P + 9.5 * H + frame));
  platform::DoEvents();
  e.vsbNo.setValue(3);
  EXPECT_NEAR(e.picMv.Top(), -3 * P, platform::Screen::TwipsPerPixelY());
  // The palette goes with its editor still open: the window goes with it.
}

TEST_F(PalettoTest, RowsBeyondTheHundredthTakeNoAction) {
  ustring names, keys;
  for (int i = 1; i <= 101; ++i) {
    names += (i > 1 ? u"," : u"") + ustring(u"*p") + runtime::CStr(i);
    keys += (i > 1 ? u"," : u"") + ustring(u"K") + runtime::CStr(i);
  }
  Cpal p;
  SetUpPalette(p, 101, names.c_str(), keys.c_str());
  p.setMapptitle(u"t");
  p.Save_Pal_pfname(u"ap00.pal");
  p.setPalfname(u"ap00.pal");
  frmPaletto& e = Open(p);
  ASSERT_EQ(e.Rows(), 101);
  e.cmdA(99).Press();
  e.cmdA(100).Press();
  EXPECT_EQ(p.Get_img(100), 1);
  EXPECT_EQ(p.Get_img(101), 0);
  e.Unload();
}

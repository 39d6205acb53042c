// The hub's view commands seen from its host: saving the picture with its
// view stamped in and copying it, the map attributes of a tagged text with
// palette names from outside, the toolbar's range button and the
// projection menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HubRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CMpmF.h"
#include "geo/CMpmstr.h"
#include "platform/Clipboard.h"
#include "platform/Picture.h"
#include "runtime/Number.h"

namespace hubtest {
namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

TEST(ViewCommands, SaveStampsTheViewIntoABmpCopyPutsThePicture) {
  HubRig r;
  r.Start(true);
  r.Draw();
  const fs::path kept = r.folder / "kept";
  fs::create_directories(kept);
  struct Case {
    const char16_t* word;
    int16_t answer;        // of the save dialog
    const char* file;      // the host's choice, in kept/
    bool saved;
  };
  const Case cases[] = {
      {u"save", 1, "lower.bmp", true},  // the word in any case
      {u"SAVE", 0, "cancelled.bmp", false},
      {u"print", 1, "other.bmp", false},  // no such word: nothing at all
      {u"Save", 1, "upper", true},         // the name as chosen, no extension added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    const ustring before = r.hub.MapBmpPass();
    r.host.chooseFileName = (kept / c.file).u16string();
    r.host.chooseFileRet = c.answer;
    r.host.clear();
    EXPECT_EQ(r.Cmd(25, 0, c.word), 0);
    EXPECT_TRUE(r.host.log.empty());  // nothing drawn
    EXPECT_EQ(fs::exists(kept / c.file), c.saved);
    EXPECT_EQ(r.hub.MapBmpPass(), c.saved ? kept.u16string() + u"/" : before);
    if (!c.saved) continue;
    // The saved picture gives a reader the view it shows.
    const platform::Picture saved = platform::LoadPicture((kept / c.file).u16string());
    ASSERT_EQ(saved.PixelWidth(), HubRig::W);
    platform::Surface reader(saved.PixelWidth(), saved.PixelHeight());
    reader.setScaleMode(platform::vbPixels);
    reader.PaintPicture(saved, 0, 0);
    geo::CLhtPic lp;
    ASSERT_TRUE(geo::CMpmF().GetMappara(reader, lp));
    EXPECT_EQ(lp.psmx(), HubRig::W / 2);
    EXPECT_EQ(lp.psmy(), HubRig::H / 2);
    EXPECT_EQ(lp.zuho(), 7);
    EXPECT_EQ(lp.sbnowx(), 1125000);
    EXPECT_EQ(lp.sbnowy(), 265000);
    EXPECT_EQ(lp.bai(), 4000);
    // Away from the stamp it is the map as drawn.
    EXPECT_EQ(saved.PixelColor(200, 100), r.pic.Image().PixelColor(200, 100));
  }

  // A fresh drawing has no stamp; a copy takes the picture as it stands.
  r.Draw();
  platform::Clipboard::SetText(u"old");
  EXPECT_EQ(r.Cmd(25, 0, u"Copy"), 0);
  EXPECT_EQ(platform::Clipboard::GetText(), u"");
  const platform::Picture shown = r.pic.Image(), copied = platform::Clipboard::GetData();
  ASSERT_EQ(copied.PixelWidth(), shown.PixelWidth());
  ASSERT_EQ(copied.PixelHeight(), shown.PixelHeight());
  for (int y : {0, HubRig::H / 2, HubRig::H - 1})
    for (int x = 0; x < shown.PixelWidth(); ++x) ASSERT_EQ(copied.PixelColor(x, y), shown.PixelColor(x, y));
  geo::CLhtPic lp;
  EXPECT_FALSE(geo::CMpmF().GetMappara(r.pic, lp));
}

// A palette file just outside the palette folder, with a sea colour of its
// own: a tagged text must not reach it.
constexpr int32_t kForeignSea = 0x123456;

void WriteForeignPalette(const fs::path& folder) {
  std::string text;
  {
    std::ifstream in(folder / "Palette" / "ap00.pal", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string sea = "SEA=-1,&HC08040&";
  const size_t at = text.find(sea);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, sea.size(), "SEA=-1,&H123456&");
  std::ofstream(folder / "foreign.pal", std::ios::binary) << text;
}

TEST(ViewCommands, TaggedTextsNamePalettesOfThePaletteFolderOnly) {
  HubRig r;
  r.WritePalette("ap01.pal");
  WriteForeignPalette(r.folder.path());
  r.Start(true);
  r.Draw();
  const int32_t sea = r.hub.Pal_GetCol(2);
  struct Case {
    const char* text;
    int16_t answer;
    bool refused;            // reported as a bad file name
    const char16_t* palette;  // the palette file afterwards
  };
  const Case cases[] = {
      {"<a MAPPALFILE=\"..\\foreign.pal\">", 1, true, u"ap00.pal"},
      {"<a MAPPALFILE=\"../foreign.pal\">", 1, true, u"ap00.pal"},
      {"<a MAPPALFILE=\"Palette/../../foreign.pal\">", 1, true, u"ap00.pal"},
      {"<a MAPPALFILE=\"/etc/passwd\">", 1, true, u"ap00.pal"},
      {"<a MAPPALFILE=\"..\\foreign.pal\" POS=\"35.00,135.00\">", 2, true, u"ap00.pal"},
      {"<a MAPPALFILE=\"ap01.pal\">", 3, false, u"ap01.pal"},  // a name of the folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    r.host.clear();
    const std::string text = c.text;
    EXPECT_EQ(r.Cmd(41, 0, ustring(text.begin(), text.end())), c.answer);
    EXPECT_EQ(r.host.errors(), c.refused ? Log{"E52:s_Load_pal"} : Log{});
    EXPECT_EQ(r.hub.mlcX().Pal().palfname(), c.palette);
    EXPECT_EQ(r.hub.Pal_GetCol(2), sea);  // never the foreign sea
    EXPECT_EQ(r.hub.Mapremake(), 0);      // the host decides on the redraw
  }
  // A palette the text carries still applies beside a refused name.
  r.host.clear();
  EXPECT_EQ(r.Cmd(41, 0,
                  u"<a MAPPALFILE=\"../foreign.pal\" PALETTE=\"SEA=-1,&H654321&,0, 0,, 9,&H0&,False,False\r\n\">"),
            3);
  EXPECT_EQ(r.host.errors(), Log{"E52:s_Load_pal"});
  EXPECT_EQ(r.hub.Pal_GetCol(2), 0x654321);
  EXPECT_EQ(r.hub.mlcX().Pal().palfname(), geo::Cpal::kEmbedded);
}

TEST(ViewCommands, TheRangeButtonPutsThePointerOnTheMapsMiddle) {
  HubRig r;
  r.form.Move(1500, 3000);
  r.pic.Move(300, 600);
  r.Start(true);
  r.Draw();
  platform::Screen::SetCursorPos(1, 1);
  int32_t x = 0, y = 0;
  platform::Screen::GetCursorPos(x, y);
  if (x != 1 || y != 1) GTEST_SKIP() << "this desktop does not let programs move the pointer";
  r.host.clear();
  r.Cmd(32, 1);
  // Form and picture positions plus half the picture, in pixels.
  const int tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  platform::Screen::GetCursorPos(x, y);
  EXPECT_EQ(x, runtime::CLng((1500 + 300 + HubRig::W * 15 / 2) / double(tx)));
  EXPECT_EQ(y, runtime::CLng((3000 + 600 + HubRig::H * 15 / 2) / double(ty)));
  EXPECT_EQ(r.host.log, Log{"C112"});  // and the range selection begins
}

TEST(ViewCommands, TheProjectionMenuEndsWithOneEmptyName) {
  HubRig r;
  r.Start(true);
  runtime::Array<ustring> prj;
  prj.ReDim(0, 40);  // whatever the host held is replaced
  r.hub.GetMenu_Proj(prj);
  const geo::CMpmstr names;
  long n = 0;
  while (!names.Prjstrmenu(int16_t(n)).empty()) ++n;
  ASSERT_EQ(prj.Count(), n + 1);
  EXPECT_TRUE(prj[n].empty());
  for (long i = 0; i < n; ++i) EXPECT_EQ(prj[i], names.Prjstrmenu(int16_t(i)));
}

}  // namespace
}  // namespace hubtest

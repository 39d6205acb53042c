/*
 * Drives the settings file functions against real files in a temporary folder and compares bytes,
 * values and window places. The base name given to SetIniName is shared by all later calls, so
 * each test starts from MapHost and puts the empty name back. The window tests go through the same
 * file: a form's place is stored in twips under a section, then applied to a form and checked
 * against the screen's size.
 */
#include "hostkit/WinIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SettingsFolder.h"
#include "platform/Application.h"
#include "runtime/Cp932.h"

using namespace hostkit;
using runtime::ustring;

namespace {

class WinIniTest : public ::testing::Test {
 protected:
  void SetUp() override { WinIni::SetIniName(u"MapHost"); }
  void TearDown() override { WinIni::SetIniName(u""); }
  // As a member it is built before SetUp and destroyed after TearDown, so the folder is in place
  // for every WinIni call of a test.
  SettingsFolder settings;
};

TEST_F(WinIniTest, TheFileIsNamedAfterTheHostAndLiesInTheSettingsFolder) {
  struct Case {
    std::u16string base, file;
  };
  const std::u16string program = platform::App::EXEName() + u".INI";
  // Folders are cut off before the name is used. "dir/" leaves nothing after the cut and so falls
  // back to the program's name, like the empty base.
  const Case cases[] = {
      {u"MapHost", u"MapHost.INI"},
      {u"", program},  // no base name: the running program's
      {u"C:\\Program Files\\zarvo\\ZarvoA", u"ZarvoA.INI"},  // only the last part counts
      {u"../../etc/evil", u"evil.INI"},
      {u"dir/", program},
  };
  for (const Case& c : cases) {
    WinIni::SetIniName(c.base);
    EXPECT_EQ(WinIni::IniFileName(), c.file) << runtime::ToUtf8(c.base);
  }
  WinIni::SetIniName(u"../MapHost");
  WinIni::IniPutStr(u"MAPSHS", u"PasName", u"ap01.pas");
  // Nothing in the test creates the win folder, so reading these bytes also shows that it was made
  // for the write.
  EXPECT_EQ(settings.Read("MapHost.INI"), "[MAPSHS]\r\nPasName=ap01.pas\r\n");
  // This is where "../MapHost" would land if its folder part were followed.
  EXPECT_FALSE(std::filesystem::exists(settings.root() / "MapHost.INI"));
  EXPECT_FALSE(std::filesystem::exists("MapHost.INI"));  // never the current folder
}

TEST_F(WinIniTest, ValuesReadByTheProfileRules) {
  settings.Write("MapHost.INI",
                 "[PRINT]\r\nU= 1234.5\r\nL=-300\r\nD=abc\r\nR=  \"quoted\"  \r\n"
                 "Long=" + std::string(300, 'x') + "\r\nEmpty=\r\n");
  struct IntCase {
    const char16_t* key;
    int32_t def, want;
  };
  // The number ends at the first character that does not fit: " 1234.5" gives 1234 and "abc" gives
  // 0, not the default. The default is for a missing key or an empty value.
  const IntCase ints[] = {
      {u"U", 10, 1234}, {u"L", 10, -300}, {u"D", 10, 0}, {u"Missing", 10, 10}, {u"Empty", 7, 7},
  };
  for (const IntCase& c : ints)
    EXPECT_EQ(WinIni::IniGetInt(u"PRINT", c.key, c.def), c.want) << runtime::ToUtf8(c.key);
  // Section and key match in either case, and the blanks and quotes around the value are dropped.
  EXPECT_EQ(WinIni::IniGetStr(u"print", u"r", u"d"), u"quoted");
  EXPECT_EQ(WinIni::IniGetStr(u"PRINT", u"Missing", u"ap00.pas"), u"ap00.pas");
  // Unlike the integer read, a text read returns an empty value as it is.
  EXPECT_EQ(WinIni::IniGetStr(u"PRINT", u"Empty", u"d"), u"");
  EXPECT_EQ(WinIni::IniGetStr(u"PRINT", u"Long", u""), ustring(254, u'x'));
  // A write that the settings file cannot take is lost without a word.
  WinIni::IniPutStr(u"PRINT", u"U", u"two\r\nlines");
  // The value with a line break was refused whole, so the old number is still there.
  EXPECT_EQ(WinIni::IniGetInt(u"PRINT", u"U", 10), 1234);
}

TEST_F(WinIniTest, AWindowComesBackOnlyWhereItStaysReachable) {
  namespace Screen = platform::Screen;
  const int32_t tx = Screen::TwipsPerPixelX(), ty = Screen::TwipsPerPixelY();
  const int32_t sw = Screen::Width(), sh = Screen::Height();
  struct Case {
    const char* what;
    int32_t left, top, width, height;  // stored twips
    int32_t wantLeft, wantTop;
  };
  // A left edge 32 pixels from the right border is reset to 0, one 33 pixels away is kept. Each
  // axis is judged alone. Off the left, -2000 + 4500 leaves 2500 twips in view and stays, while
  // -6000 + 4500 is below 0 and is reset.
  const Case cases[] = {
      {"inside", 1200, 900, 4500, 3000, 1200, 900},
      {"32 pixels short of the right edge", sw - 32 * tx, 900, 4500, 3000, 0, 900},
      {"one twip further in", sw - 32 * tx - tx, 900, 4500, 3000, sw - 33 * tx, 900},
      {"below the bottom", 1200, sh, 4500, 3000, 1200, 0},
      {"partly off the left edge", -2000, -600, 4500, 3000, -2000, -600},
      {"wholly off the left edge", -6000, 900, 4500, 3000, 0, 900},
      {"wholly above the top", 1200, -3000, 4500, 3000, 1200, 0},
      {"wider than 16 bits of twips", 300, 300, 40005, 33000, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = "Left=" + std::to_string(c.left) + "\r\nTop=" +
                              std::to_string(c.top) + "\r\nWidth=" + std::to_string(c.width) +
                              "\r\nHeight=" + std::to_string(c.height) + "\r\n";
    settings.Write("MapHost.INI", "[Onmap]\r\n" + place);
    platform::Form f(u"frmOnmap");
    WinIni::IniGetForm(f, u"Onmap", 10, 10, 300, 200);
    // Dividing and multiplying cuts to whole pixels: at 15 twips a pixel, -2000 becomes -1995.
    EXPECT_EQ(f.Left(), float(c.wantLeft / tx * tx));
    EXPECT_EQ(f.Top(), float(c.wantTop / ty * ty));
    EXPECT_EQ(f.Width(), float(c.width / tx * tx));
    EXPECT_EQ(f.Height(), float(c.height / ty * ty));
  }
}

TEST_F(WinIniTest, WithoutAKeptPlaceTheDefaultsArePixels) {
  platform::Form f(u"frmOnmap");
  // With no file every key is missing. The defaults are pixels, unlike stored twips, so 300
  // becomes 4500 at 15 twips a pixel.
  WinIni::IniGetForm(f, u"Onmap", 0, 0, 300, 200);
  const int32_t tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  EXPECT_EQ(f.Left(), 0);
  EXPECT_EQ(f.Top(), 0);
  EXPECT_EQ(f.Width(), float(300 * tx));
  EXPECT_EQ(f.Height(), float(200 * ty));
}

TEST_F(WinIniTest, AMaximisedWindowKeepsItsNormalPlace) {
  const int32_t tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
  platform::Form f(u"frmOnmap");
  f.Move(float(80 * tx), float(60 * ty), float(300 * tx), float(200 * ty));
  f.Show();
  f.setWindowState(platform::vbMaximized);
  WinIni::IniPutForm(f, u"Onmap");
  // Saving puts the window back to normal first, so the stored numbers are those of Move and not
  // the maximised size.
  EXPECT_EQ(f.WindowState(), platform::vbNormal);
  const std::string want = "[Onmap]\r\nLeft= " + std::to_string(80 * tx) + "\r\nTop= " +
                           std::to_string(60 * ty) + "\r\nWidth= " + std::to_string(300 * tx) +
                           "\r\nHeight= " + std::to_string(200 * ty) + "\r\n";
  EXPECT_EQ(settings.Read("MapHost.INI"), want);
  // Read back with the leading blanks: the same place.
  platform::Form g(u"frmOnmap");
  // The defaults differ from the saved size, so a key that was not read would show.
  WinIni::IniGetForm(g, u"Onmap", 0, 0, 10, 10);
  EXPECT_EQ(g.Left(), f.Left());
  EXPECT_EQ(g.Top(), f.Top());
  EXPECT_EQ(g.Width(), f.Width());
  EXPECT_EQ(g.Height(), f.Height());
  EXPECT_EQ(WinIni::IniGetStr(u"Onmap", u"Width", u""), runtime::FromUtf8(std::to_string(300 * tx)));
  f.Unload();
}

}  // namespace

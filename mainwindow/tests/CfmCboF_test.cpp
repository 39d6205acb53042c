/*
 * Drives the file history of CfmCboF through a combo box and a settings file. The fixture deletes
 * that file before each test, so entries left by an earlier run cannot appear. The second test
 * then needs the same file to carry entries from one object to the next.
 */
#include "mainwindow/CfmCboF.h"

#include <gtest/gtest.h>

#include "Settings_fixture.h"

#include <filesystem>

#include "hostkit/WinIni.h"
#include "platform/Form.h"
#include "runtime/Number.h"
#include "runtime/Profile.h"

namespace {

struct History : ::testing::Test {
  void SetUp() override {
    OwnSettingsFolder();
    hostkit::WinIni::SetIniName(u"CboFTest");
    std::filesystem::remove(runtime::ProfilePath(hostkit::WinIni::IniFileName()));
  }
  platform::Form f{u"f"};
  platform::ComboBox cbo{f, u"cbo"};
};

TEST_F(History, MovesToTheTop) {
  CfmCboF h;
  h.setCombo(&cbo);
  for (int i = 1; i <= 7; ++i) h.CboFileHistset(u"p" + std::u16string(1, char16_t(u'0' + i)));
  // p7 p6 p5 p4 p3 p2 p1: p1 sits at entry 7.
  h.CboFileHistset(u"  p1 ");
  EXPECT_EQ(h.s_GetRK_Str(1), u"p1");
  EXPECT_EQ(h.s_GetRK_Str(2), u"p7");
  EXPECT_EQ(h.s_GetRK_Str(7), u"p2");
  EXPECT_EQ(h.s_GetRK_Str(8), u"");
  EXPECT_EQ(cbo.ListCount(), 7);
  EXPECT_EQ(cbo.Text(), u"p1");
  h.CboFileHistset(u"P1");  // letter case counts
  EXPECT_EQ(h.s_GetRK_Str(2), u"p1");
  // Text holding #FIF# is not taken into the history, so P1 stays on top.
  h.CbohistSet(u"a#FIF#b");
  EXPECT_EQ(h.s_GetRK_Str(1), u"P1");
}

TEST_F(History, FiftyAndLongEntriesSurvive) {
  const std::u16string longEntry(400, u'あ');
  {
    // The scope ends h before back is built, so back can only get its entries from what h stored.
    CfmCboF h;
    for (int i = 0; i < 51; ++i) h.CboFileHistset(u"e" + std::u16string(runtime::CStr(static_cast<long long>(i))));
    h.CboFileHistset(longEntry);
    EXPECT_EQ(h.s_GetRK_Str(50), u"e" + std::u16string(runtime::CStr(static_cast<long long>(2))));
  }
  CfmCboF back;
  EXPECT_EQ(back.s_GetRK_Str(1), longEntry);
  EXPECT_EQ(back.s_GetRK_Str(2), u"e" + std::u16string(runtime::CStr(static_cast<long long>(50))));
}

}  // namespace

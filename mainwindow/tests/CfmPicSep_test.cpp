/*
 * Lays out two splitters and the tree, list and map panes beside them, then drags the splitters
 * with simulated mouse calls. A drag is a fixed sequence: MouseDown starts it, Setpicsep with 1
 * moves the splitter and Setpicsep with 2 ends it. The panes only follow at the next Layout, which
 * the fixture calls by hand because its Resize merely counts.
 */
#include "mainwindow/CfmPicSep.h"

#include <gtest/gtest.h>

#include "Settings_fixture.h"

#include <filesystem>

#include "hostkit/WinIni.h"
#include "platform/Keys.h"
#include "runtime/Profile.h"

namespace {

struct Splitters : ::testing::Test, CfmPicSep::Events {
  void SetUp() override {
    OwnSettingsFolder();
    hostkit::WinIni::SetIniName(u"PicSepTest");
    std::filesystem::remove(runtime::ProfilePath(hostkit::WinIni::IniFileName()));
    form.Move(0, 0, 12000, 9000);
    for (auto* p : {&p0, &p1, &p2}) {
      p->setScaleMode(3);
      p->setBorderStyle(0);
      p->setVisible(true);
    }
    // Built after the settings file is deleted, so that no stored position replaces the default
    // ones.
    sep = std::make_unique<CfmPicSep>(this);
    sep->Init(form, p0, p1, p2);
    sep->setMousePoints(true);
    sep->PosInit(float(form.ScaleHeight()));
    Layout(true);
  }
  void Resize() override { ++resized; }
  void Layout(bool list) {
    sep->setSepHaniTop(600);
    sep->setSepHaniHeight(6000);
    sep->setTreeHyoji(true);
    // A list width of exactly 1 stands for a collapsed list, so with list true just one of these
    // two flags is set: shown for any other width, collapsed for 1.
    sep->setListHyoji(list && sep->Listwidth() != 1.0f);
    sep->setListCollapsed(list && sep->Listwidth() == 1.0f);
    sep->WindowSet2(255, 255);
  }
  int px() const { return sep->Metrics().TwipsPerPixelX; }
  platform::Form form{u"f"};
  platform::PictureBox p0{form, u"picSep", 0}, p1{form, u"picSep", 1}, p2{form, u"picSep", 2};
  // Declared after the form and the pictures, so it is destroyed before the controls it was given
  // in Init.
  std::unique_ptr<CfmPicSep> sep;
  int resized = 0;
};

TEST_F(Splitters, DefaultsAndPanes) {
  const auto& m = sep->Metrics();
  EXPECT_EQ(sep->SepaTree(), 15 * m.FormCellHeight);
  EXPECT_EQ(sep->Sepalst(), 15 * m.FormCellWidth);
  Layout(true);  // the second pass places the list by the tree's new edge
  EXPECT_EQ(sep->ListLeft(), sep->SepaTree() + 6 * px());
  EXPECT_EQ(sep->MapLeft(), sep->ListLeft() + sep->Sepalst() + 6 * px());
  // The map takes what is left of the form's width: the 255 margin handed to WindowSet2 and one
  // pixel come off the right.
  EXPECT_EQ(sep->MapWidth(), int32_t(form.ScaleWidth()) - sep->MapLeft() - 255 - px());
  EXPECT_EQ(sep->MapTop(), 600 + sep->Metrics().TwipsPerPixelY);
}

TEST_F(Splitters, DragNeedsLeftButtonBelowTheTop) {
  sep->MouseDown(0, platform::vbRightButton, 2, 40);
  EXPECT_FALSE(sep->Nowmove());
  // The left button alone is not enough: a press at y 10 starts nothing, while the same press at y
  // 40 does.
  sep->MouseDown(0, platform::vbLeftButton, 2, 10);
  EXPECT_FALSE(sep->Nowmove());
  sep->MouseDown(0, platform::vbLeftButton, 2, 40);
  EXPECT_TRUE(sep->Nowmove());
  sep->Setpicsep(2, 0, 0);
  EXPECT_FALSE(sep->Nowmove());
  EXPECT_EQ(resized, 1);
}

TEST_F(Splitters, ANarrowListCanBeDraggedBack) {
  Layout(true);
  const auto& m = sep->Metrics();
  const float treeRight = p1.Left() + p1.Width();
  sep->MouseDown(0, platform::vbLeftButton, 2, 40);
  // One and a half cells right of the tree's edge leaves a list width of 1, the collapsed value.
  sep->Setpicsep(1, treeRight + 1.5f * m.FormCellWidth, 0);
  sep->Setpicsep(2, 0, 0);
  EXPECT_EQ(sep->Listwidth(), 1.0f);  // hidden, as a list width of 1 asks
  Layout(true);
  EXPECT_TRUE(p0.Visible()) << "the list's splitter stays to drag the list out again";
  EXPECT_EQ(sep->MapLeft(), int32_t(p0.Left() + p0.Width()));
  sep->MouseDown(0, platform::vbLeftButton, 2, 40);
  sep->Setpicsep(1, treeRight + 10.0f * m.FormCellWidth, 0);
  sep->Setpicsep(2, 0, 0);
  EXPECT_EQ(sep->Listwidth(), 10.0f);
  Layout(true);
  EXPECT_GT(sep->MapLeft(), int32_t(treeRight + 9 * m.FormCellWidth));
}

TEST_F(Splitters, PositionsAreKept) {
  Layout(true);
  sep->MouseDown(1, platform::vbLeftButton, 2, 40);
  sep->Setpicsep(1, 3000, 0);
  sep->Setpicsep(2, 0, 0);
  // Read before the reset, since sep is gone afterwards and again must show the same numbers.
  const int32_t tree = sep->SepaTree(), list = sep->Sepalst();
  sep.reset();  // writes SEPPOS
  CfmPicSep again;
  EXPECT_EQ(again.SepaTree(), tree);
  EXPECT_EQ(again.Sepalst(), list);
  EXPECT_EQ(hostkit::WinIni::IniGetInt(u"SEPPOS", u"Sep2", 0), 3000);
}

}  // namespace

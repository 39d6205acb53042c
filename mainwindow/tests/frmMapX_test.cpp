// The atlas in a real X server: the main window started on a small data
// folder with the real control libraries, driven with a person's input
// (typed address, keys, scroll bar, splitter drag, menus), closed, and its
// pictures saved in build/pictures/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AtlasFolder.h"
#include "Pump.h"
#include "Settings_fixture.h"
#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMap.h"
#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/CommonDialog.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/ListView.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"
#include "platform/MsgBox.h"
#include "platform/Snapshot.h"
#include "runtime/File.h"
#include "platform/UserInput.h"
#include "runtime/Profile.h"
#include "runtime/Strings.h"

namespace {

namespace fs = std::filesystem;
namespace In = platform::UserInput;
using runtime::ustring;

using pumpfix::Pump;
using pumpfix::PumpUntil;

fs::path Pictures() {
  const fs::path p = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(p);
  return p;
}

void Save(const platform::Picture& pic, const char* name) {
  ASSERT_FALSE(pic.IsEmpty()) << name;
  platform::SavePng(pic, runtime::FromUtf8((Pictures() / name).string()));
}

// Pixels of the map picture that are not its black ground.
int DrawnPixels(const platform::Picture& p) {
  int n = 0;
  for (int y = 0; y < p.PixelHeight(); y += 2)
    for (int x = 0; x < p.PixelWidth(); x += 2) n += (p.PixelColor(x, y) & 0xFFFFFF) != 0;
  return n;
}

struct Atlas : ::testing::Test {
  void SetUp() override {
    FreshStart();
    root = fs::temp_directory_path() / ("atlas-x-" + std::to_string(::getpid()));
    fs::remove_all(root);
    atlasfix::Write(root / "data");
  }
  void TearDown() override { fs::remove_all(root); }
  ustring Folder() { return runtime::FromUtf8((root / "data").string()) + u"/"; }
  fs::path root;
};

TEST_F(Atlas, StartsDrivesAndCloses) {
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.Visible() && f.state().MapBai > 0; }));
  Pump(500);
  const platform::Picture map = platform::Snapshot(f.picMap0);
  EXPECT_GT(DrawnPixels(map), 50) << "the coast is drawn";
  Save(In::ScreenPicture(f), "mainwindow.png");
  EXPECT_FALSE(f.picPop.Visible());

  // A place typed in the address bar moves the map there.
  In::Click(f.cboFile, 10, 5);
  In::Type(f.cboFile, u"東京");
  In::Key(f.cboFile, platform::vbKeyReturn);
  ASSERT_TRUE(PumpUntil([&] {
    return std::abs(f.state().MapSbnowx - atlasfix::kTokyoX) < 2000 &&
           std::abs(f.state().MapSbnowy - atlasfix::kTokyoY) < 2000;
  })) << f.state().MapSbnowx << "," << f.state().MapSbnowy;

  // A key on the map moves it, and so does its scroll bar.
  int32_t x0 = f.state().MapSbnowx;
  In::Key(f.picMap0, platform::vbKeyRight);
  EXPECT_TRUE(PumpUntil([&] { return f.state().MapSbnowx != x0; })) << "arrow key";
  x0 = f.state().MapSbnowx;
  f.hsbMap0.setValue(f.hsbMap0.Value() - f.hsbMap0.LargeChange());
  EXPECT_TRUE(PumpUntil([&] { return f.state().MapSbnowx != x0; })) << "scroll bar";

  // The left pane's splitter dragged 60 pixels to the right.
  const int32_t tree0 = f.sepX()->SepaTree();
  In::Press(f.picSep1, 2, 40);
  In::Move(f.picSep1, 62, 40, platform::vbLeftButton);
  In::Release(f.picSep1, 62, 40);
  Pump(200);
  const int32_t tree1 = f.sepX()->SepaTree();
  EXPECT_GT(tree1, tree0 + 40 * 15);

  // A menu open over the window.
  In::OpenMenu(f.mnuT(5));
  In::HighlightEntry(f.mnuMap(21));
  Pump(300);
  Save(In::ScreenPicture(f), "mainwindow-menu.png");
  In::CloseMenus();

  // Closing through the file menu's last entry writes the settings.
  f.MenuClick(f.mnuFL(16));
  ASSERT_TRUE(PumpUntil([&] { return f.ShutDown(); }));
  EXPECT_EQ(hostkit::WinIni::IniGetInt(u"SEPPOS", u"Sep2", -1), tree1);
  EXPECT_EQ(hostkit::WinIni::IniGetInt(u"POSITION", u"TreeT", -9), 1);
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"VERSION", u"Main", u""), frmMap::VersionText());
}

// Answers the list and item pages a person fills in: the new list's page
// is confirmed, the new item's gets a name and a kind and is confirmed.
struct PageAnswerer : platform::ControlEvents {
  platform::Form owner{u"frmAnswerer"};
  platform::Timer timer{owner, u"tmrAnswer"};
  int pages = 0;
  PageAnswerer() {
    timer.setEvents(this);
    timer.setInterval(50);
    timer.setEnabled(true);
  }
  ~PageAnswerer() override { timer.setEvents(nullptr); }
  template <class T>
  static T* Element(platform::Form& f, const char16_t* name, int index) {
    for (platform::Control* c : f.Controls())
      if (c->Name() == name && c->Index() == index) return dynamic_cast<T*>(c);
    return nullptr;
  }
  void Timer(platform::Control&) override {
    for (platform::Form* f : platform::Form::Forms()) {
      if (f->Name() != u"frmItem" || !f->Visible()) continue;
      auto* ok = Element<platform::CommandButton>(*f, u"cmdB", 0);
      auto* name = Element<platform::TextBox>(*f, u"txtJ", 0);
      if (!ok || !ok->Visible()) return;
      ++pages;
      if (pages == 2 && name) {
        name->setText(u"Spot");
        // The kind box is the one that offers the point kinds.
        for (int k = 0; k < 4; ++k)
          if (auto* kind = Element<platform::ComboBox>(*f, u"cboK", k))
            for (int i = 0; i < kind->ListCount(); ++i)
              if (kind->List(i) == u"点1") kind->setListIndex(i);
      }
      ok->setValue(true);
      return;
    }
  }
};

// The first place of a new, empty list, added from the map's popup with
// the pointer of the X server: a Shift click opens the popup under the
// resting pointer, which keeps it open, and its last row adds the item.
TEST_F(Atlas, TheFirstPlaceOfANewListIsAddedFromTheMapsPopup) {
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.Visible() && f.state().MapBai > 0; }));
  Pump(300);
  PageAnswerer person;
  fs::create_directories(root / "lists");
  const ustring list = runtime::FromUtf8((root / "lists" / "Mydata0.zml").string());
  platform::QueueCommonDialogAnswer(platform::CommonDialogAnswer::Files(platform::CommonDialogAnswer::SaveDialog, {list}));
  f.MenuClick(f.mnuFL(0));
  ASSERT_TRUE(PumpUntil([&] { return person.pages == 1; })) << "the new list's page";
  Pump(500);
  EXPECT_EQ(f.ivwItem.ListItems().Count(), 0);

  // The pointer rests in the map's middle; a Shift click there.
  const int x = int(f.picMap0.ScaleWidth()) / 2, y0 = int(f.picMap0.ScaleHeight()) / 2;
  const ustring before = f.sbrSts.Panels().Item(2).Text();
  In::PointAt(f.picMap0, x, y0);
  Pump(200);
  // The status bar shows where the pointer is.
  const ustring here = f.sbrSts.Panels().Item(2).Text();
  EXPECT_NE(here, before);
  EXPECT_NE(here.find(u"N3"), ustring::npos) << runtime::ToUtf8(here);
  In::Press(f.picMap0, x, y0, platform::vbLeftButton, platform::vbShiftMask);
  In::Release(f.picMap0, x, y0, platform::vbLeftButton, platform::vbShiftMask);
  Pump(600);  // several timer steps: the popup under the pointer stays
  ASSERT_TRUE(f.picPop.Visible()) << "the popup closed at once";
  Save(In::ScreenPicture(f), "mainwindow-popup-empty-list.png");

  // Its last row, "アイテム 追加", opens the item page at the clicked place.
  const int y = int(f.picPop.ScaleHeight()) - 10;
  In::PointAt(f.picPop, 20, y);
  Pump(200);
  In::Click(f.picPop, 20, y);
  ASSERT_TRUE(PumpUntil([&] { return f.ivwItem.ListItems().Count() == 1; })) << person.pages << " pages";
  EXPECT_EQ(f.ivwItem.ListItems().Item(1).Text(), u"Spot");
  EXPECT_FALSE(f.picPop.Visible());

  // Closed without saving the list.
  platform::QueueMsgBoxAnswer(platform::vbNo);
  f.MenuClick(f.mnuFL(16));
  ASSERT_TRUE(PumpUntil([&] { return f.ShutDown(); }));
  platform::ClearScriptedAnswers();
}

// A press and release of the left button as the window system hands a
// person's over (Qt moves the focus by the press only for such events).
void PersonClickAt(QWidget* w, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const bool down = type == QEvent::MouseButtonPress;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
  }
}

// The list opened from the address box, which keeps the focus and the
// address: the first click on a row of the result list chooses it, and
// the list is not read anew under it.
TEST_F(Atlas, TheFirstClickOnTheResultListChoosesTheRow) {
  const fs::path page = root / "list.htm";
  {
    std::ofstream out(page, std::ios::binary);
    out << "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><TABLE>\r\n";
    for (const char* name : {"Alpha", "Beta", "Gamma"})
      out << "<TR><TD><A HREF=\"\" ALT=\"" << name << "()\" POS=\"35.4012,139.3005\" TYPE=\"\" VL=\"3\">"
          << name << "</a></TD>\r\n";
    out << "</TABLE></BODY></HTML>\r\n";
  }
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(PumpUntil([&] { return f.Visible() && f.state().MapBai > 0; }));
  QWidget* window = f.window()->widget->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  f.cboFile.SetFocus();
  In::Type(f.cboFile, u"file://" + runtime::FromUtf8(page.string()));
  In::Key(f.cboFile, platform::vbKeyReturn);
  ASSERT_TRUE(PumpUntil([&] { return f.ivwItem.ListItems().Count() == 3; }));
  Pump(300);
  ASSERT_TRUE(f.cboFile.window()->widget->hasFocus());
  EXPECT_EQ(f.ivwItem.SelectedItem(), nullptr);

  auto* list = static_cast<QTreeWidget*>(f.ivwItem.window()->widget.data());
  platform::ListItem* beta = &f.ivwItem.ListItems().Item(2);
  PersonClickAt(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center());
  Pump(600);  // several timer steps
  ASSERT_EQ(f.ivwItem.ListItems().Count(), 3);
  EXPECT_EQ(&f.ivwItem.ListItems().Item(2), beta) << "the list was read anew";
  ASSERT_NE(f.ivwItem.SelectedItem(), nullptr);
  EXPECT_EQ(f.ivwItem.SelectedItem()->Text(), u"Beta");

  platform::QueueMsgBoxAnswer(platform::vbNo);
  f.MenuClick(f.mnuFL(16));
  ASSERT_TRUE(PumpUntil([&] { return f.ShutDown(); }));
  platform::ClearScriptedAnswers();
}

TEST_F(Atlas, BrokenMapFileSaysSoAndCloses) {
  atlasfix::Broken(root / "data");
  frmMap f(u"quick");
  f.setSearchFolder(Folder());
  platform::TakeDialogRecords();
  platform::QueueMsgBoxAnswer(platform::vbYes);
  platform::QueueMsgBoxAnswer(platform::vbYes);
  f.Start();
  PumpUntil([&] { return f.ShutDown() || f.state().MapBai > 0; }, 3000);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_FALSE(boxes.empty()) << "a clear error";
  EXPECT_NE(boxes.front().prompt.find(u"Invalid file format"), ustring::npos) << runtime::ToUtf8(boxes.front().prompt);
  if (!f.ShutDown()) f.Unload();
  EXPECT_TRUE(f.ShutDown());
}

// A timer step that fails again while the error box of the first failure
// is open: the file holds the newer report, and no second box comes.
struct Behind : platform::ControlEvents {
  platform::Form owner{u"frmBehind"};
  platform::Timer timer{owner, u"tmrBehind"};
  int step = 0;
  bool asked = true;
  Behind() {
    timer.setEvents(this);
    timer.setInterval(100);
    timer.setEnabled(true);
  }
  ~Behind() override { timer.setEvents(nullptr); }
  void Timer(platform::Control&) override {
    if (++step == 3) {
      asked = mainwin::ErrorMes::ErrorBox(6, u"Timer", u"");
    } else if (step == 5) {
      timer.setEnabled(false);
      platform::UserInput::KeyAtModal(platform::vbKeyReturn);  // Yes: continue
    }
  }
};

TEST(ErrorBox, AReportWhileTheBoxIsOpenRewritesTheFileAndAsksNothing) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && (std::string(qpa) == "offscreen" || std::string(qpa) == "minimal"))
    GTEST_SKIP() << "a box stays open only on a screen";
  FreshStart();
  platform::ClearScriptedAnswers();  // the person answers this box
  platform::TakeDialogRecords();
  Behind behind;
  EXPECT_FALSE(mainwin::ErrorMes::ErrorBox(5, u"Form_load", u""));
  EXPECT_EQ(behind.step, 5);
  EXPECT_FALSE(behind.asked);
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u) << "no second box";
  EXPECT_NE(boxes[0].prompt.find(u"Section: Form_load"), ustring::npos);
  const ustring file = runtime::ReadAllText(runtime::FromUtf8(mainwin::ErrorMes::ErrorFilePath().string()));
  EXPECT_NE(file.find(u"Section: Timer"), ustring::npos) << "the newer report";
}

}  // namespace

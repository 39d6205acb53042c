// The print settings: the section PRINT read and written around one print
// request, and the modal print dialog answered by a person (a timer here).
#include "composite/Cprintset.h"

#include <gtest/gtest.h>

#include <functional>

#include "hostkit/WinIni.h"
#include "hostkit/tests/SettingsFolder.h"
#include "platform/Form.h"
#include "platform/Timer.h"

using namespace composite;

namespace {

// Runs what a person does in the dialog once it is open.
class Person : public platform::ControlEvents {
 public:
  // The timer is started here, before the caller enters the modal Show, because the test's own
  // code cannot run again until the dialog closes. Build a Person before calling Show.
  Person(Cprintset& ps, std::function<void(frmPrint&)> act) : ps_(ps), act_(std::move(act)) {
    timer_.setEvents(this);
    timer_.setInterval(5);
  }
  ~Person() override { timer_.setEnabled(false); }
  // Ticks that find no dialog, or one not yet visible, are skipped and the timer keeps polling.
  // The first tick that finds it open stops the timer before acting, so act_ runs once even if it
  // lets further events through.
  void Timer(platform::Control&) override {
    frmPrint* f = ps_.Dialog();
    if (!f || !f->Visible()) return;
    timer_.setEnabled(false);
    act_(*f);
  }

 private:
  Cprintset& ps_;
  std::function<void(frmPrint&)> act_;
  // Must stay above timer_, which is constructed on this form; members are initialised in
  // declaration order.
  platform::Form host_{u"frmHost"};
  platform::Timer timer_{host_, u"tmrPerson"};
};

class PrintSettings : public ::testing::Test {
 protected:
  void SetUp() override { hostkit::WinIni::SetIniName(u"MapHost"); }
  SettingsFolder settings;
};

TEST_F(PrintSettings, WithoutASettingsFileTheDialogOpensWithTheDefaults) {
  {
    Cprintset ps;
    frmPrint::Margins shown{};
    int mark = -1;
    Person p(ps, [&](frmPrint& f) {
      shown = {frmPrint::MarginOf(f.txt1(0).Text()), frmPrint::MarginOf(f.txt1(1).Text())};
      mark = f.chkA(0).Value();
      EXPECT_EQ(f.FontName(), u"IPAゴシック");
      f.txt1(0).setText(u"12.5");
      f.txt1(1).setText(u"13.5");
      f.OKButton.Press();
    });
    ps.Show(u"IPAゴシック", 9, 128);
    EXPECT_EQ(shown, (frmPrint::Margins{10, 10}));
    EXPECT_EQ(mark, 1);
    EXPECT_TRUE(ps.ok());
    // Halves round to the even number: 12.5 gives 12 and 13.5 gives 14, where rounding halves up
    // would give 13 and 14.
    EXPECT_EQ(ps.UpMagin(), 12);
    EXPECT_EQ(ps.LeftMagin(), 14);
    EXPECT_EQ(ps.BmpMark(), 1);
    EXPECT_EQ(ps.Dialog(), nullptr);
  }
  // Read after the inner block has ended the life of ps, so whatever its destruction writes is in
  // the file.
  EXPECT_EQ(settings.Read("MapHost.INI"),
            "[PRINT]\r\nU= 12\r\nL= 14\r\nD= 10\r\nR= 10\r\nBmpMark= 1\r\n");
}

TEST_F(PrintSettings, ACancelKeepsTheStoredValuesAndBottomAndRightAreNeverEdited) {
  settings.Write("MapHost.INI", "[PRINT]\r\nU=20\r\nL=5\r\nD=25\r\nR=-3\r\nBmpMark=0\r\n");
  {
    Cprintset ps;
    Person p(ps, [](frmPrint& f) {
      f.txt1(0).setText(u"99");
      f.chkA(0).setValue(1);
      f.CancelButton.Press();
    });
    ps.Show(u"IPAゴシック", 9, 128);
    EXPECT_FALSE(ps.ok());
    EXPECT_EQ(ps.UpMagin(), 20);
    EXPECT_EQ(ps.BmpMark(), 0);
  }
  // The typed 99 and the ticked mark are dropped, yet the section is still rewritten: U=20 comes
  // back as "U= 20". A number that is not negative gets a leading space where the minus sign of -3
  // stands.
  EXPECT_EQ(settings.Read("MapHost.INI"),
            "[PRINT]\r\nU= 20\r\nL= 5\r\nD= 25\r\nR=-3\r\nBmpMark= 0\r\n");
}

TEST_F(PrintSettings, TheCloseBoxPrintsNothingAndAStrayValueReadsAsItsDefault) {
  // 70000 is above 32767, the largest signed 16-bit value, so U falls back to 10 while the valid
  // L=8 beside it is kept.
  settings.Write("MapHost.INI", "[PRINT]\r\nU=70000\r\nL=8\r\n");
  Cprintset ps;
  EXPECT_EQ(ps.UpMagin(), 10);  // beyond 16 bits
  EXPECT_EQ(ps.LeftMagin(), 8);
  Person p(ps, [](frmPrint& f) { f.Unload(); });
  ps.Show(u"IPAゴシック", 9, 128);
  EXPECT_FALSE(ps.ok());
}

}  // namespace

// The bridge's form against a stand-in main program over the real DDE
// layer: the text offered, the echo that ends it, the start of the main
// program beside it when no link can be made, the retry box after the wait
// (ticks driven by hand: the tick count is the bridge's only clock), and
// its two files.
#include "bridge/frmZarif.h"

#include <gtest/gtest.h>

#include <memory>

#include "Bridge_fixture.h"
#include "platform/Dde.h"
#include "runtime/File.h"

namespace {

using runtime::ustring;

// The main program's side, as its window's poll does it: it serves the
// echo item and follows the bridge's text.
struct StandInMain {
  platform::DdeServer server{u"Zarvo-Oru", u"zarvo"};
  platform::DdeLink bridgeText;
  StandInMain() { server.SetItem(u"lblDDE_IFret", u""); }
  bool Follow() { return bridgeText.IsOpen() || bridgeText.Open(u"zarif", u"zarvo", u"lblshs"); }
  void Echo(runtime::ustring_view text) { server.SetItem(u"lblDDE_IFret", text); }
};

struct Start {
  std::string program;
  std::vector<std::string> args;
};

struct Bridge : BridgeWorld {
  std::vector<Start> starts;
  int ended = 0;

  std::unique_ptr<frmZarif> Make(runtime::ustring_view commandLine, int32_t interval = 500,
                                 int32_t wait = 30000) {
    frmZarif::Options o;
    o.folder = Folder();
    o.interval = interval;
    o.wait = wait;
    o.runTimer = false;
    o.start = [this](const std::string& p, const std::vector<std::string>& a) {
      starts.push_back({p, a});
      return true;
    };
    o.ended = [this] { ++ended; };
    return std::make_unique<frmZarif>(commandLine, o);
  }
  static void Ticks(frmZarif& f, int n) {
    for (int i = 0; i < n && !f.Ended(); ++i) f.Timer1_Timer();
  }
};

TEST_F(Bridge, OffersItsTextAndEndsOnTheEcho) {
  StandInMain main;
  auto f = Make(u"  東京駅 ");
  ASSERT_TRUE(f->Start());
  EXPECT_EQ(f->Caption(), u"zarvoif");
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(f->lblShs.Caption(), u"  東京駅 ");
  ASSERT_TRUE(main.Follow());
  EXPECT_EQ(main.bridgeText.Text(), u"  東京駅 ");

  f->Timer1_Timer();  // links to the echo
  EXPECT_TRUE(f->Linked());
  EXPECT_TRUE(starts.empty());
  main.Echo(u"大阪");  // another text does not end it
  ASSERT_TRUE(Pump([&] { return f->lblZar.Caption() == u"大阪"; }));
  f->Timer1_Timer();
  EXPECT_FALSE(f->Ended());
  main.Echo(u"東京駅");  // blanks at either end do not count
  ASSERT_TRUE(Pump([&] { return f->lblZar.Caption() == u"東京駅"; }));
  f->Timer1_Timer();
  EXPECT_TRUE(f->Ended());
  EXPECT_EQ(ended, 1);
  f->Timer1_Timer();
  EXPECT_EQ(ended, 1);
  // An ended bridge serves no more.
  platform::DdeLink again;
  EXPECT_FALSE(again.Open(u"zarif", u"zarvo", u"lblshs"));
}

TEST_F(Bridge, StartsTheMainProgramBesideItOnceAndAsksAfterTheWait) {
  const auto program = Put("ZarvoA", "#!/bin/sh\n", true);
  auto f = Make(u"zar://富士山+sea=");
  ASSERT_TRUE(f->Start());
  f->Timer1_Timer();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, std::filesystem::canonical(program).string());
  EXPECT_EQ(starts[0].args, std::vector<std::string>{"/quick"});
  EXPECT_TRUE(f->Started());

  // 30 seconds of 500 ms ticks: no second start, and the box at tick 60.
  Bridge::Ticks(*f, 58);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  platform::QueueMsgBoxAnswer(platform::vbOK);
  platform::QueueCommonDialogAnswer(platform::CommonDialogAnswer::Cancelled(platform::CommonDialogAnswer::OpenDialog));
  f->Timer1_Timer();
  auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"Zarvo-Oruと接続できませんでした。\r\nリトライしますか？");
  EXPECT_EQ(boxes[0].title, u"ZarIf Connect Error");
  EXPECT_EQ(boxes[0].buttons & 7, platform::vbOKCancel);
  // OK asked for the program (the dialog, cancelled here) and began anew.
  auto dialogs = platform::TakeCommonDialogRecords();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, u"Zarvo-Oruの設定");
  EXPECT_EQ(f->TickCount(), 0);
  EXPECT_FALSE(f->Started());
  EXPECT_EQ(f->ProgPath(), Folder() + u"ZarvoA");

  f->Timer1_Timer();  // a fresh start
  EXPECT_EQ(starts.size(), 2u);
  Bridge::Ticks(*f, 58);
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  f->Timer1_Timer();
  EXPECT_TRUE(f->Ended());
  EXPECT_EQ(ended, 1);
}

TEST_F(Bridge, AShortWaitAsksSooner) {
  auto f = Make(u"x", 50, 200);  // four ticks
  ASSERT_TRUE(f->Start());
  Bridge::Ticks(*f, 3);
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  platform::QueueMsgBoxAnswer(platform::vbCancel);
  f->Timer1_Timer();
  EXPECT_EQ(platform::TakeDialogRecords().size(), 1u);
  EXPECT_TRUE(f->Ended());
}

TEST_F(Bridge, AnEmptyTextEndsAfterTheFirstTick) {
  Put("ZarvoA", "#!/bin/sh\n", true);
  auto f = Make(u"");
  ASSERT_TRUE(f->Start());
  EXPECT_EQ(f->Text(), u"");
  f->Timer1_Timer();
  EXPECT_EQ(starts.size(), 1u);  // no link could be made
  EXPECT_TRUE(f->Ended());
}

TEST_F(Bridge, WithoutArgumentsTheTextIsStartTxtsFirstLine) {
  runtime::WriteAllText(Folder() + u"start.txt", u"横浜\r\n二行目\r\n");
  auto f = Make(u"");
  ASSERT_TRUE(f->Start());
  EXPECT_EQ(f->Text(), u"横浜");
  EXPECT_EQ(f->lblShs.Caption(), u"横浜");
  EXPECT_EQ(f->ReadStartText(), u"横浜");
}

TEST_F(Bridge, ASecondBridgeEndsAtOnce) {
  auto first = Make(u"one");
  ASSERT_TRUE(first->Start());
  auto second = Make(u"two");
  EXPECT_FALSE(second->Start());
  platform::DdeLink text;
  ASSERT_TRUE(text.Open(u"ZARIF", u"ZARVO", u"LBLSHS"));
  EXPECT_EQ(text.Text(), u"one");
}

TEST_F(Bridge, AProgramStoredOrChosenElsewhereIsTaken) {
  const auto elsewhere = root / "other";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "atlas") << "#!/bin/sh\n";
  std::filesystem::permissions(elsewhere / "atlas", std::filesystem::perms::owner_all);
  const ustring other = runtime::FromUtf8((elsewhere / "atlas").string());

  // zarif.ini naming a program elsewhere: started without asking.
  runtime::WriteAllText(Folder() + u"zarif.ini", other + u"\r\n");
  auto f = Make(u"x");
  ASSERT_TRUE(f->Start());
  f->Timer1_Timer();
  EXPECT_TRUE(platform::TakeCommonDialogRecords().empty());
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, (elsewhere / "atlas").string());
  EXPECT_EQ(starts[0].args, std::vector<std::string>{"/quick"});

  // Chosen on a retry: written as the one line, and read back by a new bridge.
  std::filesystem::remove(folder / "zarif.ini");
  f.reset();
  starts.clear();
  const auto beside = Put("ZarvoA", "#!/bin/sh\n", true);
  auto g = Make(u"y", 500, 1000);
  ASSERT_TRUE(g->Start());
  g->Timer1_Timer();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, beside.string());  // the default beside it
  platform::QueueMsgBoxAnswer(platform::vbOK);
  platform::QueueCommonDialogAnswer(platform::CommonDialogAnswer::Files(platform::CommonDialogAnswer::OpenDialog, {other}));
  Bridge::Ticks(*g, 1);
  EXPECT_EQ(platform::TakeCommonDialogRecords().size(), 1u);
  EXPECT_EQ(platform::TakeDialogRecords().size(), 1u);  // the retry box alone
  EXPECT_EQ(g->ProgPath(), other);
  EXPECT_EQ(runtime::ReadAllText(Folder() + u"zarif.ini"), other + u"\r\n");
  g->Timer1_Timer();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].program, (elsewhere / "atlas").string());
}

TEST_F(Bridge, AProgramThatCannotRunIsRefusedWithTheReason) {
  std::filesystem::create_directories(root / "dir");
  std::ofstream(root / "plain") << "#!/bin/sh\n";  // not allowed to run
  std::ofstream(root / "empty");
  std::filesystem::permissions(root / "empty", std::filesystem::perms::owner_all);
  const auto text = [&](const char* name) { return runtime::FromUtf8((root / name).string()); };
  struct Case {
    ustring path;
    const char16_t* why;
  };
  const Case cases[] = {
      {text("missing"), u"ファイルがありません"},
      {text("dir"), u"通常のファイルではありません"},
      {text("empty"), u"空のファイルです"},
      {text("plain"), u"実行を許可されていません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.path));
    starts.clear();
    // Stored: the box says why, then the person is asked; the choice is
    // refused the same way and nothing is written or started.
    runtime::WriteAllText(Folder() + u"zarif.ini", c.path + u"\r\n");
    auto f = Make(u"x");
    ASSERT_TRUE(f->Start());
    platform::QueueCommonDialogAnswer(platform::CommonDialogAnswer::Files(platform::CommonDialogAnswer::OpenDialog, {c.path}));
    f->Timer1_Timer();
    EXPECT_EQ(platform::TakeCommonDialogRecords().size(), 1u);
    const auto boxes = platform::TakeDialogRecords();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) {
      EXPECT_EQ(b.prompt, c.path + u"\r\nを起動できません: " + c.why);
      EXPECT_EQ(b.title, u"Zarvo-Oruの設定");
    }
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(f->Started());  // the start failed, once per wait
    EXPECT_EQ(runtime::ReadAllText(Folder() + u"zarif.ini"), c.path + u"\r\n");
  }
}

TEST_F(Bridge, AMainProgramThatClosedIsStartedAgain) {
  Put("ZarvoA", "#!/bin/sh\n", true);
  auto main = std::make_unique<StandInMain>();
  auto f = Make(u"x");
  ASSERT_TRUE(f->Start());
  f->Timer1_Timer();
  EXPECT_TRUE(f->Linked());
  main.reset();
  ASSERT_TRUE(Pump([&] { return !f->Linked(); }));
  f->Timer1_Timer();
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_EQ(f->lblZarLink.LinkMode(), 0);
}

TEST_F(Bridge, ATickDuringABoxOrDialogDoesNothing) {
  Put("ZarvoA", "#!/bin/sh\n", true);
  frmZarif::Options o;
  o.folder = Folder();
  o.runTimer = false;
  frmZarif* self = nullptr;
  int nested = 0;
  // The start runs inside a tick, as the modal box and dialog do.
  o.start = [&](const std::string&, const std::vector<std::string>&) {
    const int16_t before = self->TickCount();
    self->Timer1_Timer();
    nested += self->TickCount() != before;
    return true;
  };
  o.ended = [] {};
  frmZarif f(u"x", o);
  self = &f;
  ASSERT_TRUE(f.Start());
  f.Timer1_Timer();
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(f.TickCount(), 1);
}

TEST_F(Bridge, TheCommandLineIsTheArgumentsJoinedByBlanks) {
  char a0[] = "zarif", a1[] = "富士山", a2[] = "+sea=";
  char* argv[] = {a0, a1, a2};
  EXPECT_EQ(frmZarif::CommandLine(3, argv), u"富士山 +sea=");
  EXPECT_EQ(frmZarif::CommandLine(1, argv), u"");
}

}  // namespace

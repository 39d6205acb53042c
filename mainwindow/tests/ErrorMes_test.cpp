/*
 * Runs the error box without a person: each answer is queued before the call that shows the box,
 * and the boxes are read back afterwards from the dialog records. Reset comes first because the
 * exit request is shared state that outlives a single call.
 */
#include "mainwindow/ErrorMes.h"

#include <gtest/gtest.h>

#include "Settings_fixture.h"

#include "platform/MsgBox.h"
#include "runtime/File.h"
#include "runtime/Cp932.h"

namespace {

namespace E = mainwin::ErrorMes;

std::string FileBytes() { return runtime::ReadAllBytes(runtime::FromUtf8(E::ErrorFilePath().string())); }

TEST(ErrorMes, ReportTextAndFile) {
  OwnSettingsFolder();
  E::Reset();
  platform::QueueMsgBoxAnswer(platform::vbYes);
  EXPECT_FALSE(E::ErrorBox(6, u"Windowset", u"c: "));
  platform::QueueMsgBoxAnswer(platform::vbYes);
  // With an empty comment the report falls back on the message for error 53.
  EXPECT_FALSE(E::ErrorBox(53, u"", u""));
  // Only the last report is kept; the text is code page 932 with CR LF.
  const std::u16string want = u"Error Infomation Zarvo-Oru\r\nSection: \r\nNo.\u3000  : 53\r\nComment: File not found\r\n\r\n";
  EXPECT_EQ(FileBytes(), runtime::ToCp932(want));
  const auto boxes = platform::TakeDialogRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, u"Zarvo-Oru");
  EXPECT_EQ(boxes[1].buttons, platform::vbYesNo);
  EXPECT_NE(boxes[1].prompt.find(u"Continue[Yes] Exit[No]"), std::u16string::npos);
}

TEST(ErrorMes, ExitAsksForTheShutDownOnce) {
  OwnSettingsFolder();
  E::Reset();
  int asked = 0;
  E::SetExitHandler([&] { ++asked; });
  platform::QueueMsgBoxAnswer(platform::vbNo);
  E::ErrorReport(5, u"Form_load");
  platform::QueueMsgBoxAnswer(platform::vbNo);
  E::ErrorReport(5, u"Form_load");
  EXPECT_TRUE(E::ExitRequested());
  // The second No finds the exit already requested, so the handler is not called again.
  EXPECT_EQ(asked, 1);
  E::Reset();
  // Takes the two boxes off the record so that a later test does not count them.
  platform::TakeDialogRecords();
}

}  // namespace

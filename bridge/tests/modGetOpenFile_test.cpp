// The bridge's open dialog (the hosts' shared one, with the bridge's title,
// filter and folder), driven offscreen with scripted answers: what it
// shows, what a choice and a cancel leave, the folder it remembers.
#include "hostkit/modGetOpenFile.h"

#include <gtest/gtest.h>

#include "Bridge_fixture.h"
#include "geo/WinPath.h"

namespace {

using platform::CommonDialogAnswer;
using runtime::ustring;

using Dialog = BridgeWorld;

// The folder a dialog opened in, as a folder text with its separator.
ustring Opened(const platform::CommonDialogRecord& r) { return r.folder + u"/"; }

TEST_F(Dialog, OneCallChoosesCancelsAndRemembersTheFolder) {
  // Cancelled: false, and the name stays.
  ustring name = u"start";
  int16_t index = 1;
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  EXPECT_FALSE(hostkit::modGetOpenFile::ShowOpenDialog(name, u"Zarvo-Oruの設定", u"zarvoa.exe|*.exe", index,
                                                       u"", nullptr));
  EXPECT_EQ(name, u"start");
  auto shown = platform::TakeCommonDialogRecords();
  ASSERT_EQ(shown.size(), 1u);
  // The first call opens in the bridge's own folder; one filter entry.
  EXPECT_EQ(Opened(shown[0]), geo::WinPath::GetAppPath());
  ASSERT_EQ(shown[0].filters.size(), 1u);
  EXPECT_EQ(shown[0].filters[0].first, u"zarvoa.exe");
  EXPECT_EQ(shown[0].filters[0].second, u"*.exe");
  EXPECT_EQ(shown[0].flags, 268);
  EXPECT_EQ(shown[0].title, u"Zarvo-Oruの設定");

  // Chosen: true with the path; the next call opens in its folder.
  const ustring chosen = Folder() + u"ZarvoA";
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Files(CommonDialogAnswer::OpenDialog, {chosen}));
  EXPECT_TRUE(hostkit::modGetOpenFile::ShowOpenDialog(name, u"t", u"ZarvoA|ZarvoA", index, u"", nullptr));
  EXPECT_EQ(name, chosen);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(hostkit::modGetOpenFile::RememberedFolder(), Folder());
  name.clear();  // a named file would open in its own folder
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  hostkit::modGetOpenFile::ShowOpenDialog(name, u"t", u"ZarvoA|ZarvoA", index, u"", nullptr);
  platform::QueueCommonDialogAnswer(CommonDialogAnswer::Cancelled(CommonDialogAnswer::OpenDialog));
  hostkit::modGetOpenFile::ShowOpenDialog(name, u"t", u"ZarvoA|ZarvoA", index, u"/tmp/", nullptr);
  shown = platform::TakeCommonDialogRecords();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(Opened(shown[1]), Folder());
  EXPECT_EQ(Opened(shown[2]), u"/tmp/");  // a given start folder wins
}

}  // namespace

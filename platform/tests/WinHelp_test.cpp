// Help by context number: the address the opener receives, a missing help
// file, the commands that show nothing.
#include "platform/WinHelp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Application.h"
#include "platform/MsgBox.h"

namespace {

namespace fs = std::filesystem;

TEST(WinHelp, AddressesCarryTheTopicAsFragment) {
  struct Case {
    const char16_t* file;
    uint32_t topic;
    const char* address;
  };
  // Backslashes count as separators and .. is resolved, so the last path becomes /opt/h.html. In
  // the third, # and ? are escaped, since bare they would start a fragment or a query. Topic 0
  // adds no fragment.
  const Case cases[] = {
      {u"/opt/zarvo/ZarvoA.html", 71, "file:///opt/zarvo/ZarvoA.html#ctx71"},
      {u"/opt/zarvo/ZarvoA.html", 0, "file:///opt/zarvo/ZarvoA.html"},
      {u"/a b/#x?.html", 5, "file:///a%20b/%23x%3F.html#ctx5"},
      {u"/地図/h.html", 1, "file:///%E5%9C%B0%E5%9B%B3/h.html#ctx1"},
      {u"\\opt\\zarvo\\..\\h.html", 2, "file:///opt/h.html#ctx2"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::HelpAddress(c.file, c.topic), c.address);
}

TEST(WinHelp, AMissingFileIsSaidAndNothingOpens) {
  platform::EnsureApplication();
  // Discards records left from before, so the two counted below are this test's own.
  platform::TakeDialogRecords();
  // The process id keeps runs side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("winhelp-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_FALSE(platform::WinHelp(nullptr, (dir / "none.html").u16string(), platform::HELP_CONTEXT, 3));
  EXPECT_FALSE(platform::WinHelp(nullptr, dir.u16string(), platform::HELP_FINDER, 0));  // a folder
  const auto boxes = platform::TakeDialogRecords();
  // One box for the missing file and one for the folder, which does not pass as a help file.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].prompt.find(u"none.html"), std::u16string::npos);
  EXPECT_EQ(boxes[0].buttons, platform::vbOKOnly);
  // Letting go of the file, and commands it does not know, show nothing.
  EXPECT_TRUE(platform::WinHelp(nullptr, u"", platform::HELP_QUIT, 0));
  std::ofstream(dir / "h.html") << "x";
  // The file exists this time, so the failure comes from command 99, and without a box.
  EXPECT_FALSE(platform::WinHelp(nullptr, (dir / "h.html").u16string(), 99, 0));
  EXPECT_TRUE(platform::TakeDialogRecords().empty());
  fs::remove_all(dir);
}

}  // namespace

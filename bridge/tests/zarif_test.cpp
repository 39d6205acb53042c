// The bridge program itself, run from a folder of the test's own with a
// stand-in main program beside it: it starts that program when no main
// program answers, a second bridge ends at once, and the echo of the main
// program (played by this test) ends the bridge.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "Bridge_fixture.h"
#include "platform/Dde.h"

namespace {

namespace fs = std::filesystem;

struct Program : BridgeWorld {
  std::vector<pid_t> children;

  void SetUp() override {
    BridgeWorld::SetUp();
    const fs::path bin = fs::path(ZARVO_BINARY_DIR) / "bin";
    fs::copy_file(bin / "zarif", folder / "zarif");
    setenv("LD_LIBRARY_PATH", bin.c_str(), 1);
    // The stand-in notes how it was started.
    Put("ZarvoA", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/started.txt\"\n", true);
  }
  void TearDown() override {
    for (pid_t p : children) {
      kill(p, SIGTERM);
      waitpid(p, nullptr, 0);
    }
    BridgeWorld::TearDown();
  }

  pid_t Run(const std::string& text) {
    const std::string program = (folder / "zarif").string();
    const pid_t pid = fork();
    if (pid == 0) {
      execl(program.c_str(), program.c_str(), text.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    children.push_back(pid);
    return pid;
  }

  // The exit code once the child has ended within seconds, else -1.
  int Ended(pid_t pid, double seconds) {
    int status = 0;
    for (int i = 0; i < int(seconds * 200); ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(children, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      platform::DoEvents();
      usleep(5000);
    }
    return -1;
  }

  static bool Wait(const std::function<bool()>& pred, double seconds) {
    for (int i = 0; i < int(seconds * 200); ++i) {
      if (pred()) return true;
      platform::DoEvents();
      usleep(5000);
    }
    return pred();
  }
};

TEST_F(Program, StartsTheMainProgramAndEndsOnItsEcho) {
  const pid_t bridge = Run("横浜駅");
  const fs::path started = folder / "started.txt";
  ASSERT_TRUE(Wait([&] { return fs::exists(started) && fs::file_size(started) > 0; }, 10));
  std::stringstream args;
  args << std::ifstream(started).rdbuf();
  EXPECT_EQ(args.str(), "/quick|");

  // A second bridge finds the first and ends at once.
  EXPECT_EQ(Ended(Run("二つ目"), 10), 0);

  // This test plays the main program: it takes the text and echoes it.
  platform::DdeServer main(u"Zarvo-Oru", u"zarvo");
  main.SetItem(u"lblDDE_IFret", u"");
  platform::DdeLink text;
  ASSERT_TRUE(Wait([&] { return text.Open(u"zarif", u"zarvo", u"lblshs"); }, 5));
  EXPECT_EQ(text.Text(), u"横浜駅");
  EXPECT_EQ(Ended(bridge, 1), -1);  // still waiting
  main.SetItem(u"lblDDE_IFret", text.Text());
  EXPECT_EQ(Ended(bridge, 10), 0);
}

}  // namespace

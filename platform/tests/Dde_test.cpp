// DDE label links: the private socket folder, the names that may travel,
// a link following a server's item, a label's caption following its link,
// and links no server answers.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Application.h"
#include "platform/Dde.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty runtime folder of its own, named by XDG_RUNTIME_DIR, so that a test's
// servers, links and bare clients meet at the same sockets. Server and clients share one process,
// so tests that wait for traffic keep calling Poll or running the Qt event loop until it arrives
// or a bound is reached.
class DdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    runtime_ = fs::temp_directory_path() / ("zarvo-dde-test-" + std::to_string(getpid()));
    fs::remove_all(runtime_);
    fs::create_directories(runtime_);
    // Without this the umask would decide the mode, and others might be let into the folder.
    fs::permissions(runtime_, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(runtime_); }
  fs::path runtime_;
};

// A bare client socket connected to a server, as any program could make one.
int Connect(const std::string& path) {
  // The caller owns the descriptor and has to close it.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The structure starts zeroed and the copy stops one byte short, so the path stays terminated.
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  // A Unix stream connection succeeds once the server listens, even before it accepts, so no Poll
  // is needed in between.
  EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// Whether the server has closed the connection (what it sent is left alone).
bool ClosedByServer(int fd) {
  char c;
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  // A peek of 0 bytes means end of stream. If unread data is still queued the peek returns 1, and
  // only POLLHUP tells that the other end is gone.
  return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0 || (p.revents & POLLHUP);
}

// Runs the event loop for ms milliseconds.
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// User plus system time of the whole process: waiting idle adds next to nothing, while a busy
// retry shows.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Returns 0 when f ends normally; an exception of another type passes through and fails the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

TEST_F(DdeTest, TheSocketFolderIsTheUsersAlone) {
  const std::string folder = platform::Dde::SocketFolder();
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder others may enter is refused, and so is a link in its place.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(ErrorOf([] { platform::Dde::SocketFolder(); }), runtime::ErrPermissionDenied);
  fs::remove_all(folder);
  fs::create_directories(runtime_ / "elsewhere");
  fs::create_directory_symlink(runtime_ / "elsewhere", folder);
  EXPECT_EQ(ErrorOf([] { platform::Dde::SocketFolder(); }), runtime::ErrPermissionDenied);
}

TEST_F(DdeTest, NamesNeverClimbOutOfTheFolder) {
  // Names are folded to lower case and joined with a plus sign, so spellings that differ only in
  // case lead to the same socket.
  EXPECT_EQ(platform::Dde::SocketPath(u"Zarvo-Oru", u"ZARVO"),
            platform::Dde::SocketFolder() + "/zarvo-oru+zarvo");
  for (const char16_t* bad : {u"../x", u"a/b", u"", u"a b", u"..", u"x\\y"})
    EXPECT_EQ(ErrorOf([&] { platform::Dde::SocketPath(bad, u"zarvo"); }), runtime::ErrInvalidCall)
        << runtime::ustring(bad).size();
  EXPECT_EQ(platform::Dde::ItemName(u"lblDDE_IK"), "lbldde_ik");
  EXPECT_EQ(ErrorOf([] { platform::Dde::ItemName(u"../lbl"); }), runtime::ErrInvalidCall);
}

TEST_F(DdeTest, ALinkFollowsTheServersItem) {
  platform::DdeServer server(u"Zarvo-Oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"N35.40'00,E139.45'00");
  platform::DdeLink link;
  // The item's text is already there when Open returns, so the next check needs no polling.
  ASSERT_TRUE(link.Open(u"zarvo-oru", u"ZARVO", u"lbldde_ik"));
  EXPECT_EQ(link.Text(), u"N35.40'00,E139.45'00");
  // Messages end at a newline, so a newline and a backslash inside the text must survive the trip,
  // as must characters beyond ASCII.
  server.SetItem(u"lblDDE_IK", u"two\nlines \\ and 日本");
  for (int i = 0; i < 100 && link.Text() != u"two\nlines \\ and 日本"; ++i) {
    server.Poll();
    link.Poll();
    platform::DoEvents();
  }
  EXPECT_EQ(link.Text(), u"two\nlines \\ and 日本");
  platform::DdeLink missing;
  EXPECT_FALSE(missing.Open(u"zarvo-oru", u"zarvo", u"lblnothing"));
  EXPECT_FALSE(missing.Open(u"nobody", u"zarvo", u"lbldde_ik"));
  EXPECT_FALSE(missing.IsOpen());
  // The same names in another case mean the same socket, and a second server is refused while the
  // first holds it.
  EXPECT_EQ(ErrorOf([] { platform::DdeServer again(u"zarvo-oru", u"zarvo"); }),
            runtime::ErrPermissionDenied);
}

TEST_F(DdeTest, ALabelsCaptionFollowsItsLink) {
  platform::Form form(u"frmSky");
  platform::Label label(form, u"lblIK");
  platform::DdeLabel link(label);
  EXPECT_EQ(ErrorOf([&] { link.setLinkMode(1); }), 282);  // nothing to link to yet
  link.setLinkTopic(u"zarvo-oru|zarvo");
  link.setLinkItem(u"lblDDE_IK");
  EXPECT_EQ(ErrorOf([&] { link.setLinkMode(1); }), 282);  // no server
  // A failed attempt leaves the mode at 0, so the link can be tried again once a server is up.
  EXPECT_EQ(link.LinkMode(), 0);
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"first");
  link.setLinkMode(1);
  EXPECT_EQ(link.LinkMode(), 1);
  EXPECT_EQ(label.Caption(), u"first");
  server.SetItem(u"lblDDE_IK", u"second");
  // Neither side is polled by hand here: the event loop alone has to carry the change to the
  // caption.
  for (int i = 0; i < 100 && label.Caption() != u"second"; ++i) platform::DoEvents();
  EXPECT_EQ(label.Caption(), u"second");
  link.setLinkMode(0);
  EXPECT_EQ(link.LinkMode(), 0);
}

TEST_F(DdeTest, AClientThatReadsSlowlyGetsWholeLinesAndTheLatestText) {
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"start");
  const int fd = Connect(platform::Dde::SocketPath(u"zarvo-oru", u"zarvo"));
  const std::string advise = "ADVISE lbldde_ik\n";
  ASSERT_EQ(send(fd, advise.data(), advise.size(), 0), ssize_t(advise.size()));
  for (int i = 0; i < 100; ++i) server.Poll();
  // Far more than the socket holds, while the client reads nothing.
  std::set<std::string> sent = {"start"};
  for (int i = 0; i < 300; ++i) {
    // Number and letter mark each text: 27 gives "27" followed by 8000 times "b", since 27 % 26 is
    // 1. A line spliced from two texts is therefore not in the set.
    const std::string text = std::to_string(i) + std::string(8000, char('a' + i % 26));
    sent.insert(text);
    server.SetItem(u"lblDDE_IK", runtime::FromUtf8(text));
  }
  server.SetItem(u"lblDDE_IK", u"latest");
  sent.insert("latest");
  std::string got, last;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Texts in between may be skipped; only the last one has to arrive, within 20 seconds.
  while (last != "DATA latest" && std::chrono::steady_clock::now() < until) {
    platform::DoEvents();
    char chunk[65536];
    // MSG_DONTWAIT gives -1 when nothing has come yet, so the loop gets back to DoEvents, where
    // the server can write more.
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) break;
    if (n > 0) got.append(chunk, std::size_t(n));
    // A chunk may end in the middle of a line; the rest stays in got until the next chunk
    // completes it.
    for (std::size_t nl; (nl = got.find('\n')) != std::string::npos; got.erase(0, nl + 1)) {
      last = got.substr(0, nl);
      ASSERT_EQ(last.rfind("DATA ", 0), 0u) << last.substr(0, 40);
      EXPECT_TRUE(sent.count(last.substr(5))) << "a torn line: " << last.substr(0, 40);
    }
  }
  EXPECT_EQ(last, "DATA latest");
  close(fd);
}

TEST_F(DdeTest, AClientThatNeverReadsIsDropped) {
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"kept");
  const int fd = Connect(platform::Dde::SocketPath(u"zarvo-oru", u"zarvo"));
  // Questions whose answers it never takes.
  std::string asks;
  for (int i = 0; i < 4000; ++i) asks += "ADVISE lblnothing\n";
  bool dropped = false;
  for (int round = 0; round < 2000 && !dropped; ++round) {
    // MSG_NOSIGNAL turns a write to a closed socket into an error instead of a SIGPIPE that would
    // end the test program. EAGAIN only means that the buffer is full.
    if (send(fd, asks.data(), asks.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno != EAGAIN)
      dropped = true;
    server.Poll();
    dropped = dropped || ClosedByServer(fd);
  }
  EXPECT_TRUE(dropped);
  close(fd);
  // The others are still served.
  platform::DdeLink link;
  EXPECT_TRUE(link.Open(u"zarvo-oru", u"zarvo", u"lbldde_ik"));
  EXPECT_EQ(link.Text(), u"kept");
}

TEST_F(DdeTest, AServerTakesAtMost64Clients) {
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"x");
  const std::string path = platform::Dde::SocketPath(u"zarvo-oru", u"zarvo");
  std::vector<int> fds;
  for (int i = 0; i < 70; ++i) {
    fds.push_back(Connect(path));
    // Polling after each connection lets the server deal with them one by one, so the queue of
    // waiting connections doesn't build up.
    server.Poll();
  }
  int closed = 0;
  for (int fd : fds) closed += ClosedByServer(fd);
  // Of 70 connections 64 are kept, which leaves 70 - 64 = 6 closed.
  EXPECT_EQ(closed, 6);
  platform::DdeLink link;
  EXPECT_FALSE(link.Open(u"zarvo-oru", u"zarvo", u"lbldde_ik"));
  for (int fd : fds) close(fd);
  // The server has to notice the closed connections before their places are free for the link.
  server.Poll();
  EXPECT_TRUE(link.Open(u"zarvo-oru", u"zarvo", u"lbldde_ik"));
}

TEST_F(DdeTest, WithNoDescriptorLeftAcceptingWaits) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' type checks open a pipe of their own, and find none.
  GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
  platform::DdeServer server(u"zarvo-oru", u"zarvo");
  server.SetItem(u"lblDDE_IK", u"served");
  const std::string path = platform::Dde::SocketPath(u"zarvo-oru", u"zarvo");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  // The client takes the lowest free descriptor, so none below it is free.
  const int fd = Connect(path);
  rlimit tight = old;
  // The limit is one above the highest number allowed: with fd 12 it is 13, and 0 to 12 are all
  // taken, so accept finds no descriptor.
  tight.rlim_cur = rlim_t(fd) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const double cpu = CpuSeconds();
  // The waiting connection keeps the listening socket readable, so a server retrying at every
  // wakeup would burn most of these 1.5 seconds.
  RunFor(1500);
  const double used = CpuSeconds() - cpu;
  // Restored before the check on the time used, because the server needs a free descriptor for the
  // rest of the test.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_LT(used, 0.3) << "accepting kept trying";
  // Once descriptors are free again the waiting client is served.
  const std::string advise = "ADVISE lbldde_ik\n";
  ASSERT_EQ(send(fd, advise.data(), advise.size(), 0), ssize_t(advise.size()));
  std::string got;
  for (int i = 0; i < 300 && got.find('\n') == std::string::npos; ++i) {
    RunFor(10);
    char chunk[256];
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) got.append(chunk, std::size_t(n));
  }
  EXPECT_EQ(got, "DATA served\n");
  close(fd);
}

}  // namespace

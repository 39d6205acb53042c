/*
 * Carries named texts from a DdeServer to DdeLink clients over Unix stream sockets, one socket
 * file per application and topic. A link connects, sends one ADVISE line and waits for the first
 * DATA line; later lines arrive through a socket notifier that calls Poll. The server keeps the
 * current text of each item and a send queue per client, so a slow reader does not block the
 * thread. Dropped clients are first only marked dead, and RemoveDead frees them once no loop is
 * using them. DdeLabel sits on top and copies the link's text into a caption.
 */
#include "platform/Dde.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/Application.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace platform {

using runtime::ustring;

namespace {

constexpr int kErrDdeNoAnswer = 282;  // no foreign application answered
constexpr int kWaitMs = 1000;
// A server serves at most this many clients at once; one more is closed as
// soon as it is accepted.
constexpr std::size_t kMaxClients = 64;
// What a server keeps for one client that does not read: beyond this the
// client is dropped.
constexpr std::size_t kMaxQueued = 1u << 20;
// When the process has no descriptor left, accepting waits this long.
constexpr int kAcceptPauseMs = 1000;

std::string Utf8(runtime::ustring_view s) { return runtime::ToUtf8(s); }

// A name of the wire: lower case, and only characters that can never make
// a path climb or part.
std::string CheckedName(runtime::ustring_view name, bool dots) {
  std::string out;
  if (name.empty() || name.size() > 64) throw runtime::Error(runtime::ErrInvalidCall, "DDE name");
  for (char16_t c : name) {
    // Lower-casing comes before the test, so "Main_1" passes as "main_1". Everything that passes
    // is ASCII, which makes the later cast to char lossless.
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                    c == u'-' || (dots && c == u'.');
    if (!ok) throw runtime::Error(runtime::ErrInvalidCall, "DDE name");
    out += char(c);
  }
  return out;
}

// A raw line feed ends a line on the wire, so a text must not contain one. A text of "a", line
// feed, "b" travels as the four characters a, backslash, n, b.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has no partner and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // The pair is consumed together, so an escaped backslash followed by the letter n comes back
    // as those two characters and not as a line feed.
    const char n = s[++i];
    out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// The peer of a connected socket is a process of this user.
bool SameUser(int fd) {
  // The kernel supplies these credentials, not the peer. If they cannot be read, the peer counts
  // as another user.
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the process. The error is not reported; Open notices it by the missing answer.
    const ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += size_t(n);
  }
}

// Reads what is there (non-blocking); false when the peer has gone.
bool ReadSome(int fd, std::string& buffer) {
  char chunk[4096];
  for (;;) {
    // Reads until the socket would block. Bytes received before the peer closed stay in buffer
    // even when the result is false, so both Poll methods can still handle the complete lines
    // among them.
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      buffer.append(chunk, size_t(n));
      if (buffer.size() > (1u << 20)) return false;  // no line is that long
      continue;
    }
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

// Cuts off the first complete line, without its line feed. An unfinished line stays in buffer
// until a later read completes it.
bool NextLine(std::string& buffer, std::string& line) {
  const size_t nl = buffer.find('\n');
  if (nl == std::string::npos) return false;
  line = buffer.substr(0, nl);
  buffer.erase(0, nl + 1);
  return true;
}

sockaddr_un Address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The path needs room for its terminating zero, so a length equal to the array size is already
  // too long.
  if (path.size() >= sizeof a.sun_path) throw runtime::Error(runtime::ErrPermissionDenied, "DDE path");
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  return a;
}

// Holds the servers that are fully constructed: the constructor inserts itself as its last step
// and the destructor removes itself first.
std::set<DdeServer*>& Servers() {
  static std::set<DdeServer*> servers;
  return servers;
}

// A link waiting for its first answer lets this process's own servers work,
// so that a program may link to itself.
void PollServers() {
  for (DdeServer* s : std::vector<DdeServer*>(Servers().begin(), Servers().end())) s->Poll();
}

}  // namespace

// ---- The folder and the names -------------------------------------------------------

std::string Dde::SocketFolder() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  // A variable that is set but empty counts as unset and leads to the folder under /tmp.
  const std::string folder = runtimeDir && *runtimeDir
                                 ? std::string(runtimeDir) + "/zarvo-dde"
                                 : "/tmp/zarvo-dde-" + std::to_string(getuid());
  // An existing folder is no error here, because the checks below decide whether it may be used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw runtime::Error(runtime::ErrPermissionDenied, "DDE folder " + folder);
  struct stat st{};
  // lstat does not follow a symbolic link, so a link fails the directory test. The mask 077 covers
  // all group and other bits: mode 0750 leaves 050 and is refused.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    throw runtime::Error(runtime::ErrPermissionDenied, "DDE folder not private: " + folder);
  return folder;
}

std::string Dde::SocketPath(runtime::ustring_view application, runtime::ustring_view topic) {
  // CheckedName does not let a "+" through, so two different pairs of names cannot join into the
  // same file name.
  const std::string name = CheckedName(application, false) + "+" + CheckedName(topic, false);
  return SocketFolder() + "/" + name;
}

std::string Dde::ItemName(runtime::ustring_view item) { return CheckedName(item, true); }

// ---- Server -----------------------------------------------------------------------------

struct DdeServer::Impl {
  struct Client {
    int fd = -1;
    std::string buffer;
    // Names this client has asked for and the server had; SetItem sends only to clients that list
    // the item.
    std::set<std::string> items;
    std::unique_ptr<QSocketNotifier> notifier, writable;
    // What the socket did not take yet: the rest of the line being sent,
    // then whole lines in order. A line for an item replaces that item's
    // line still waiting, so a slow client gets the latest text.
    std::string out;
    std::vector<std::pair<std::string, std::string>> waiting;  // item ("" for none), line
    std::size_t queued = 0;                                    // bytes in out and waiting
    // Set by Drop. The object stays in clients until RemoveDead, so references and loops over the
    // vector remain valid meanwhile.
    bool dead = false;
  };
  int listenFd = -1;
  std::string path;
  std::map<std::string, std::string> items;  // name -> UTF-8 text
  std::vector<std::unique_ptr<Client>> clients;
  std::unique_ptr<QSocketNotifier> notifier;
  // Exists only while accepting is paused; Poll accepts nothing as long as it is set.
  std::unique_ptr<QTimer> acceptPause;

  // Queues line (for item, or "" for an answer of its own) and sends what
  // the socket takes now.
  void Send(Client& c, const std::string& item, std::string line);
  // Sends what is queued; the write notifier stays on while anything is left.
  void Flush(Client& c);
  void Drop(Client& c, const char* why);
  void RemoveDead();
};

void DdeServer::Impl::Send(Client& c, const std::string& item, std::string line) {
  if (c.dead) return;
  bool replaced = false;
  if (!item.empty()) {
    for (auto& w : c.waiting) {
      if (w.first != item) continue;
      // The new line takes the old one's place in the queue. With 100 bytes queued, replacing a
      // waiting line of 30 by one of 50 gives 120. The line in out is not touched, since part of
      // it may already be sent.
      c.queued = c.queued - w.second.size() + line.size();
      w.second = std::move(line);
      replaced = true;
      break;
    }
  }
  if (!replaced) {
    c.queued += line.size();
    c.waiting.emplace_back(item, std::move(line));
  }
  if (c.queued > kMaxQueued) return Drop(c, "it reads nothing of what is sent");
  Flush(c);
}

void DdeServer::Impl::Flush(Client& c) {
  while (!c.dead) {
    if (c.out.empty()) {
      if (c.waiting.empty()) break;
      // Moving a line from waiting to out leaves queued alone, because it counts both.
      c.out = std::move(c.waiting.front().second);
      c.waiting.erase(c.waiting.begin());
    }
    const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) return Drop(c, nullptr);  // the client has gone
    // The socket may take only part of a line. If it takes 40 of 100 bytes, 60 stay in out and go
    // first next time.
    c.out.erase(0, std::size_t(n));
    c.queued -= std::size_t(n);
  }
  if (c.dead) return;
  const bool left = !c.out.empty() || !c.waiting.empty();
  if (left && !c.writable) {
    c.writable = std::make_unique<QSocketNotifier>(c.fd, QSocketNotifier::Write);
    // The clients are held by pointer, so this address stays valid when the vector grows or
    // shifts.
    Client* self = &c;
    QObject::connect(c.writable.get(), &QSocketNotifier::activated, [this, self] {
      Flush(*self);
      // Flush may have dropped the client, and this call comes straight from the notifier, so
      // nobody else would clean up.
      RemoveDead();
    });
  }
  // A socket with room is writable nearly all the time, so a notifier left on with nothing to send
  // would fire without pause.
  if (c.writable) c.writable->setEnabled(left);
}

void DdeServer::Impl::Drop(Client& c, const char* why) {
  // The first call wins, so a client is reported once at most. A null reason means the client
  // simply left, and nothing is printed.
  if (c.dead) return;
  c.dead = true;
  if (why) {
    std::fprintf(stderr, "platform: DDE server %s dropped a client: %s\n", path.c_str(), why);
    std::fflush(stderr);
  }
  if (c.notifier) c.notifier->setEnabled(false);
  if (c.writable) c.writable->setEnabled(false);
}

void DdeServer::Impl::RemoveDead() {
  // The index moves on only past a client that is kept, since erasing shifts the next one into the
  // same place.
  for (std::size_t i = 0; i < clients.size();) {
    Client& c = *clients[i];
    if (!c.dead) {
      ++i;
      continue;
    }
    // A notifier may be the sender of the call that got here.
    if (c.notifier) c.notifier.release()->deleteLater();
    if (c.writable) c.writable.release()->deleteLater();
    // Drop has already switched the notifiers off, so they do not watch this descriptor number
    // while they wait for deletion.
    close(c.fd);
    clients.erase(clients.begin() + long(i));
  }
}

DdeServer::DdeServer(runtime::ustring_view application, runtime::ustring_view topic)
    : d_(std::make_unique<Impl>()) {
  EnsureApplication();
  d_->path = Dde::SocketPath(application, topic);
  // Built before the socket is opened, so an overlong path throws with no descriptor to close.
  const sockaddr_un a = Address(d_->path);
  d_->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (d_->listenFd < 0) throw runtime::Error(runtime::ErrPermissionDenied, "DDE socket");
  // A socket file left by a server that has ended is taken over; a live one is not.
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A connection succeeds only if something is listening; the file of a server that has ended
  // refuses it.
  const bool live = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  if (probe >= 0) close(probe);
  if (live) {
    close(d_->listenFd);
    throw runtime::Error(runtime::ErrPermissionDenied, "DDE name already served");
  }
  // bind fails on a path that exists, so the leftover file has to go first.
  unlink(d_->path.c_str());
  if (bind(d_->listenFd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      listen(d_->listenFd, 16) != 0) {
    close(d_->listenFd);
    throw runtime::Error(runtime::ErrPermissionDenied, "DDE socket " + d_->path);
  }
  d_->notifier = std::make_unique<QSocketNotifier>(d_->listenFd, QSocketNotifier::Read);
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [this] { Poll(); });
  // Comes last because the destructor does not run when a constructor throws, and a failed server
  // would otherwise stay in the set.
  Servers().insert(this);
}

DdeServer::~DdeServer() {
  Servers().erase(this);
  for (auto& c : d_->clients) {
    // The notifiers go before their descriptors are closed, so none is left watching a closed one.
    c->notifier.reset();
    c->writable.reset();
    close(c->fd);
  }
  d_->acceptPause.reset();
  d_->notifier.reset();
  close(d_->listenFd);
  unlink(d_->path.c_str());
}

void DdeServer::SetItem(runtime::ustring_view item, runtime::ustring_view text) {
  const std::string name = Dde::ItemName(item);
  const std::string value = Utf8(text);
  // Stored even when nobody follows the item yet, so a later ADVISE gets the current text. The
  // first call for a name creates the item.
  d_->items[name] = value;
  const std::string line = "DATA " + Escape(value) + "\n";
  for (auto& c : d_->clients)
    if (c->items.count(name)) d_->Send(*c, name, line);
  // Send only marks a failed client dead, which keeps the loop above valid; removal waits until
  // here.
  d_->RemoveDead();
}

void DdeServer::Poll() {
  // The listening socket does not block, so the loop ends with an error from accept4 once no
  // connection is waiting.
  while (!d_->acceptPause) {
    const int fd = accept4(d_->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The connection stays queued and the socket stays readable: stop
        // watching it for a while rather than trying again at once.
        std::fprintf(stderr, "platform: DDE server %s cannot accept a client (%s); waiting\n",
                     d_->path.c_str(), std::strerror(errno));
        std::fflush(stderr);
        d_->notifier->setEnabled(false);
        d_->acceptPause = std::make_unique<QTimer>();
        d_->acceptPause->setSingleShot(true);
        QObject::connect(d_->acceptPause.get(), &QTimer::timeout, [this] {
          // The timer is the sender of this call, so it is deleted later. Releasing it also clears
          // acceptPause, without which the Poll below would accept nothing.
          d_->acceptPause.release()->deleteLater();
          d_->notifier->setEnabled(true);
          Poll();
        });
        d_->acceptPause->start(kAcceptPauseMs);
      }
      break;
    }
    if (!SameUser(fd) || d_->clients.size() >= kMaxClients) {
      close(fd);
      continue;
    }
    auto c = std::make_unique<Impl::Client>();
    c->fd = fd;
    c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [this] { Poll(); });
    d_->clients.push_back(std::move(c));
  }
  for (auto& client : d_->clients) {
    Impl::Client& c = *client;
    if (c.dead) continue;
    // The result is acted on only after the loop, so requests that arrived just before the client
    // left are still parsed.
    const bool alive = ReadSome(c.fd, c.buffer);
    std::string line;
    while (!c.dead && NextLine(c.buffer, line)) {
      if (line.rfind("ADVISE ", 0) != 0) continue;
      std::string name;
      try {
        // A refused name leaves name empty. No item has an empty name, because SetItem checks
        // names the same way, so the lookup fails and the client gets a NACK.
        name = Dde::ItemName(runtime::FromUtf8(line.substr(7)));
      } catch (const runtime::Error&) {
      }
      auto it = d_->items.find(name);
      if (it == d_->items.end()) {
        // The empty item name keeps this answer from replacing another one that is still waiting.
        d_->Send(c, "", "NACK\n");
        continue;
      }
      c.items.insert(name);
      d_->Send(c, name, "DATA " + Escape(it->second) + "\n");
    }
    if (!alive) d_->Drop(c, nullptr);
  }
  d_->RemoveDead();
}

// ---- Client link ------------------------------------------------------------------------

struct DdeLink::Impl {
  int fd = -1;
  std::string buffer;
  ustring text;
  std::function<void(const ustring&)> onChange;
  std::unique_ptr<QSocketNotifier> notifier;
};

DdeLink::DdeLink() : d_(std::make_unique<Impl>()) {}
DdeLink::~DdeLink() { Close(); }

bool DdeLink::IsOpen() const { return d_->fd >= 0; }
const ustring& DdeLink::Text() const { return d_->text; }
void DdeLink::OnChange(std::function<void(const ustring&)> handler) { d_->onChange = std::move(handler); }

// The text and the handler are kept, so a closed link still answers its last text.
void DdeLink::Close() {
  d_->notifier.reset();
  if (d_->fd >= 0) close(d_->fd);
  d_->fd = -1;
  d_->buffer.clear();
}

bool DdeLink::Open(runtime::ustring_view application, runtime::ustring_view topic,
                   runtime::ustring_view item) {
  Close();
  EnsureApplication();
  // These calls throw for a refused name, an unusable folder or an overlong path, and do so before
  // a descriptor is open.
  const std::string path = Dde::SocketPath(application, topic);
  const std::string name = Dde::ItemName(item);
  const sockaddr_un a = Address(path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || !SameUser(fd)) {
    close(fd);
    return false;
  }
  WriteAll(fd, "ADVISE " + name + "\n");
  // The first answer, within a second.
  std::string line;
  bool answered = false;
  // Up to 100 rounds of at most 10 ms each. The server may live on this same thread, which is busy
  // here, so each round lets it work before waiting for the answer.
  for (int waited = 0; waited < kWaitMs && !answered; waited += 10) {
    PollServers();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) > 0 && !ReadSome(fd, d_->buffer)) break;
    answered = NextLine(d_->buffer, line);
  }
  // A NACK and no answer at all end the same way.
  if (!answered || line.rfind("DATA ", 0) != 0) {
    close(fd);
    d_->buffer.clear();
    return false;
  }
  // Stored only now, so IsOpen stays false through every failure above.
  d_->fd = fd;
  d_->text = runtime::FromUtf8(Unescape(line.substr(5)));
  d_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [this] { Poll(); });
  return true;
}

bool DdeLink::Poll() {
  if (d_->fd < 0) return false;
  const bool alive = ReadSome(d_->fd, d_->buffer);
  bool changed = false;
  std::string line;
  // Takes every complete line, and the last text wins: two waiting DATA lines "A" and "B" lead to
  // one handler call, with "B".
  while (NextLine(d_->buffer, line)) {
    if (line.rfind("DATA ", 0) != 0) continue;
    d_->text = runtime::FromUtf8(Unescape(line.substr(5)));
    changed = true;
  }
  if (!alive) Close();  // the server has ended: the caption keeps its last text
  // Runs after the closing above, so the handler already sees the link as closed if the server has
  // gone.
  if (changed && d_->onChange) d_->onChange(d_->text);
  return changed;
}

// ---- Label links ------------------------------------------------------------------------

void LinkTarget::setLinkTopic(runtime::ustring_view) {
  // The defaults here refuse every link property; a target overrides those it has.
  throw runtime::Error(runtime::ErrNotSupported, "LinkTopic");
}
void LinkTarget::setLinkItem(runtime::ustring_view) {
  throw runtime::Error(runtime::ErrNotSupported, "LinkItem");
}
int LinkTarget::LinkMode() const { throw runtime::Error(runtime::ErrNotSupported, "LinkMode"); }
void LinkTarget::setLinkMode(int) { throw runtime::Error(runtime::ErrNotSupported, "LinkMode"); }

DdeLabel::~DdeLabel() = default;

// Only stored: a link that is already open keeps its item until setLinkMode(1) is called again.
void DdeLabel::setLinkTopic(runtime::ustring_view topic) { topic_ = ustring(topic); }
void DdeLabel::setLinkItem(runtime::ustring_view item) { item_ = ustring(item); }

void DdeLabel::setLinkMode(int mode) {
  if (mode == 0) {
    link_.reset();
    return;
  }
  if (mode != 1) throw runtime::Error(runtime::ErrInvalidPropertyValue, "LinkMode");
  // The first bar divides the topic: "app|main" has it at index 3 and gives "app" and "main".
  const size_t bar = topic_.find(u'|');
  if (bar == ustring::npos || item_.empty())
    throw runtime::Error(kErrDdeNoAnswer, "no application answered the link");
  // The new link is built aside, so an existing link stays in use if this one cannot be opened.
  auto link = std::make_unique<DdeLink>();
  bool open = false;
  try {
    open = link->Open(runtime::ustring_view(topic_).substr(0, bar),
                      runtime::ustring_view(topic_).substr(bar + 1), item_);
  } catch (const runtime::Error&) {
  }
  if (!open) throw runtime::Error(kErrDdeNoAnswer, "no application answered the link");
  // Open does not call the handler for the first text, so the caption is set here once.
  label_.setCaption(link->Text());
  link->OnChange([this](const ustring& text) { label_.setCaption(text); });
  link_ = std::move(link);
}

}  // namespace platform

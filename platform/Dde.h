#pragma once
// DDE label links between the programs of one user, over local sockets.
//
// A server (DdeServer) offers the items of one application and topic: named
// texts, like the labels of a form whose link mode is "source". A client
// link (DdeLink) asks a server for one item and then follows it: the text
// comes at once and again on every change (an automatic link). A label that
// shows such an item is a DdeLabel: its LinkTopic "application|topic",
// LinkItem and LinkMode (0 none, 1 automatic) work as the original's label
// link properties, and its caption follows the item.
//
// Names compare without regard to case (they are kept in lower case). An
// application or topic name is 1..64 of the characters a-z, 0-9, "_" and
// "-" (after lower-casing); an item name 1..64 of those and "."; any other
// name is refused (error 5), so no name can reach outside the socket folder.
//
// Safety: the sockets live in one folder only the user can enter:
// $XDG_RUNTIME_DIR/zarvo-dde when that is set, else /tmp/zarvo-dde-<uid>.
// The folder is made with mode 0700; an existing one is used only when it
// is a real directory (no symbolic link), owned by the user and open to no
// one else - otherwise nothing is served or linked (error 70). Every peer is
// checked by its socket credentials: a connection from or to a process of
// another user is closed at once.
//
// The wire: lines of UTF-8. A client sends "ADVISE <item>"; the server
// answers "DATA <text>" with the item's text now and after every change, or
// "NACK" for an item it does not have. In texts "\\" stands for a backslash,
// "\n" for a line feed and "\r" for a carriage return.
//
// A server serves at most 64 clients at once and closes any more at once.
// What a client's socket does not take waits for it in order; a newer text
// of an item replaces that item's text still waiting, so a client that
// reads slowly gets whole lines and the latest text. A client that leaves
// more than a megabyte waiting is dropped (a line on standard error says
// so). When the process has no descriptor left, the server accepts no
// client for a second rather than trying again at once.
//
// Everything runs on the user-interface thread: changes arrive while window
// messages are processed (DoEvents, Run, a modal loop) or when Poll is
// called.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Label.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

namespace Dde {
// The socket folder, made when missing; error 70 when it is not safe.
std::string SocketFolder();
// The socket of an application and topic; error 5 for a name refused above.
std::string SocketPath(runtime::ustring_view application, runtime::ustring_view topic);
// The lower-cased item name; error 5 when it is refused.
std::string ItemName(runtime::ustring_view item);
}  // namespace Dde

class DdeServer {
 public:
  // Serves application | topic; error 70 when the socket cannot be made
  // (among them: another live server holds the name).
  DdeServer(runtime::ustring_view application, runtime::ustring_view topic);
  ~DdeServer();
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;

  // Sets an item's text and sends it to every client following the item.
  void SetItem(runtime::ustring_view item, runtime::ustring_view text);
  // Handles what is waiting on the sockets now.
  void Poll();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

class DdeLink {
 public:
  DdeLink();
  ~DdeLink();
  DdeLink(const DdeLink&) = delete;
  DdeLink& operator=(const DdeLink&) = delete;

  // Opens an automatic link to the item; answers false (and stays closed)
  // when no server of that application and topic answers, the server is
  // another user's, or it does not have the item. The first text is there
  // when this answers true.
  bool Open(runtime::ustring_view application, runtime::ustring_view topic,
            runtime::ustring_view item);
  void Close();
  bool IsOpen() const;
  const runtime::ustring& Text() const;
  // Takes what has arrived now; answers whether the text changed.
  bool Poll();
  // Called after every change of the text.
  void OnChange(std::function<void(const runtime::ustring&)> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Something whose link properties a caller can set: the label link
// properties of the original, each of which a target may lack (error 438,
// as an object without that property).
class LinkTarget : public runtime::Object {
 public:
  virtual void setLinkTopic(runtime::ustring_view topic);
  virtual void setLinkItem(runtime::ustring_view item);
  virtual int LinkMode() const;
  // 0 none, 1 automatic; a link no server answers is error 282.
  virtual void setLinkMode(int mode);
};

// A label whose caption follows a DDE item.
class DdeLabel final : public LinkTarget {
 public:
  explicit DdeLabel(Label& label) : label_(label) {}
  ~DdeLabel() override;

  const runtime::ustring& LinkTopic() const { return topic_; }
  const runtime::ustring& LinkItem() const { return item_; }
  void setLinkTopic(runtime::ustring_view topic) override;
  void setLinkItem(runtime::ustring_view item) override;
  int LinkMode() const override { return link_ ? 1 : 0; }
  void setLinkMode(int mode) override;
  // Whether the link is open: false when unlinked, and when the server has
  // ended since (LinkMode stays 1 then, the caption keeps its last text).
  bool Connected() const { return link_ && link_->IsOpen(); }

 private:
  Label& label_;
  runtime::ustring topic_, item_;
  std::unique_ptr<DdeLink> link_;
};

}  // namespace platform

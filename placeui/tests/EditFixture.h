#pragma once
// Helpers of the editing tests: a person who acts on the open property
// dialog from a timer step, a temporary folder, and a stand-in for the
// manager's working-copy rewrite (write the set as a list page, read it
// back into the same store, so that items are numbered anew).
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "placefiles/CShsFHtm.h"
#include "placefiles/CshsFMake.h"
#include "placestore/CShsData.h"
#include "placeui/frmItem.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "runtime/File.h"

namespace fixture {

namespace fs = std::filesystem;

// Acts on the property dialog each time one is open, one act per step.
struct Person : platform::ControlEvents {
  platform::Form owner{u"frmPerson"};
  platform::Timer timer{owner, u"tmrPerson"};
  std::deque<std::function<void(placeui::frmItem&)>> acts;
  int dialogsSeen = 0;
  Person() {
    timer.setEvents(this);
    timer.setInterval(10);
    timer.setEnabled(false);
  }
  ~Person() override { timer.setEvents(nullptr); }
  void Then(std::function<void(placeui::frmItem&)> act) {
    acts.push_back(std::move(act));
    timer.setEnabled(true);
  }
  static placeui::frmItem* OpenDialog() {
    for (platform::Form* f : platform::Form::Forms())
      if (auto* d = dynamic_cast<placeui::frmItem*>(f); d && d->Visible() && d->Ready()) return d;
    return nullptr;
  }
  void Timer(platform::Control&) override {
    placeui::frmItem* d = OpenDialog();
    if (!d || acts.empty()) return;
    timer.setEnabled(false);
    auto act = std::move(acts.front());
    acts.pop_front();
    ++dialogsSeen;
    act(*d);
    if (!acts.empty()) timer.setEnabled(true);
  }
};

// A folder of its own under the system's temporary folder, removed after.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("zarvo-edit-" + std::to_string(::getpid()) + "-" + std::to_string(++count()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  runtime::ustring File(const std::string& name) const { return (path / name).u16string(); }
  static int& count() {
    static int n = 0;
    return n;
  }
};

// Writes every item of sx but the deleted ones to fname and reads the page
// back into sx: the content comment is cleared first, items and points are
// read from 1.
inline void RewriteWorkingCopy(placestore::CShsData& sx, const runtime::ustring& fname,
                               const runtime::ustring& title, const runtime::ustring& content) {
  std::vector<int32_t> items;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n)
    if (sx.Get_Shskubun(n) != 1) items.push_back(n);
  placefiles::CshsFMake writer;
  writer.MakeHtml2(fname, title, static_cast<int32_t>(items.size()), items, sx, 0, content);
  sx.setHtmlcontstr(u"");
  sx.Let_KenEndsno(sx.Grpend(), 0);
  int32_t lineofset = 0;
  placefiles::CShsFHtm reader;
  reader.JFilereadsubHTML(1, lineofset, runtime::ReadAllText(fname), sx);
}

}  // namespace fixture

#include "mainwindow/CZarDDE.h"

#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinShell.h"
#include "mainwindow/ErrorMes.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr int kErrNoApplication = 282;
constexpr int kErrNoChannel = 293;
constexpr char16_t kListMarks[][8] = {u"zar://", u"plug://", u"file://"};

bool Holds(const ustring& text, ustring_view part) { return text.find(part) != ustring::npos; }

bool IsListText(const ustring& text) {
  for (const char16_t* mark : kListMarks)
    if (Holds(text, mark)) return true;
  return false;
}

// A text the composite control would hand to the desktop.
bool OpensOnDesktop(const ustring& text) {
  std::string path;
  return hostkit::WinShell::Classify(text, geo::WinPath::GetAppPath(), path) !=
         hostkit::WinShell::Target::None;
}

}  // namespace

CZarDDE::CZarDDE(platform::Form& form, ustring_view application)
    : lblDDE_IK(form, u"lblDDE_IK"),
      lblDDE_Shsno(form, u"lblDDE_Shsno"),
      lblDDE_IFret(form, u"lblDDE_IFret"),
      lblDDE_IF(form, u"lblDDE_IF"),
      application_(application),
      link_(lblDDE_IF) {
  for (platform::Label* l : {&lblDDE_IK, &lblDDE_Shsno, &lblDDE_IFret, &lblDDE_IF}) {
    l->setVisible(false);
    l->setCaption(u"");
  }
  link_.setLinkTopic(u"zarif|zarvo");
  link_.setLinkItem(u"lblshs");
  Serve();
}

bool CZarDDE::Serve() {
  if (server_) return true;
  try {
    server_ = std::make_unique<platform::DdeServer>(application_, u"zarvo");
    // A window that starts serving late offers what its labels hold now.
    for (platform::Label* l : {&lblDDE_IK, &lblDDE_Shsno, &lblDDE_IFret}) server_->SetItem(l->Name(), l->Caption());
  } catch (const runtime::Error&) {
    server_.reset();
  }
  return server_ != nullptr;
}

CZarDDE::~CZarDDE() = default;

void CZarDDE::Put(platform::Label& label, ustring_view text) {
  label.setCaption(text);
  if (server_) server_->SetItem(label.Name(), text);
}

void CZarDDE::setik(ustring_view text) { Put(lblDDE_IK, text); }
void CZarDDE::setDifret(ustring_view text) { Put(lblDDE_IFret, text); }
void CZarDDE::setShsCode(int32_t code) { Put(lblDDE_Shsno, runtime::CStr(static_cast<long long>(code))); }
void CZarDDE::setDifLinkmode(int16_t mode) { link_.setLinkMode(mode); }
int16_t CZarDDE::DifLinkmode() const { return static_cast<int16_t>(link_.LinkMode()); }
ustring CZarDDE::Dif() const { return lblDDE_IF.Caption(); }

void CZarDDE::Forget() {
  setDifret(u"");
  last_.clear();
}

void CZarDDE::z_Dde_If(const Send& send) {
  // A hand-on may open a modal dialog (the choice among several places of
  // the name), whose loop runs this timer again: the poll that is running
  // decides alone, so the same text is never handed on a second time.
  if (running_) return;
  running_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  // The bridge is there while its name is served: a link that has ended
  // means it has gone.
  if (DifLinkmode() == 1 && !link_.Connected()) {
    link_.setLinkMode(0);
    Forget();
    return;
  }
  if (DifLinkmode() == 0) {
    try {
      setDifLinkmode(1);
    } catch (const runtime::Error& e) {
      Forget();
      if (e.number != kErrNoApplication && e.number != kErrNoChannel)
        mainwin::ErrorMes::ErrorReport(e.number, u"z_Dde_If");
    }
    return;
  }
  const ustring text = Dif();
  if (text == last_) return;
  try {
    if (OpensOnDesktop(text)) {
      // echoed below, never handed on
    } else if (IsListText(text)) {
      send(hostapi::kGnCboNewFile, text);
    } else if (!Holds(text, u"niten")) {
      send(hostapi::kBoxContentJump, text);
    }
  } catch (const runtime::Error& e) {
    mainwin::ErrorMes::ErrorReport(e.number, u"z_Dde_If");
  } catch (const std::exception&) {
    // A text nothing can take is reported like any other failure; the
    // poll goes on.
    mainwin::ErrorMes::ErrorReport(runtime::ErrInternal, u"z_Dde_If");
  }
  setDifret(text);
  last_ = Dif();
}

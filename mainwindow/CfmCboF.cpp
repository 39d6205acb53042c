/*
 * Keeps a numbered list of recent texts that is loaded from and saved to the settings file, and
 * mirrors it in a combo box. CbohistSet filters an opened name and hands it to CboFileHistset,
 * which reorders hist_ and then calls Refill to rebuild the box's list. The box is borrowed
 * through setCombo and may be null; the history is kept all the same.
 */
#include "mainwindow/CfmCboF.h"

#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Profile.h"

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr char16_t kSection[] = u"Johofile";
// Large enough for any address a person types or a list file's path.
constexpr std::size_t kReadBuffer = 32768;

ustring Key(int n) { return u"J" + runtime::Format(static_cast<long long>(n), u"00"); }

template <class F>
void Guarded(F&& f) {
  runtime::ResumeNext(f, [](const runtime::Error& e) {
    mainwin::ErrorMes::ErrorReport(e.number, u"CboWordHistset");
  });
}

}  // namespace

CfmCboF::CfmCboF() { HistoryIO(u"READ"); }

CfmCboF::~CfmCboF() {
  // An exception leaving a destructor would end the program, so a failed save is dropped.
  try {
    HistoryIO(u"WRITE");
  } catch (...) {
  }
}

void CfmCboF::HistoryIO(ustring_view mode) {
  const ustring file = hostkit::WinIni::IniFileName();
  for (int n = 1; n <= HistoryCount; ++n) {
    if (mode == u"READ") {
      hist_[n] = runtime::GetPrivateProfileString(kSection, Key(n), u"", file, kReadBuffer);
    } else {
      hostkit::WinIni::IniPutStr(kSection, Key(n), hist_[n]);
    }
  }
}

ustring CfmCboF::s_GetRK_Str(int n) const {
  return n >= 1 && n <= HistoryCount ? hist_[n] : ustring();
}

void CfmCboF::s_SetRK_Str(int n, ustring_view text) {
  if (n >= 1 && n <= HistoryCount) hist_[n] = ustring(text);
}

void CfmCboF::Refill() {
  if (!combo_) return;
  for (int n = 1; n <= HistoryCount; ++n)
    if (!hist_[n].empty()) Guarded([&] { combo_->AddItem(hist_[n]); });
}

bool CfmCboF::CboFileHistset(ustring_view sstr) {
  const ustring s = runtime::Trim(sstr);
  if (!s.empty()) {
    int p = HistoryCount;
    for (int n = 1; n <= HistoryCount; ++n)
      if (hist_[n] == s) {
        p = n;
        break;
      }
    // Runs downward so that each entry is copied before it is overwritten. With s at entry 4,
    // entries 1 to 3 move to 2 to 4 and the old copy is gone; with s not found, p stays 50 and
    // entry 50 drops out.
    for (int i = p; i >= 2; --i) hist_[i] = hist_[i - 1];
    hist_[1] = s;
    if (combo_) {
      Guarded([&] { combo_->Clear(); });
      Guarded([&] { combo_->setText(s); });
    }
  } else if (combo_) {
    Guarded([&] { combo_->Clear(); });
  }
  Refill();
  return true;
}

void CfmCboF::CbohistSet(ustring_view nfname) {
  if (nfname.find(u"#FIF#") != ustring_view::npos) return;
  CboFileHistset(nfname);
  if (moving_) {
    moving_ = false;
    return;
  }
  if (count_ < BackCount - 1) ++count_;
  // count_ stops at 9, the last index of back_, so a full list loses its oldest name here.
  for (int i = count_; i >= 1; --i) back_[i] = back_[i - 1];
  back_[0] = ustring(nfname);
  pos_ = 0;
}

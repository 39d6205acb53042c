// The coordinator's timer step and the pending text of the address box.
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "composite/CMapShs.h"
#include "composite/COnmap.h"
#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "hostkit/WinShell.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

void CMapShs::Timer() {
  // The step may end the coordinator's last owner (a host's handler lets
  // the control go): it stays alive until the step has returned.
  const std::shared_ptr<CMapShs> self = weak_from_this().lock();
  // No host call receives an error of a step: the host hears of it, and
  // the next tick steps again.
  try {
    TimerStep(startUp_, int16_t(TimerInterval()));
  } catch (const runtime::Error& e) {
    ReportError(e.number, u"TimerStep");
  } catch (const std::bad_alloc&) {
    ReportError(runtime::ErrOutOfMemory, u"TimerStep");
  } catch (const std::exception&) {
    ReportError(runtime::ErrInternal, u"TimerStep");
  }
}

bool CMapShs::TimerStep(bool startFlag, int16_t interval) {
  if (!mapPics_[0] || stepping_) return false;
  stepping_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{stepping_};
  // A tools controller closed from inside its window goes now.
  if (retiredOnmap_ && !retiredOnmap_->Busy()) retiredOnmap_.reset();

  int32_t pval = shsX().Autorun() ? -1 : 0;
  ustring pstr;
  const int16_t r = mapX().Command(hostapi::kMapTimerTick, pval, pstr);
  if (r >= hostapi::kTickOpeningEnded && r <= hostapi::kTickDragging) return true;

  RestCheck();
  NewFileBox();
  pval = 1;
  pstr = runtime::CStr(mapX().Mapremake());
  shsX().Command(hostapi::kGnAutorun, pval, pstr);
  FollowSelection(startFlag);
  if (startFlag) {
    pval = shsX().Autorun() ? -1 : 0;
    pstr.clear();
    mapX().Command(hostapi::kMapPendingRedraw, pval, pstr);
    int16_t timint = interval;
    bool overPopup = mouseMode_ == 2;
    shsX().PicPopTimer(timint, overPopup);
  }
  pval = 2;
  pstr.clear();
  shsX().Command(hostapi::kGnAutorun, pval, pstr);
  return false;
}

void CMapShs::RestCheck() {
  if (shsX().picpopV() || !mapX().StopinTime() || mapclick_) return;
  shsX().MapMouseNormal(LevelOffset(viewBai_, viewFukaku_));
}

void CMapShs::FollowSelection(bool startFlag) {
  int16_t remakeNo = mapX().MapRemakeNo() ? -1 : 0;
  int32_t x = mirror_->sbnowx(), y = mirror_->sbnowy();
  const int16_t code = mapX().Mapremake();
  platform::PictureBox* pic = CurrentPicture();
  const int32_t w = pic ? runtime::CLng(pic->ScaleWidth()) : 0;
  const int32_t h = pic ? runtime::CLng(pic->ScaleHeight()) : 0;
  int16_t kenonly = 0;
  shsX().Timer_Mapout(int16_t(startFlag ? -1 : 0), code, mirror_->fukaku(), x, y, remakeNo,
                      kenonly, w, h);
  if (x != mirror_->sbnowx()) mapX().m_Px(x);
  if (y != mirror_->sbnowy()) mapX().m_Py(y);
  mapX().setMapRemakeNo(remakeNo != 0);
  mapX().setKenonly(kenonly);
}

namespace {

// How a pending text is handled, by its first five characters (exact case).
enum class Pending { List, Plug, Other };

Pending KindOf(const ustring& t) {
  const ustring head = runtime::Left(t, 5);
  if (head == u"zar:/" || head == u"file:") return Pending::List;
  if (head == u"plug:") return Pending::Plug;
  return Pending::Other;
}

}  // namespace

void CMapShs::NewFileBox() {
  const ustring t = shsX().CboNewFile();
  if (t.empty()) return;
  int32_t pval = 0;
  ustring pstr = t;
  switch (KindOf(t)) {
    case Pending::List:
      // Taken off before the request: a load that has to wait while a
      // dialog of the place-name control is open comes back as the pending
      // text, and a step after the dialog has closed opens it.
      shsX().setCboNewFile(ustring());
      shsX().Command(hostapi::kGnFileRead, pval, pstr);
      return;
    case Pending::Plug:
      PlugOnmap(t);
      mapX().Command(hostapi::kMapFlyOption, pval, pstr);
      break;
    case Pending::Other: {
      if (t.back() == u'\\') break;
      // Only a web address, or a text with a "." that names an existing
      // document that is no program, goes to the desktop; nothing a text
      // names is ever run. A web address is the opener's whether or not one
      // is found: it is no place name. Every other text, "St. Louis" and a
      // file's name without "." too, is looked up as a place.
      const ustring folder = geo::WinPath::GetAppPath();
      std::string target;
      const hostkit::WinShell::Target kind = hostkit::WinShell::Classify(t, folder, target);
      if (kind == hostkit::WinShell::Target::WebAddress ||
          (kind == hostkit::WinShell::Target::Document && runtime::InStr(t, u".") > 0)) {
        hostkit::WinShell::OpenTarget(t, folder);
        break;
      }
      TypedPlaceJump(t);
      if (events_) events_->Command(hostapi::kEvStatus, 2, t);
      break;
    }
  }
  shsX().setCboNewFile(ustring());
}

}  // namespace composite

/*
 * Runs a flight over the map by passing values between the host's events and the flight
 * controller, which holds the flight state. Start loads the settings, turns the option text into a
 * mode or a route and places the aircraft. From then on each call of Fly_Mapremake reports the
 * values, advances the controller by one step and answers the new position. Routes are gathered as
 * coordinate text and given to the controller with an altitude and a time. The event sink must
 * outlive this object, because the destructor still writes settings through it.
 */
#include "mapextras/CPi_Fly.h"
#include "mapextras/modNumbers.h"

#include <cmath>
#include <optional>

#include "geo/CMpm.h"
#include "mapextras/FlightCamera.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Variant.h"

namespace mapextras {

using runtime::ustring;
using runtime::Variant;

namespace {

constexpr const char16_t* kSection = u"AIRP2";
constexpr const char16_t* kKeyGakaku = u"Gakaku";
constexpr const char16_t* kKeyMcont = u"Mcont";
constexpr int16_t kGakakuDefault = 135;
constexpr int16_t kMcontDefault = 0;
// A route picked by hand ends here even when the host never cancels.
constexpr int kMaxRoutePoints = 1000;

// A setting as a 16-bit number; one that is none keeps the default.
int16_t Setting16(const Variant& v, int16_t def) {
  try {
    return runtime::VariantAs<int16_t>(v);
  } catch (const runtime::Error&) {
    return def;
  }
}

using modNumbers::LeadingNumber;

ustring Decimal(int32_t v) { return runtime::CStr(static_cast<long long>(v)); }

}  // namespace

CPi_Fly::CPi_Fly(Events& events) : events_(events), contX_(std::make_unique<CAirCont>()) {}

CPi_Fly::~CPi_Fly() {
  // An exception leaving a destructor would end the program, so the host's error stops here.
  try {
    Fly_Ini(u"WRITE");
  } catch (const runtime::Error&) {
    // A host that cannot store the settings loses only them.
  }
}

void CPi_Fly::Start(const ustring& options, const geo::CMpm& view) {
  // The three steps each run even when one before failed (settings that
  // cannot be read still leave a flight); the first failure goes to the
  // caller afterwards.
  std::optional<runtime::Error> failed;
  auto keep = [&](const runtime::Error& e) {
    if (!failed) failed = e;
  };
  runtime::ResumeNext([&] { Init(); }, keep);
  // This has to come before Fly_OnOff2, which looks at the mode set here to decide whether the
  // aircraft still needs placing at the map centre.
  runtime::ResumeNext([&] { Fly_On1(options); }, keep);
  runtime::ResumeNext(
      [&] {
        // Fly_OnOff2 takes these by reference because mode 0 writes to them; with -1 it only reads
        // them, so copies of the constant view's values will do.
        ustring palfname = view.palfname();
        int16_t zuho = view.zuho();
        float bai = view.bai(), houi = view.houi(), fukaku = view.fukaku();
        Fly_OnOff2(-1, view.sbnowx(), view.sbnowy(), palfname, zuho, bai, houi, fukaku);
      },
      keep);
  if (failed) throw *failed;
}

void CPi_Fly::Init() { Fly_Ini(u"READ"); }

void CPi_Fly::Fly_Ini(const ustring& mode) {
  if (mode == u"READ") {
    Variant g;
    const Variant gdef(kGakakuDefault);
    // The answer starts out as the default, so a host that leaves it alone still yields 135.
    g = gdef;
    events_.IniGet(kSection, kKeyGakaku, gdef, g);
    contX_->setGakaku(Setting16(g, kGakakuDefault));
    const Variant mdef(kMcontDefault);
    Variant m = mdef;
    events_.IniGet(kSection, kKeyMcont, mdef, m);
    contX_->setMouse_St(Setting16(m, kMcontDefault));
  } else if (mode == u"WRITE") {
    const double g = contX_->Gakaku();
    // An angle that is not finite, or whose size is 32767 or more, does not go through the 16-bit
    // conversion and is stored as 135 instead.
    const int16_t g16 = std::isfinite(g) && std::fabs(g) < 32767 ? runtime::CInt(g) : kGakakuDefault;
    events_.IniPutStr(kSection, kKeyGakaku, runtime::Str(g16));
    events_.IniPutStr(kSection, kKeyMcont, runtime::Str(contX_->Mouse_St()));
  }
}

void CPi_Fly::Fly_On1(const ustring& text) {
  // Manual flight is set first, so a route that is cancelled or comes out empty leaves the flight
  // manual without further work.
  contX_->setAutomode(0);
  if (text == u"VF1")
    contX_->setAutomode(1);
  else if (text == u"VF3")
    contX_->setAutomode(2);
  else if (text == u"VF6")
    Route_Pick();
  else
    Route_Items(text);
}

void CPi_Fly::Fly_OnOff2(int16_t mode, int32_t sbnowx, int32_t sbnowy, ustring& palfname,
                         int16_t& zuho, float& bai, float& houi, float& fukaku) {
  if (mode == -1) {
    // The braces follow the field order of SavedView, where fukaku comes before houi, unlike in
    // the parameter list.
    saved_ = {bai, fukaku, houi, zuho, palfname};
    if (contX_->automode() != 3) {
      CAirPlane& ap = contX_->ap();
      contX_->setAutohoui(houi);
      // At a scale of 20 this gives 1000 metres. The aircraft gets the same height and heading
      // below, so it starts out in agreement with the autopilot values.
      contX_->setAutokodo(double(bai) * 50);
      ap.setPx(sbnowx);
      ap.setPy(sbnowy);
      ap.setHoui(houi);
      ap.setKodo(double(bai) * 50);
      ap.setBank(0);
    }
    Fly_Report();
  } else if (mode == 0) {
    palfname = saved_.palfname;
    zuho = saved_.zuho;
    bai = saved_.bai;
    houi = saved_.houi;
    fukaku = saved_.fukaku;
  }
}

int16_t CPi_Fly::Fly_Mapremake(int32_t& x, int32_t& y, float& heading) {
  // The report goes out before the step, so the host receives the values the previous step left;
  // those of this step follow with the next report.
  Fly_Report();
  const int16_t r = contX_->TimerWork();
  if (r == kFlyArrived) {
    platform::MsgBox(u"到着しました。", platform::vbOKOnly, ustring(u"フライトビュー"));
    // Only the controller's mode goes back to manual; the caller still gets kFlyArrived in r,
    // along with the position reached.
    contX_->setAutomode(0);
  }
  const CAirPlane& ap = contX_->ap();
  heading = static_cast<float>(ap.houi());
  x = ap.px();
  y = ap.py();
  return r;
}

void CPi_Fly::Fly_Report() {
  const CAirCont& c = *contX_;
  const CAirPlane& ap = c.ap();
  // The values are copied into locals, so nothing written to them during the event can reach the
  // controller.
  bool bankchange = c.bankchange(), powerchange = c.powerchange();
  double sojx = c.Sojx(), sojy = c.Sojy(), pwc = c.pwc(), sp = c.Autospeed(), houi = c.Autohoui(),
         kodo = c.Autokodo(), hed = ap.Hed(), bank = ap.Bank(), akodo = ap.kodo(),
         speed = ap.Speed(), maph = ap.Maph(), ahoui = ap.houi();
  int16_t mode = c.automode();
  events_.FlyProp(bankchange, powerchange, sojx, sojy, pwc, sp, houi, kodo, hed, bank, akodo, speed,
                  maph, ahoui, mode);
}

void CPi_Fly::Fly_cmdAt_Click(int16_t index) {
  contX_->AutoCont_cmdB(index);
  Fly_Report();
  events_.Change();
}

void CPi_Fly::Fly_lblHt_Click(int16_t index) {
  contX_->AutoCont_Lbl(index);
  Fly_Report();
  events_.Change();
}

void CPi_Fly::Fly_vsbVsm_Change(int16_t value, int16_t show) {
  contX_->setVvsm(value);
  // The controller has taken the value in either case; show decides only whether the host is told
  // of a change.
  if (show != 0) events_.Change();
}

int16_t CPi_Fly::Fly_Picfly_mouse(int16_t mode, int16_t Button, int16_t shift, double X,
                                  double Y, platform::PictureBox& pic) {
  return contX_->Picfly_mouse(mode, Button, shift, X, Y, pic);
}

void CPi_Fly::Fly_Gakaku_Kakushuku(int16_t mode) { contX_->Gakaku_Kakushuku(mode); }

void CPi_Fly::setzar(geo::CMpm& view, geo::CLhtPic& lpx, int32_t twipsPerPixelX, int16_t picprn,
                     int32_t& chipx, int32_t& chipy) {
  FlightCamera::setzar(view, lpx, *contX_, twipsPerPixelX, picprn, chipx, chipy);
}

// ---- Routes --------------------------------------------------------------------------

void CPi_Fly::Route_Pick() {
  ustring route, name;
  int32_t px = 0, py = 0;
  for (int n = 0; n < kMaxRoutePoints; ++n) {
    bool ok = false;
    // px and py carry over from one pick to the next, so each call passes in the previous point,
    // and the first passes 0, 0.
    events_.GetPos(name, px, py, ok);
    if (!ok) break;
    // The y value goes first: px 500 and py 300 add "300,500,".
    route += Decimal(py) + u"," + Decimal(px) + u",";
  }
  Koro_Begin(route, u"", u"");
}

void CPi_Fly::Route_Items(const ustring& text) {
  ustring route, altitude, seconds, rest = text, name;
  int32_t px = 0, py = 0;
  bool ok = false;
  // "&pA&h3&t90" is cut into "&pA", "&h3" and "&t90". A text that does not begin with & skips the
  // loop, and its empty route makes Koro_Begin return before it asks anything.
  while (!rest.empty() && rest[0] == u'&') {
    const size_t next = rest.find(u'&', 1);
    const ustring item = next == ustring::npos ? rest : rest.substr(0, next);
    rest = next == ustring::npos ? ustring() : rest.substr(next);
    const ustring head = item.substr(0, 2), value = item.size() > 2 ? item.substr(2) : ustring();
    if (head == u"&p") {
      events_.GetshsCs(value, name, px, py, ok);
      if (!name.empty()) route += Decimal(py) + u"," + Decimal(px) + u",";
    } else if (head == u"&h") {
      altitude = value;
    } else if (head == u"&t") {
      seconds = value;
    }
    // Pending messages are handled between items, so other handlers can run before the route is
    // complete.
    platform::DoEvents();
  }
  Koro_Begin(route, altitude, seconds);
}

bool CPi_Fly::Koro_Begin(const ustring& route, const ustring& altitude, const ustring& seconds) {
  if (route.empty()) return false;
  // An empty answer is a cancel: no route starts and the flight stays
  // manual (a typed 0 still gives the lowest altitude and the default time).
  const ustring a = platform::InputBox(u"高度(Km)", ustring(u"高度設定"), altitude);
  if (a.empty()) return false;
  const ustring t = platform::InputBox(u"Flight Time(s)", ustring(u"速度設定"), seconds);
  if (t.empty()) return false;
  double km = LeadingNumber(a);
  const double tv = LeadingNumber(t);
  // A time too large for 32 bits, such as 1e12, becomes 0 here and then 60 below.
  int32_t sec = std::isfinite(tv) && std::fabs(tv) < 2e9 ? runtime::CLng(tv) : 0;
  // Written as a negation so that NaN also ends up as 1; a plain km < 1 would let it through.
  if (!(km >= 1)) km = 1;
  if (km > CAirPlane::kMaxKodo / 1000) km = CAirPlane::kMaxKodo / 1000;
  if (sec <= 0) sec = 60;
  double kodo = km * 1000;
  return contX_->KoroStart(route, kodo, sec);
}

}  // namespace mapextras

#pragma once
// A stand-in composite control for the sky engine's tests: it answers every
// member of _ZarvoBoxControl by DISPID, keeps the palette values it is given,
// and records each call (name, arguments) in a log the test keeps after the
// control has gone. Command 23 raises Command 105 and 106 (the engine draws
// inside them) and then MapHyojiSub1 with the centre last set and the scale
// of the fake, as the real control does after a drawing. LP_LHTtoPICXY
// answers x / 1000 and -y / 1000.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "hostapi/ZarvoBoxTable.h"
#include "platform/Dispatch.h"

namespace sky_test {

struct Call {
  platform::DispId id;
  platform::InvokeKind kind;
  platform::Args args;
};

struct BoxLog {
  std::vector<Call> calls;
  std::map<std::tuple<int, std::u16string, int>, int32_t> palette;
  float bai = 1000;
  int32_t px = 0, py = 0;
  float houi = 0;
  bool raiseDrawing = true;
  // Raises an event of the fake to the engine (set while it is connected).
  std::function<void(platform::DispId, platform::Args&)> raise;
  // A stand-in place-name control, made only when gnPlace is set: its
  // search dialog (GetShsSI) picks that place, or is cancelled when
  // gnCancel is set, leaving the position it was given. gnAsked counts
  // the dialogs.
  bool gnPlace = false, gnCancel = false;
  int32_t gnX = 0, gnY = 0;
  int gnAsked = 0;

  // Calls of one member, in order.
  std::vector<const Call*> Of(platform::DispId id) const;
  // The cmd values of Command calls.
  std::vector<int> Commands() const;
  int32_t Pal(int ls, const std::u16string& shu, int index) const;
  void SetPal(int ls, const std::u16string& shu, int index, int32_t v) {
    palette[{ls, shu, index}] = v;
  }
  // Every sky layer shown, with colours of its own.
  void ShowAll();
  void Clear() { calls.clear(); }
};

// A fresh folder of the running test's own under the build's test-settings
// (tests of one program run side by side).
std::filesystem::path TestFolder(const char* prefix);

// A new fake control reporting into log.
platform::RefPtr<platform::DispatchObject> MakeFakeBox(std::shared_ptr<BoxLog> log);

// Installs the fake as the sky engine's way of making controls for its
// lifetime (place-name controls are refused with error 429 unless the log
// asks for the stand-in one).
class ScopedFakeBox {
 public:
  ScopedFakeBox();
  ~ScopedFakeBox();
  std::shared_ptr<BoxLog> log = std::make_shared<BoxLog>();
};

}  // namespace sky_test

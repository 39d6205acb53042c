#pragma once
// A stand-in composite control for driving the main window without the
// control libraries: it records every member call (its name - a let is
// "let Name" - and its arguments), answers the start-up so that the window
// comes up (MS_Init0 fills the image list as the place-name control does),
// and raises the control's events at the window.
#include <functional>
#include <string>
#include <vector>

#include "hostapi/ZarvoBoxControl.h"
#include "placeui/CfmIml.h"
#include "platform/Dispatch.h"
#include "platform/ImageList.h"
#include "runtime/Cp932.h"
#include "runtime/Variant.h"

namespace boxfake {

struct Call {
  std::string name;
  platform::Args args;
};

class FakeBox final : public platform::DispatchObject {
 public:
  std::vector<Call> calls;
  platform::DispatchObject* sink = nullptr;
  // Runs after each call is noted, inside it, as the real control answers
  // some requests with its events before it returns.
  std::function<void(const Call&)> onCall;

  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  int32_t Invoke(platform::DispId id, platform::InvokeKind kind, platform::Args& args, runtime::Variant& result,
                 std::string&) noexcept override {
    std::string name = "?";
    for (const auto& m : hostapi::ZarvoBoxMemberList())
      if (m.id == id && m.kind == kind)
        name = (kind == platform::InvokeKind::PropertyLet ? "let " : "") + std::string(m.name.begin(), m.name.end());
    calls.push_back({name, args});
    if (name == "MS_Init1B") result = runtime::Variant(true);
    if (onCall) {
      const Call noted = calls.back();  // the answer may note further calls
      onCall(noted);
    }
    try {
      if (name == "MS_Init0" && args.size() > 4)
        if (auto* iml = args[4].objectAs<platform::ImageList>()) CfmIml().Init(*iml);
    } catch (...) {
    }
    return 0;
  }
  int32_t Advise(platform::DispatchObject& s, uint32_t& cookie) noexcept override {
    sink = &s;
    cookie = 1;
    return 0;
  }
  int32_t Unadvise(uint32_t) noexcept override {
    sink = nullptr;
    return 0;
  }

  void Raise(platform::DispId id, platform::Args args) {
    if (!sink) return;
    runtime::Variant r;
    std::string detail;
    sink->Invoke(id, platform::InvokeKind::Method, args, r, detail);
  }

  // The calls named `name` since the last Clear, oldest first.
  std::vector<platform::Args> Of(const std::string& name) const {
    std::vector<platform::Args> out;
    for (const Call& c : calls)
      if (c.name == name) out.push_back(c.args);
    return out;
  }
  // The numbered requests as "cmd,pval,pstr" (a value left out as 0 or "").
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
      if (c.name != "Command") continue;
      auto at = [&](size_t i) { return i < c.args.size() && !c.args[i].isMissing() ? c.args[i] : runtime::Variant(); };
      out.push_back(std::to_string(at(0).toInt32()) + "," + std::to_string(at(1).isEmpty() ? 0 : at(1).toInt32()) + "," +
                    runtime::ToUtf8(at(2).isEmpty() ? runtime::ustring() : at(2).toString()));
    }
    return out;
  }
  void Clear() { calls.clear(); }

 private:
  uint32_t refs_ = 0;
};

}  // namespace boxfake

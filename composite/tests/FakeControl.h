#pragma once
// A stand-in for an inner control on the dispatch boundary: it notes every
// call (as "<who>.<member>" and, for Command, "<who>.Command <cmd>") into a
// shared log, answers from the test's handlers by member name, and raises
// events to the sink connected to it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/MemberTable.h"
#include "runtime/Variant.h"

namespace composite_test {

class FakeControl final : public platform::DispatchObject {
 public:
  using Handler = std::function<runtime::Variant(platform::Args&)>;

  FakeControl(std::string who, std::vector<platform::MemberInfo> members,
              std::vector<std::string>& log)
      : who_(std::move(who)), members_(std::move(members)), log_(log) {}

  // Answers of a member by its wire name (a let is "let Name").
  std::map<std::string, Handler> on;
  platform::DispatchObject* sink = nullptr;

  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  int32_t Invoke(platform::DispId id, platform::InvokeKind kind, platform::Args& args,
                 runtime::Variant& result, std::string& detail) noexcept override {
    std::string name = NameOf(id, kind);
    std::string entry = who_ + "." + name;
    if (name == "Command" && !args.empty()) entry += " " + std::to_string(runtime::VariantAs<int>(args[0]));
    log_.push_back(entry);
    auto it = on.find(name);
    if (it == on.end()) return 0;
    try {
      result = it->second(args);
      return 0;
    } catch (const runtime::Error& e) {
      detail = e.what();
      return e.number;
    }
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

  // Raises event id with args to the connected sink; by-reference answers
  // come back in args.
  void Raise(platform::DispId id, platform::Args& args) {
    if (!sink) return;
    runtime::Variant r;
    std::string detail;
    sink->Invoke(id, platform::InvokeKind::Method, args, r, detail);
  }

 private:
  std::string NameOf(platform::DispId id, platform::InvokeKind kind) const {
    for (const auto& m : members_)
      if (m.id == id && m.kind == kind) {
        std::string n(m.name.begin(), m.name.end());
        return kind == platform::InvokeKind::PropertyLet ? "let " + n : n;
      }
    return "?";
  }

  std::string who_;
  std::vector<platform::MemberInfo> members_;
  std::vector<std::string>& log_;
  uint32_t refs_ = 0;
};

}  // namespace composite_test

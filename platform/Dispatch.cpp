/*
 * Carries calls and events between a host and a control, turning exceptions into error numbers on
 * the failing side and back into exceptions for the caller. A host's call goes from ControlProxy
 * through the free Invoke to ControlObject::Invoke, which finds the member, prepares the arguments
 * and runs its handler. Events go the other way, from RaiseEvent through a sink's Invoke to
 * OnEvent. The cookie from Advise ties a connection to its proxy, and 0 stands for no connection.
 */
#include "platform/Dispatch.h"

#include <algorithm>
#include <new>

#include "platform/ControlFactory.h"

namespace platform {

namespace {

// Runs f, turning whatever it throws into an error number and detail, so
// that nothing is thrown across the boundary.
template <class F>
int32_t Guarded(std::string& detail, F&& f) noexcept {
  try {
    f();
    return 0;
  } catch (const runtime::Error& e) {
    // Copying the text may itself run out of memory, and an exception leaving this noexcept
    // function would end the program.
    try {
      detail = e.what();
    } catch (...) {
    }
    // An error numbered 0 would read as success to the caller.
    return e.number != 0 ? e.number : runtime::ErrInternal;
  } catch (const std::bad_alloc&) {
    return runtime::ErrOutOfMemory;
  } catch (const std::exception& e) {
    try {
      detail = e.what();
    } catch (...) {
    }
    return runtime::ErrInternal;
  } catch (...) {
    return runtime::ErrInternal;
  }
}

// Keeps a control alive while one of its calls or events runs.
class SelfHold {
 public:
  explicit SelfHold(ControlObject& o) : o_(o) { o_.AddRef(); }
  ~SelfHold() { o_.Release(); }

 private:
  ControlObject& o_;
};

}  // namespace

namespace dispatch_detail {

void Throw(int32_t number, const std::string& detail) {
  // The detail of a runtime::Error starts with the number's own text; take
  // only what the failing side added.
  const std::string text = runtime::ErrorText(number);
  if (detail.empty() || detail == text) throw runtime::Error(number);
  // With the text "Bad call" (8 characters), "Bad call: slot 2" passes and substr(10) leaves "slot
  // 2". A bare "Bad call: " is not longer than 10 and is thrown whole below.
  if (detail.size() > text.size() + 2 && detail.compare(0, text.size(), text) == 0 &&
      detail.compare(text.size(), 2, ": ") == 0)
    throw runtime::Error(number, detail.substr(text.size() + 2));
  throw runtime::Error(number, detail);
}

}  // namespace dispatch_detail

runtime::Variant Invoke(DispatchObject& object, DispId id, InvokeKind kind, Args& args) {
  runtime::Variant result;
  std::string detail;
  if (int32_t err = object.Invoke(id, kind, args, result, detail)) dispatch_detail::Throw(err, detail);
  return result;
}

// ---- EventSink ----------------------------------------------------------------

int32_t EventSink::Invoke(DispId id, InvokeKind, Args& args, runtime::Variant& result,
                          std::string& detail) noexcept {
  result = runtime::Variant();
  return Guarded(detail, [&] { OnEvent(id, args); });
}

// ---- ControlProxy ---------------------------------------------------------------

ControlProxy::ControlProxy(runtime::ustring_view className)
    : object_(ControlFactory::Create(className)) {}

ControlProxy::ControlProxy(RefPtr<DispatchObject> object) : object_(std::move(object)) {}

ControlProxy::ControlProxy(ControlProxy&& o) noexcept
    : object_(std::move(o.object_)), cookie_(std::exchange(o.cookie_, 0)) {}

ControlProxy& ControlProxy::operator=(ControlProxy&& o) noexcept {
  if (this != &o) {
    // The old connection must end while object_ and cookie_ still belong together, since a cookie
    // means something only to the object that gave it.
    Reset();
    object_ = std::move(o.object_);
    cookie_ = std::exchange(o.cookie_, 0);
  }
  return *this;
}

ControlProxy::~ControlProxy() { Reset(); }

DispatchObject& ControlProxy::held() const {
  if (!object_) throw runtime::Error(runtime::ErrObjectNotSet);
  return *object_;
}

void ControlProxy::Connect(DispatchObject& sink) {
  DispatchObject& o = held();
  // The old sink goes first, so if Advise fails the proxy is left with no connection.
  Disconnect();
  uint32_t cookie = 0;
  if (int32_t err = o.Advise(sink, cookie)) throw runtime::Error(err);
  cookie_ = cookie;
}

void ControlProxy::Disconnect() noexcept {
  if (object_ && cookie_) object_->Unadvise(cookie_);
  cookie_ = 0;
}

void ControlProxy::Reset() noexcept {
  Disconnect();
  object_.reset();
}

runtime::Variant ControlProxy::Invoke(DispId id, InvokeKind kind, Args& args) {
  return platform::Invoke(held(), id, kind, args);
}

// ---- ControlObject --------------------------------------------------------------

ControlObject::ControlObject(const MemberTable& members, bool hasEvents)
    : members_(members), hasEvents_(hasEvents) {}

ControlObject::~ControlObject() {
  for (const Sink& s : sinks_) s.sink->Release();
  // Runs after the derived class's destructor, so the library counts as in use until that code is
  // done.
  if (module_) module_->objects.fetch_sub(1);
}

void ControlObject::AttachModule(ModuleState& module) noexcept {
  // Counts the object once only, to match the single decrement in the destructor.
  if (module_) return;
  module_ = &module;
  module_->objects.fetch_add(1);
}

uint32_t ControlObject::AddRef() noexcept { return ++refs_; }

uint32_t ControlObject::Release() noexcept {
  // Kept in a local because refs_ is gone after the delete.
  const uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

int32_t ControlObject::Invoke(DispId id, InvokeKind kind, Args& args, runtime::Variant& result,
                              std::string& detail) noexcept {
  // Outlives the handler below; its release on return may delete this object, so nothing may touch
  // members after it.
  SelfHold hold(*this);
  return Guarded(detail, [&] {
    const MemberInfo* m = members_.Find(id, kind);
    if (!m || !m->handler) throw runtime::Error(runtime::ErrNotSupported);
    MemberTable::Prepare(*m, args);
    // Held in a local so that a throwing handler leaves the caller's result as it was.
    runtime::Variant r = m->handler(*this, args);
    if (m->result == runtime::vbEmpty) {
      result = runtime::Variant();
    } else {
      MemberTable::Coerce(r, m->result);
      result = std::move(r);
    }
  });
}

int32_t ControlObject::Advise(DispatchObject& sink, uint32_t& cookie) noexcept {
  if (!hasEvents_) return runtime::ErrNotSupported;
  std::string ignored;
  return Guarded(ignored, [&] {
    // Room is made before the reference is taken: if this throws, no reference leaks, and
    // push_back then has no need to allocate.
    sinks_.reserve(sinks_.size() + 1);
    sink.AddRef();
    cookie = nextCookie_++;
    // After 4294967295 the counter wraps to 0, which is skipped.
    if (nextCookie_ == 0) nextCookie_ = 1;
    sinks_.push_back({cookie, &sink});
  });
}

int32_t ControlObject::Unadvise(uint32_t cookie) noexcept {
  auto it = std::find_if(sinks_.begin(), sinks_.end(),
                         [&](const Sink& s) { return s.cookie == cookie; });
  // The connection point's own answer for a cookie it never gave.
  if (it == sinks_.end()) return runtime::ErrInvalidCall;
  DispatchObject* sink = it->sink;
  // The entry goes before the release, so code run by Release finds the list already up to date.
  sinks_.erase(it);
  sink->Release();
  return 0;
}

int32_t ControlObject::RaiseEvent(DispId id, Args& args) {
  if (sinks_.empty()) return 0;
  SelfHold hold(*this);
  runtime::Variant ignored;
  std::string detail;
  if (sinks_.size() == 1) {
    // Holds the sink through its handler, which may disconnect it and change sinks_.
    RefPtr<DispatchObject> sink(sinks_.front().sink);
    return sink->Invoke(id, InvokeKind::Method, args, ignored, detail);
  }
  // Handlers may connect or disconnect sinks while the event runs: go by a
  // copy, and skip a sink that was disconnected meanwhile.
  const std::vector<Sink> order = sinks_;
  int32_t first = 0;
  // With cookies 1, 2, 3, if the handler of 1 disconnects 2 and connects 4, then 2 is skipped, 3
  // still runs and 4 waits for the next event.
  for (const Sink& s : order) {
    auto still = std::find_if(sinks_.begin(), sinks_.end(),
                              [&](const Sink& c) { return c.cookie == s.cookie; });
    if (still == sinks_.end()) continue;
    RefPtr<DispatchObject> sink(s.sink);
    detail.clear();
    int32_t err = sink->Invoke(id, InvokeKind::Method, args, ignored, detail);
    if (err && !first) first = err;
  }
  return first;
}

}  // namespace platform

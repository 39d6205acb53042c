#include "FakeBox.h"

#include <gtest/gtest.h>

#include <atomic>

#include "hostapi/ZarvoGnTable.h"
#include "hostkit/ControlMaker.h"
#include "runtime/Error.h"

namespace sky_test {

using hostapi::ZarvoBoxDispId;
using hostapi::ZarvoBoxEventId;
using runtime::Variant;

// The pointers lead into calls itself, not to copies, so use them before the log changes.
std::vector<const Call*> BoxLog::Of(platform::DispId id) const {
  std::vector<const Call*> out;
  for (const Call& c : calls)
    if (c.id == id) out.push_back(&c);
  return out;
}

std::vector<int> BoxLog::Commands() const {
  std::vector<int> out;
  for (const Call* c : Of(ZarvoBoxDispId::Command)) out.push_back(c->args[0].toInt32());
  return out;
}

// An entry that was never set reads as 0, the same as one stored as 0.
int32_t BoxLog::Pal(int ls, const std::u16string& shu, int index) const {
  auto it = palette.find({ls, shu, index});
  return it == palette.end() ? 0 : it->second;
}

void BoxLog::ShowAll() {
  for (int layer = 1; layer <= 11; ++layer) {
    SetPal(1, u"3", layer, -1);
    // The same value goes into all three colour bytes: layer 1 gives 0x141414 and layer 11 gives
    // 0xDCDCDC (220). From layer 13 on, 20 per layer would overflow a byte.
    SetPal(1, u"1", layer, 0x010101 * (layer * 20));
  }
}

// Call this only while a test runs, since the folder is named after the current test and gtest has
// no test info outside one.
std::filesystem::path TestFolder(const char* prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(ZARVO_BINARY_DIR) / "test-settings" /
                                    (std::string(prefix) + "-" + info->test_suite_name() + "." +
                                     info->name());
  // Clears what an earlier run left, so that old settings cannot influence this one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

class FakeBox final : public platform::DispatchObject {
 public:
  explicit FakeBox(std::shared_ptr<BoxLog> log) : log_(std::move(log)) {}
  // The raise function captures this box, and the log may live longer than the box.
  ~FakeBox() { log_->raise = nullptr; }

  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    // The count is kept in a local because the members are gone after the delete.
    const uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  // Holds one sink as a plain pointer without a reference: a second Advise replaces the first, and
  // the sink must stay alive until Unadvise.
  int32_t Advise(platform::DispatchObject& sink, uint32_t& cookie) noexcept override {
    sink_ = &sink;
    cookie = 1;
    log_->raise = [this](platform::DispId id, platform::Args& args) {
      Variant r;
      std::string detail;
      if (sink_) sink_->Invoke(id, platform::InvokeKind::Method, args, r, detail);
    };
    return 0;
  }
  int32_t Unadvise(uint32_t) noexcept override {
    sink_ = nullptr;
    log_->raise = nullptr;
    return 0;
  }

  // Being noexcept, this turns a runtime::Error into its number and text; an exception of another
  // type would end the process. The call is logged before it is answered, so a failing call is
  // recorded too.
  int32_t Invoke(platform::DispId id, platform::InvokeKind kind, platform::Args& args,
                 Variant& result, std::string& detail) noexcept override {
    try {
      log_->calls.push_back({id, kind, args});
      Answer(id, args, result);
      return 0;
    } catch (const runtime::Error& e) {
      detail = e.what();
      return e.number;
    }
  }

 private:
  // Takes its arguments by value, so what the sink writes into them is dropped, while the log's
  // raise function hands such changes back to the test.
  void Raise(platform::DispId id, platform::Args args) {
    if (!sink_) return;
    Variant r;
    std::string detail;
    sink_->Invoke(id, platform::InvokeKind::Method, args, r, detail);
  }

  void Answer(platform::DispId id, platform::Args& args, Variant& result) {
    using D = ZarvoBoxDispId;
    switch (id) {
      case D::Pal_Get:
        result = Variant(log_->Pal(args[0].toInt16(), args[1].toString(), args[2].toInt16()));
        return;
      case D::Pal_Set:
        log_->SetPal(args[0].toInt16(), args[1].toString(), args[2].toInt16(), args[3].toInt32());
        return;
      case D::MP_Px:
        log_->px = args[0].toInt32();
        return;
      case D::MP_Py:
        log_->py = args[0].toInt32();
        return;
      case D::MP_HOUI:
        log_->houi = args[0].toFloat();
        return;
      case D::LP_LHTtoPICXY:
        // Converts in place, dividing by 1000 and flipping y: (-900000, 300000) becomes (-900,
        // -300). Integer division drops the fraction.
        args[0] = Variant(int32_t(args[0].toInt32() / 1000));
        args[1] = Variant(int32_t(-args[1].toInt32() / 1000));
        result = Variant(0.0f);
        return;
      case D::Command:
        result = Variant(int16_t(0));
        // The events reach the sink before this Command call returns, so the control is re-entered
        // in the middle of its own call. The view they report is the one last stored in the log.
        if (args[0].toInt16() == 23 && log_->raiseDrawing) {
          Raise(ZarvoBoxEventId::Command, {Variant(int16_t(105)), Variant(int32_t(0)), Variant(runtime::ustring())});
          Raise(ZarvoBoxEventId::Command, {Variant(int16_t(106)), Variant(int32_t(0)), Variant(runtime::ustring())});
          Raise(ZarvoBoxEventId::MapHyojiSub1, {Variant(log_->px), Variant(log_->py), Variant(log_->bai),
                                                Variant(log_->houi), Variant(0.0f)});
        }
        return;
      case D::Pset_LineMake:
      case D::Pset_Set:
      case D::Pset_Set2:
      case D::Pset_Set3:
      case D::MS_Init1B:
        result = Variant(true);
        return;
      // Other members succeed and leave the result as the caller passed it.
      default:
        return;
    }
  }

  std::shared_ptr<BoxLog> log_;
  std::atomic<uint32_t> refs_{0};
  platform::DispatchObject* sink_ = nullptr;
};

// The place-name control's stand-in: only its search dialog answers.
class FakeGn final : public platform::DispatchObject {
 public:
  explicit FakeGn(std::shared_ptr<BoxLog> log) : log_(std::move(log)) {}
  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    const uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  int32_t Advise(platform::DispatchObject&, uint32_t& cookie) noexcept override {
    cookie = 1;
    return 0;
  }
  int32_t Unadvise(uint32_t) noexcept override { return 0; }
  int32_t Invoke(platform::DispId id, platform::InvokeKind, platform::Args& args, Variant& result,
                 std::string&) noexcept override {
    if (id == hostapi::ZarvoGnDispId::GetShsSI) {
      // Counts cancelled dialogs too; on a cancel the arguments stay untouched and the result is
      // False.
      ++log_->gnAsked;
      if (!log_->gnCancel) {
        args[1] = Variant(runtime::ustring(u"picked"));
        args[2] = Variant(log_->gnX);
        args[3] = Variant(log_->gnY);
      }
      result = Variant(!log_->gnCancel);
    }
    return 0;
  }

 private:
  std::shared_ptr<BoxLog> log_;
  std::atomic<uint32_t> refs_{0};
};

}  // namespace

platform::RefPtr<platform::DispatchObject> MakeFakeBox(std::shared_ptr<BoxLog> log) {
  // The count starts at 0, so this relies on the RefPtr constructor, not Adopt, to take the first
  // reference.
  return platform::RefPtr<platform::DispatchObject>(new FakeBox(std::move(log)));
}

ScopedFakeBox::ScopedFakeBox() {
  auto keep = log;
  hostkit::SetControlMaker([keep](runtime::ustring_view name) -> platform::RefPtr<platform::DispatchObject> {
    if (name == hostapi::ZarvoBoxNames::Class) return MakeFakeBox(keep);
    // gnPlace is read at each creation, so a test can still set it after the fixture is built;
    // without it the control fails as one that cannot be created.
    if (name == hostapi::ZarvoGnNames::Class && keep->gnPlace)
      return platform::RefPtr<platform::DispatchObject>(new FakeGn(keep));
    throw runtime::Error(runtime::ErrCannotCreateObject, "no such control in the tests");
  });
}

// Leaves no maker at all instead of restoring an earlier one, so two of these must not overlap.
ScopedFakeBox::~ScopedFakeBox() { hostkit::SetControlMaker({}); }

}  // namespace sky_test

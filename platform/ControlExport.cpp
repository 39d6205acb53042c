/*
 * Serves a control library's entry points: they register and unregister its classes, hand out
 * class factories and tell whether the library may be unloaded. GetClassObject looks a class id up
 * in the table and returns a Factory, whose CreateInstance makes the object and attaches it to the
 * ModuleState. That state also holds the lock count that factories and LockServer change and
 * CanUnloadNow reads. Failures leave as error numbers, with 0 for success.
 */
#include "platform/ControlExport.h"

#include <dlfcn.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "runtime/Error.h"

namespace platform::control_export {

namespace {

// The class factory of one class of a library. Made and freed here; it
// counts as a lock on the library while it lives, because it calls into it.
class Factory final : public ClassFactoryObject {
 public:
  // Both arguments are kept by reference, so the class table and the module state must outlive the
  // factory.
  Factory(const ClassEntry& entry, ModuleState& module) : entry_(entry), module_(module) {
    module_.locks.fetch_add(1);
  }
  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    // The count is copied first because refs_ is gone once the factory has deleted itself.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  int32_t CreateInstance(DispatchObject*& object, std::string& detail) noexcept override {
    object = nullptr;
    try {
      ControlObject* o = entry_.create();
      o->AttachModule(module_);
      object = o;
      return 0;
    } catch (const runtime::Error& e) {
      // Copying the message can itself throw, which would end the program in a noexcept method;
      // the text is then given up and the number still returned.
      try {
        detail = e.what();
      } catch (...) {
      }
      return e.number ? e.number : runtime::ErrInternal;
    } catch (const std::bad_alloc&) {
      return runtime::ErrOutOfMemory;
    } catch (...) {
      return runtime::ErrInternal;
    }
  }
  int32_t LockServer(bool lock) noexcept override {
    if (lock) module_.locks.fetch_add(1);
    else module_.locks.fetch_sub(1);
    return 0;
  }

 private:
  ~Factory() { module_.locks.fetch_sub(1); }
  const ClassEntry& entry_;
  ModuleState& module_;
  uint32_t refs_ = 1;
};

std::filesystem::path LibraryPath(const void* anchor) {
  Dl_info info{};
  if (!dladdr(anchor, &info) || !info.dli_fname || !*info.dli_fname)
    throw runtime::Error(runtime::ErrFileNotFound, "library of the control classes");
  std::error_code ec;
  auto p = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) throw runtime::Error(runtime::ErrFileNotFound, info.dli_fname);
  return p;
}

template <class F>
int32_t Guarded(F&& f) noexcept {
  try {
    f();
    return 0;
  } catch (const runtime::Error& e) {
    // An error numbered 0 would read as success, so it becomes ErrInternal.
    return e.number ? e.number : runtime::ErrInternal;
  } catch (const std::bad_alloc&) {
    return runtime::ErrOutOfMemory;
  } catch (...) {
    return runtime::ErrInternal;
  }
}

}  // namespace

int32_t RegisterServer(std::span<const ClassEntry> classes, const void* anchor) noexcept {
  return Guarded([&] {
    const auto library = LibraryPath(anchor);
    for (const ClassEntry& c : classes) {
      const ControlClassInfo& i = *c.info;
      // The ids are computed from the names, and GetClassObject computes the class id the same
      // way, so renaming a class changes its id.
      ControlRegistry::Register({runtime::ustring(i.className), ClassId::FromName(i.className),
                                 library, runtime::ustring(i.interfaceName),
                                 ClassId::FromName(i.interfaceName), runtime::ustring(i.eventsName),
                                 i.eventsName.empty() ? ClassId{} : ClassId::FromName(i.eventsName)});
    }
  });
}

int32_t UnregisterServer(std::span<const ClassEntry> classes, const void* anchor) noexcept {
  return Guarded([&] {
    const auto library = LibraryPath(anchor);
    for (const ClassEntry& c : classes) ControlRegistry::Unregister(c.info->className, library);
  });
}

int32_t GetClassObject(std::span<const ClassEntry> classes, ModuleState& module,
                       const ClassId* clsid, const ClassId* iid, void** object) noexcept {
  if (!object) return runtime::ErrInvalidCall;
  *object = nullptr;
  if (!clsid || !iid) return runtime::ErrInvalidCall;
  return Guarded([&] {
    for (const ClassEntry& c : classes) {
      if (ClassId::FromName(c.info->className) != *clsid) continue;
      if (*iid != ClassFactoryInterfaceId()) throw runtime::Error(runtime::ErrNoInterface);
      // The factory starts with a count of 1, which belongs to the caller; the matching Release
      // frees it.
      auto* f = new Factory(c, module);
      *object = static_cast<ClassFactoryObject*>(f);
      return;
    }
    throw runtime::Error(runtime::ErrCannotCreateObject);
  });
}

int32_t CanUnloadNow(const ModuleState& module) noexcept {
  // 0 allows unloading and 1 refuses it: with no objects but one live factory, locks is 1 and the
  // answer is 1.
  return module.objects.load() == 0 && module.locks.load() == 0 ? 0 : 1;
}

}  // namespace platform::control_export

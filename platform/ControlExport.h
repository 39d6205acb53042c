#pragma once
// What a control library includes to become one. In one source file of the
// library, name its classes once:
//
//   ZARVO_CONTROL_LIBRARY(ZarvoMpControl)
//
// Each class derives from platform::ControlObject, can be made with its
// default constructor, and states its names:
//
//   static constexpr platform::ControlClassInfo kClass{
//       u"ZarvoMp.ZarvoMpControl", u"_ZarvoMpControl", u"__ZarvoMpControl"};
//
// The macro defines the four entry points with C linkage and default
// visibility:
//   DllRegisterServer    records every class in the registry file
//                        (ControlRegistry) with this library's own path;
//   DllUnregisterServer  removes the records that name this library;
//   DllGetClassObject    the class factory of a class identifier, for the
//                        interface ClassFactoryInterfaceId(); 429 for a class
//                        the library does not have, 430 for another interface;
//   DllCanUnloadNow      0 when no object or factory of the library lives.
// Identifiers are ClassId::FromName of the class and interface names. The
// entry points answer error numbers and never throw.
//
// Build the library with zarvo_control_library() (platform/ControlLibrary.cmake):
// it hides everything else, so the library exports these four and nothing
// more.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ControlFactory.h"
#include "platform/ControlRegistry.h"
#include "platform/Dispatch.h"

namespace platform {

struct ControlClassInfo {
  std::u16string_view className;      // "ZarvoMp.ZarvoMpControl"
  std::u16string_view interfaceName;  // "_ZarvoMpControl"
  std::u16string_view eventsName;     // "__ZarvoMpControl"; empty without events
};

namespace control_export {

struct ClassEntry {
  const ControlClassInfo* info;
  ControlObject* (*create)();
};

template <class T>
ControlObject* Make() {
  return new T();
}

template <class... T>
inline constexpr std::array<ClassEntry, sizeof...(T)> Entries{ClassEntry{&T::kClass, &Make<T>}...};

// The work of the entry points; anchor is any address inside the library
// (it tells the library's own path).
int32_t RegisterServer(std::span<const ClassEntry> classes, const void* anchor) noexcept;
int32_t UnregisterServer(std::span<const ClassEntry> classes, const void* anchor) noexcept;
int32_t GetClassObject(std::span<const ClassEntry> classes, ModuleState& module,
                       const ClassId* clsid, const ClassId* iid, void** object) noexcept;
int32_t CanUnloadNow(const ModuleState& module) noexcept;

}  // namespace control_export

}  // namespace platform

#define ZARVO_CONTROL_EXPORT extern "C" __attribute__((visibility("default")))

#define ZARVO_CONTROL_LIBRARY(...)                                                             \
  namespace {                                                                                  \
  ::platform::ModuleState zarvo_control_module;                                                \
  constexpr const auto& zarvo_control_classes = ::platform::control_export::Entries<__VA_ARGS__>; \
  }                                                                                            \
  ZARVO_CONTROL_EXPORT int32_t DllRegisterServer() {                                           \
    return ::platform::control_export::RegisterServer(zarvo_control_classes,                   \
                                                      &zarvo_control_module);                  \
  }                                                                                            \
  ZARVO_CONTROL_EXPORT int32_t DllUnregisterServer() {                                         \
    return ::platform::control_export::UnregisterServer(zarvo_control_classes,                 \
                                                        &zarvo_control_module);                \
  }                                                                                            \
  ZARVO_CONTROL_EXPORT int32_t DllGetClassObject(const ::platform::ClassId* clsid,             \
                                                 const ::platform::ClassId* iid, void** object) { \
    return ::platform::control_export::GetClassObject(zarvo_control_classes,                   \
                                                      zarvo_control_module, clsid, iid, object); \
  }                                                                                            \
  ZARVO_CONTROL_EXPORT int32_t DllCanUnloadNow() {                                             \
    return ::platform::control_export::CanUnloadNow(zarvo_control_module);                     \
  }                                                                                            \
  static_assert(true, "")

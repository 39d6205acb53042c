#pragma once
// ControlFactory: creates a control by its class name from the library that
// provides it, as a host does: it never links a control library.
//
// A class name is "<Library>.<Class>" (ControlRegistry::IsClassName). The
// library is looked for, in this order:
//   1. next to the running program: lib<Library>.so in the folder of the
//      program's executable (letter case ignored), with the class
//      identifier ClassId::FromName(class name);
//   2. at the path registered for the class (ControlRegistry), with the
//      registered class identifier, when that path is absolute and a file.
// Nothing else is ever loaded: not the current folder, not the library
// search path, not a path made from anything but these two. The first
// place whose library provides the class makes the object.
//
// A library is loaded once and stays loaded until FreeUnusedLibraries finds
// it without live objects. It must export the four entry points of
// platform/ControlExport.h.
//
// Errors (runtime::Error): 429 when the name is not a class name or no
// place provides the class (the detail says what was tried); the error of
// the control's own construction when that fails.
//
// One user-interface thread; a control may create other controls while it
// is being made.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ControlRegistry.h"
#include "platform/Dispatch.h"
#include "runtime/Strings.h"

namespace platform {

// The class factory a library hands out for one of its classes.
class ClassFactoryObject {
 public:
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  // A new object holding one reference for the caller; or an error number
  // and its detail.
  virtual int32_t CreateInstance(DispatchObject*& object, std::string& detail) noexcept = 0;
  // Keeps the library loaded while locked (counted).
  virtual int32_t LockServer(bool lock) noexcept = 0;

 protected:
  ~ClassFactoryObject() = default;
};

// The interface identifier DllGetClassObject is asked for: a library built
// against another shape of ClassFactoryObject answers 430 for it.
ClassId ClassFactoryInterfaceId();

// The entry points of a control library (C linkage; platform/ControlExport.h
// defines them). Each answers 0 on success, else an error number;
// DllCanUnloadNow answers 0 when the library has no live objects or locks,
// 1 otherwise.
using DllRegisterServerFn = int32_t (*)();
using DllUnregisterServerFn = int32_t (*)();
using DllGetClassObjectFn = int32_t (*)(const ClassId* clsid, const ClassId* iid, void** object);
using DllCanUnloadNowFn = int32_t (*)();

namespace ControlFactory {

// A new instance of className (see above).
RefPtr<DispatchObject> Create(runtime::ustring_view className);

// The folder of the running program's executable; nullopt when the system
// does not tell (then nothing is loaded from there).
std::optional<std::filesystem::path> ProgramFolder();

// Unloads every loaded control library whose DllCanUnloadNow allows it.
// Answers how many were unloaded.
int FreeUnusedLibraries();

}  // namespace ControlFactory

}  // namespace platform

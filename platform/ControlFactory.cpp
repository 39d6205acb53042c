/*
 * Create turns a class name into at most two candidate places, the program's folder first and the
 * registered path second, and asks each library's DllGetClassObject for a class factory until one
 * hands it out. Load keeps one entry per real file in the Loaded list, so later calls reuse the
 * handle and the function pointers. FreeUnusedLibraries takes entries out again, after which a
 * Library pointer to them is no longer valid. Nothing here locks the list, so the calls belong on
 * one thread.
 */
#include "platform/ControlFactory.h"

#include <dlfcn.h>

#include <list>
#include <system_error>
#include <vector>

#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace platform {

namespace fs = std::filesystem;
using runtime::ustring;
using runtime::ustring_view;

// The "/1" is part of the hashed text, so changing it gives a new identifier that libraries using
// the old one do not match.
ClassId ClassFactoryInterfaceId() {
  static const ClassId id = ClassId::FromName(u"platform.ClassFactoryObject/1");
  return id;
}

namespace ControlFactory {

namespace {

struct Library {
  fs::path path;  // canonical
  void* handle = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Lives as long as the process: libraries stay loaded to the end, and no
// destructor may run after objects of theirs that outlive main. A list, so
// that an entry stays put while a control being made loads another.
std::list<Library>& Loaded() {
  static auto* loaded = new std::list<Library>();
  return *loaded;
}

template <class F>
F Symbol(void* handle, const char* name) {
  return reinterpret_cast<F>(dlsym(handle, name));
}

// The library at path (absolute), loaded now if it was not; null with why
// set when it cannot be loaded or is not a control library.
Library* Load(const fs::path& path, std::string& why) {
  std::error_code ec;
  // canonical needs an existing file and resolves symbolic links, so two paths to one file meet in
  // the same entry.
  const fs::path canonical = fs::canonical(path, ec);
  if (ec) {
    why = path.string() + ": " + ec.message();
    return nullptr;
  }
  for (Library& l : Loaded())
    if (l.path == canonical) return &l;
  // RTLD_NOW reports unresolved functions here instead of at a later call. RTLD_LOCAL keeps the
  // entry points, which have the same names in every control library, out of the symbol lookup of
  // libraries loaded later.
  void* handle = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    why = e ? e : canonical.string();
    return nullptr;
  }
  Library l{canonical, handle, Symbol<DllGetClassObjectFn>(handle, "DllGetClassObject"),
            Symbol<DllCanUnloadNowFn>(handle, "DllCanUnloadNow")};
  // The two register functions are not called from here, but a library without them is refused all
  // the same. The handle is closed because no entry will hold it.
  if (!l.getClassObject || !l.canUnloadNow || !dlsym(handle, "DllRegisterServer") ||
      !dlsym(handle, "DllUnregisterServer")) {
    dlclose(handle);
    why = canonical.string() + ": not a control library";
    return nullptr;
  }
  Loaded().push_back(std::move(l));
  return &Loaded().back();
}

// Folds ASCII letters only; all other bytes of the UTF-8 names must match exactly.
bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// lib<prefix>.so in the program's folder: the exact name, else the one
// entry that differs only in letter case.
std::optional<fs::path> BesideProgram(ustring_view prefix) {
  const auto folder = ProgramFolder();
  if (!folder) return std::nullopt;
  const std::string name = "lib" + runtime::ToUtf8(prefix) + ".so";
  std::error_code ec;
  const fs::path exact = *folder / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  // Reached only without an exact match: for "ZarvoMp" it would take libzarvomp.so. With several
  // such files the first in directory order wins, and an error while reading the folder ends the
  // search.
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameLetters(it->path().filename().string(), name) && it->is_regular_file(ec))
      return it->path();
  }
  return std::nullopt;
}

struct Place {
  fs::path library;
  ClassId classId;
};

}  // namespace

std::optional<fs::path> ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return std::nullopt;
  return exe.parent_path();
}

RefPtr<DispatchObject> Create(ustring_view className) {
  const std::string name = runtime::ToUtf8(className);
  // Checked first because the part before the dot becomes a file name: an identifier holds no
  // slash or dot, so the path stays in the program's folder.
  if (!ControlRegistry::IsClassName(className))
    throw runtime::Error(runtime::ErrCannotCreateObject, "not a class name: " + name);

  std::vector<Place> places;
  if (auto p = BesideProgram(className.substr(0, className.find(u'.'))))
    places.push_back({*p, ClassId::FromName(className)});
  if (auto r = ControlRegistry::Find(className)) {
    std::error_code ec;
    if (fs::is_regular_file(r->library, ec)) places.push_back({r->library, r->classId});
  }

  std::string tried;
  for (const Place& place : places) {
    std::string why;
    Library* lib = Load(place.library, why);
    if (lib) {
      const ClassId iid = ClassFactoryInterfaceId();
      void* raw = nullptr;
      const int32_t err = lib->getClassObject(&place.classId, &iid, &raw);
      if (err == 0 && raw) {
        // Adopt takes over the reference the library handed out, so the factory is released on
        // every way out, a throw included.
        RefPtr<ClassFactoryObject> factory =
            RefPtr<ClassFactoryObject>::Adopt(static_cast<ClassFactoryObject*>(raw));
        DispatchObject* object = nullptr;
        std::string detail;
        // A class that was found but fails to construct ends the search: its own error goes to the
        // caller and the second place is not tried.
        if (int32_t e = factory->CreateInstance(object, detail)) dispatch_detail::Throw(e, detail);
        if (!object) throw runtime::Error(runtime::ErrCannotCreateObject, name);
        return RefPtr<DispatchObject>::Adopt(object);
      }
      why = lib->path.string() + ": " + runtime::ErrorText(err);
    }
    tried += (tried.empty() ? "" : "; ") + why;
  }
  throw runtime::Error(runtime::ErrCannotCreateObject,
                       name + (tried.empty() ? ": no library provides it" : ": " + tried));
}

int FreeUnusedLibraries() {
  auto& loaded = Loaded();
  int n = 0;
  for (auto it = loaded.begin(); it != loaded.end();) {
    // The entry is erased together with dlclose, since its function pointers are dead from then
    // on. erase answers the next entry, so only the other branch advances.
    if (it->canUnloadNow() == 0) {
      dlclose(it->handle);
      it = loaded.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace ControlFactory

}  // namespace platform

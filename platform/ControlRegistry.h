#pragma once
// ControlRegistry: which library provides which control class, kept in the
// settings file "controls.ini" of the settings folder (runtime/Profile.h).
//
// One section per class, named by the class name ("ZarvoMp.ZarvoMpControl"):
//   CLSID=        the class identifier, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
//   Library=      the library's absolute path; bytes outside printable
//                 ASCII and '%', '"', '\'' are written as %XX, so that any
//                 file name survives the code page of the settings file
//   Interface=    name of the dispatch interface, InterfaceID= its identifier
//   Events=       name of the event interface, EventsID= its identifier
// Class names are matched without regard to letter case.
//
// The registry only names libraries; ControlFactory decides what it loads.
// An entry whose CLSID does not read or whose library path is not absolute
// is no registration at all.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace platform {

// A 128-bit identifier of a class or interface.
struct ClassId {
  std::array<uint8_t, 16> bytes{};

  // The identifier that stands for name: the same name gives the same
  // identifier in every program and library (letter case ignored), so
  // hosts and controls agree without exchanging them.
  static ClassId FromName(runtime::ustring_view name);
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; Parse takes the
  // same form in either case and answers nullopt for anything else.
  runtime::ustring ToString() const;
  static std::optional<ClassId> Parse(runtime::ustring_view text);

  bool operator==(const ClassId&) const = default;
};

struct ControlRegistration {
  runtime::ustring className;
  ClassId classId;
  std::filesystem::path library;
  runtime::ustring interfaceName;
  ClassId interfaceId;
  runtime::ustring eventsName;
  ClassId eventsId;

  bool operator==(const ControlRegistration&) const = default;
};

namespace ControlRegistry {

inline constexpr char16_t kFileName[] = u"controls.ini";

// Whether name has the form of a class name: two identifiers (letters,
// digits, '_', not starting with a digit) joined by one '.', the first
// naming the library ("ZarvoMp" for libZarvoMp.so).
bool IsClassName(runtime::ustring_view name);

// The registration of className, if there is a usable one (with the class
// name spelt as it was registered).
std::optional<ControlRegistration> Find(runtime::ustring_view className);
// Every usable registration, in file order.
std::vector<ControlRegistration> All();
// Writes r, replacing what className had. Error 5 for a class name that
// cannot be a section name or a library path that is not absolute; the
// file errors of the settings file.
void Register(const ControlRegistration& r);
// Removes className's registration if it names library (so that removing
// one copy of a library leaves another copy's registration). Answers
// whether one was removed.
bool Unregister(runtime::ustring_view className, const std::filesystem::path& library);

}  // namespace ControlRegistry

}  // namespace platform

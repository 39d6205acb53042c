/*
 * Keeps control registrations as sections of a settings file and converts their parts to and from
 * text. Register writes identifiers through ClassId::ToString and the path through EncodePath;
 * Find and All read them back through Registration, which uses ClassId::Parse and DecodePath and
 * drops records that do not read. Nothing is cached, so each call works on what the settings file
 * functions answer at that moment. ClassId::FromName stands apart from the file: it computes an
 * identifier from a name alone.
 */
#include "platform/ControlRegistry.h"

#include <string>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/Profile.h"

namespace platform {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes both letter cases, though kHex writes upper case only; -1 marks any other character.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// '%' is left out because it starts an escape, so a literal one is written as %25. A space lies
// below 0x21 and becomes %20.
bool Plain(unsigned char c) { return c >= 0x21 && c <= 0x7E && c != '%' && c != '"' && c != '\''; }

ustring EncodePath(const std::filesystem::path& p) {
  ustring out;
  // The bytes must be unsigned: a negative char would give a negative index into kHex. Byte 0xE3
  // becomes "%E3".
  for (unsigned char c : p.native()) {
    if (Plain(c)) {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      out += static_cast<char16_t>(kHex[c >> 4]);
      out += static_cast<char16_t>(kHex[c & 15]);
    }
  }
  return out;
}

// Reverses EncodePath: "%E3" gives 14 * 16 + 3 = 227, the byte 0xE3. Empty text gives an empty
// path, which Registration then refuses as not absolute.
std::optional<std::filesystem::path> DecodePath(ustring_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'%') {
      // Both digits must lie inside the text, so "%4" at the end is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c < 0x80 && c >= 0x21) {
      bytes += static_cast<char>(c);
    } else {
      return std::nullopt;  // not written by Register
    }
  }
  return std::filesystem::path(bytes);
}

// Long enough for any encoded path.
constexpr std::size_t kValueBuffer = 1 << 16;

ustring Read(ustring_view section, ustring_view key) {
  return runtime::GetPrivateProfileString(section, key, u"", ControlRegistry::kFileName,
                                          kValueBuffer);
}

void Write(ustring_view section, ustring_view key, ustring_view value) {
  runtime::WritePrivateProfileString(section, key, value, ControlRegistry::kFileName);
}

bool IsIdentifier(ustring_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    const bool digit = c >= u'0' && c <= u'9';
    // ASCII only, with a digit allowed after the first place: "a9" passes, "9a" does not.
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

}  // namespace

// ---- ClassId --------------------------------------------------------------------

ClassId ClassId::FromName(ustring_view name) {
  // FNV-1a over 128 bits of the upper-cased name, as a version-8 (custom)
  // identifier.
  using u128 = unsigned __int128;
  // The 128-bit FNV prime, 2^88 + 0x13B; the next line holds the matching offset basis. Changing
  // either one changes every identifier.
  const u128 prime = (u128(1) << 88) + 0x13B;
  u128 h = (u128(0x6C62272E07BB0142ull) << 64) | 0x62B821756295C58Dull;
  // Xor comes before the multiplication, as FNV-1a demands. The product wraps modulo 2^128, which
  // unsigned arithmetic guarantees.
  auto mix = [&](uint8_t b) {
    h ^= b;
    h *= prime;
  };
  // The prefix is hashed ahead of every name. Hosts and libraries must use the same one, or their
  // identifiers no longer agree.
  for (char c : std::string_view("zarvo.control:")) mix(static_cast<uint8_t>(c));
  // Upper-casing makes the spelling irrelevant. Each character goes in as two bytes, low one
  // first, so the result does not depend on the machine's byte order.
  for (char16_t c : runtime::UCase(name)) {
    mix(static_cast<uint8_t>(c & 0xFF));
    mix(static_cast<uint8_t>(c >> 8));
  }
  ClassId id;
  // Filled from the end, so bytes[0] holds the most significant byte of the hash.
  for (int i = 15; i >= 0; --i) {
    id.bytes[i] = static_cast<uint8_t>(h & 0xFF);
    h >>= 8;
  }
  // The high half of byte 6 becomes the version, 8: 0x5C turns into 0x8C. The top two bits of byte
  // 8 become the variant, 10: 0xFF turns into 0xBF. That leaves 122 bits of the hash.
  id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x80);
  id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
  return id;
}

ustring ClassId::ToString() const {
  ustring s = u"{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += u'-';
    s += static_cast<char16_t>(kHex[bytes[i] >> 4]);
    s += static_cast<char16_t>(kHex[bytes[i] & 15]);
  }
  s += u'}';
  return s;
}

std::optional<ClassId> ClassId::Parse(ustring_view t) {
  // 38 is two braces, 32 hex digits and four dashes. With the length fixed here, every index the
  // loop uses is in range.
  if (t.size() != 38 || t.front() != u'{' || t.back() != u'}') return std::nullopt;
  ClassId id;
  std::size_t pos = 1;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      if (t[pos] != u'-') return std::nullopt;
      ++pos;
    }
    const int hi = HexValue(t[pos]), lo = HexValue(t[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    id.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    pos += 2;
  }
  return pos == 37 ? std::optional<ClassId>(id) : std::nullopt;
}

// ---- The registry file ------------------------------------------------------------

namespace ControlRegistry {

bool IsClassName(ustring_view name) {
  // Splits at the first dot; a second one fails as part of the class identifier, so "A.B.C" is
  // refused.
  const auto dot = name.find(u'.');
  return dot != ustring_view::npos && IsIdentifier(name.substr(0, dot)) &&
         IsIdentifier(name.substr(dot + 1));
}

namespace {

// The registration under section, a section name as the file spells it.
std::optional<ControlRegistration> Registration(const ustring& section) {
  if (!IsClassName(section)) return std::nullopt;
  const auto clsid = ClassId::Parse(Read(section, u"CLSID"));
  const auto library = DecodePath(Read(section, u"Library"));
  // Only the identifier and the library path are required. The interface and event fields below
  // may be missing and then stay empty or at the default ClassId.
  if (!clsid || !library || !library->is_absolute()) return std::nullopt;
  ControlRegistration r;
  r.className = section;
  r.classId = *clsid;
  r.library = *library;
  r.interfaceName = Read(section, u"Interface");
  r.interfaceId = ClassId::Parse(Read(section, u"InterfaceID")).value_or(ClassId{});
  r.eventsName = Read(section, u"Events");
  r.eventsId = ClassId::Parse(Read(section, u"EventsID")).value_or(ClassId{});
  return r;
}

}  // namespace

std::optional<ControlRegistration> Find(ustring_view className) {
  if (!IsClassName(className)) return std::nullopt;
  // The class as it was registered, whatever the spelling asked for.
  for (const ustring& section : runtime::GetProfileSectionNames(kFileName))
    if (runtime::TextEqual(section, className)) return Registration(section);
  return std::nullopt;
}

std::vector<ControlRegistration> All() {
  std::vector<ControlRegistration> out;
  for (const ustring& section : runtime::GetProfileSectionNames(kFileName))
    if (auto r = Registration(section)) out.push_back(std::move(*r));
  return out;
}

void Register(const ControlRegistration& r) {
  if (!IsClassName(r.className))
    throw runtime::Error(runtime::ErrInvalidCall, "class name " + runtime::ToUtf8(r.className));
  if (!r.library.is_absolute())
    throw runtime::Error(runtime::ErrInvalidCall, "library path " + r.library.string());
  // Removes the whole old section first, so no key of an earlier registration stays behind. Both
  // checks above come before it, so a refused call leaves the file as it was.
  runtime::WritePrivateProfileString(r.className, std::nullopt, std::nullopt, kFileName);
  Write(r.className, u"CLSID", r.classId.ToString());
  Write(r.className, u"Library", EncodePath(r.library));
  Write(r.className, u"Interface", r.interfaceName);
  Write(r.className, u"InterfaceID", r.interfaceId.ToString());
  Write(r.className, u"Events", r.eventsName);
  Write(r.className, u"EventsID", r.eventsId.ToString());
}

bool Unregister(ustring_view className, const std::filesystem::path& library) {
  const auto r = Find(className);
  // Compares the paths as text after folding "." and "..", so "/opt/x/../a.so" equals "/opt/a.so".
  // The disk is not consulted: this works when the library file is already gone, but symbolic
  // links are not resolved.
  if (!r || r->library.lexically_normal() != library.lexically_normal()) return false;
  runtime::WritePrivateProfileString(className, std::nullopt, std::nullopt, kFileName);
  return true;
}

}  // namespace ControlRegistry

}  // namespace platform

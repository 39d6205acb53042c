#pragma once
// CYahoo: sends the current place's name to a web search engine in the
// person's browser, or to the outside postal-code / telephone-area-code
// lookup. One object serves one request: Init reads the settings (section
// "OPTION", through the IniGet event), one search or lookup runs, and the
// release writes the settings back (IniPutStr), defaults included.
//
// Settings (keys of "OPTION", in this order): Inetmode (integer, -1; kept
// and written back, nothing acts on it), Yahoo, Google, Goo, Infoseek (the
// query prefix of each engine, to which the name is appended), QBL (the
// lookup product's program file, "qublook98.exe"; kept and written back,
// never started).
//
// The address of a search is built by SearchAddress and never lets the
// name decide where it goes:
//   - the name is cut at its first NUL character and loses its trailing
//     blanks (the current place arrives as a fixed text of 32 characters,
//     padded with blanks, NULs before any place was current);
//   - it is percent-encoded as UTF-8: every byte but the unreserved
//     letters, digits and "-._~" becomes %XX, so "&", "?", "#", "/" and
//     blanks stay inside the one query value;
//   - the prefix must be an http or https address with a host and a query
//     ("?"), so that what is appended lands in the query; another prefix
//     opens nothing and says which setting is wrong.
// An empty name after that, an empty reading, or an engine word that is none of
// "yahoo", "google", "goo", "infoseek" (any letter case), opens nothing,
// without a message. The address goes to the desktop's opener by argument
// vector (hostkit/WinShell), never through a shell; when the opener
// cannot be started, a message box says so and gives the address.
//
// The lookup product is not part of this system and no library is loaded
// for it (a library found by the normal library search could be planted
// beside the program): every lookup of mode 0 or 1 ends in the product's
// missing-library message; other modes do nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Strings.h"

class CYahoo {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // The stored value of key in section, or def when absent (answer starts
    // as def; an unanswered event keeps it).
    virtual void IniGet(const runtime::ustring& section, const runtime::ustring& key, const runtime::ustring& def,
                        runtime::ustring& answer) {}
    virtual void IniPutStr(const runtime::ustring& section, const runtime::ustring& key,
                           const runtime::ustring& value) {}
  };
  // Hands a finished address to the desktop; the default is the desktop's
  // opener. Tests put a recorder in.
  using Launcher = std::function<void(const std::string& address)>;

  explicit CYahoo(Events* events, Launcher launcher = {});
  ~CYahoo();  // writes the settings (OptionIO "WRITE")
  CYahoo(const CYahoo&) = delete;
  CYahoo& operator=(const CYahoo&) = delete;

  int16_t Inetmode() const { return inetmode_; }
  // Opens the engine's prefix followed by text (for "yahoo" with "&s=o"
  // after it).
  void Boot_SearchEngine(const runtime::ustring& engine, const runtime::ustring& text);
  // Opens the engine's prefix followed by name (see above).
  void Search_Engine(const runtime::ustring& engine, const runtime::ustring& name, const runtime::ustring& reading);
  // Mode 0 postal code, 1 telephone area code; others do nothing.
  void QBL_SearchIno(int16_t mode, const runtime::ustring& name);
  void Init();
  void Term();

  // The prefix of an engine word (any letter case); none for another word.
  std::optional<runtime::ustring> Prefix(const runtime::ustring& engine) const;
  // The name as it goes into an address: cut at NUL, trailing blanks off.
  static runtime::ustring CleanName(runtime::ustring_view name);
  // UTF-8 percent-encoding of text (all but A-Z a-z 0-9 - . _ ~).
  static std::string PercentEncode(runtime::ustring_view text);
  // prefix + the encoded name + suffix; none when the prefix is no http(s)
  // address with a host and a query.
  static std::optional<std::string> SearchAddress(runtime::ustring_view prefix, runtime::ustring_view name,
                                                  std::string_view suffix = {});

  // The default prefixes and program name.
  static const char16_t* const kDefaultYahoo;
  static const char16_t* const kDefaultGoogle;
  static const char16_t* const kDefaultGoo;
  static const char16_t* const kDefaultInfoseek;

 private:
  struct Key;
  static const Key kKeys[];
  void OptionIO(runtime::ustring_view mode);
  void Open(const runtime::ustring& engine, const runtime::ustring& name, std::string_view suffix);
  void QblCall(const runtime::ustring& text, int16_t mode);

  Events* events_;
  Launcher launch_;
  int16_t inetmode_ = -1;
  runtime::ustring yahoo_, google_, goo_, infoseek_, qbl_;
};

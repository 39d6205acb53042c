#include "mainwindow/CYahoo.h"

#include <algorithm>

#include "geo/WinPath.h"
#include "hostkit/WinShell.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Url.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

using runtime::ustring;
using runtime::ustring_view;

const char16_t* const CYahoo::kDefaultYahoo = u"https://search.yahoo.co.jp/bin/search?p=";
const char16_t* const CYahoo::kDefaultGoogle = u"https://www.google.co.jp/search?p=";
const char16_t* const CYahoo::kDefaultGoo = u"https://search.goo.ne.jp/default.asp?MT=";
const char16_t* const CYahoo::kDefaultInfoseek = u"https://www.infoseek.co.jp/Titles?qt=";

// One text setting of "OPTION": its key, engine word (none for QBL), field
// and default.
struct CYahoo::Key {
  const char16_t* key;
  const char16_t* engine;
  ustring CYahoo::*field;
  const char16_t* def;
};

const CYahoo::Key CYahoo::kKeys[] = {
    {u"Yahoo", u"yahoo", &CYahoo::yahoo_, kDefaultYahoo},
    {u"Google", u"google", &CYahoo::google_, kDefaultGoogle},
    {u"Goo", u"goo", &CYahoo::goo_, kDefaultGoo},
    {u"Infoseek", u"infoseek", &CYahoo::infoseek_, kDefaultInfoseek},
    {u"QBL", nullptr, &CYahoo::qbl_, u"qublook98.exe"},
};

namespace {

constexpr char16_t kSection[] = u"OPTION";

void OpenWithDesktop(const std::string& address) {
  const ustring text = runtime::FromUtf8(address);
  if (hostkit::WinShell::OpenTarget(text, geo::WinPath::GetAppPath())) return;
  // The search still works by hand: say where it goes.
  platform::MsgBox(u"検索のページを表示できません。文書を開くプログラム (xdg-open) を起動できませんでした。\r\n"
                   u"ブラウザーで次のアドレスを開いてください:\r\n" +
                       text,
                   platform::vbOKOnly);
}

// A web address (platform::Process::IsWebAddress) with a host, printable
// ASCII without blanks, with a query and no fragment: text appended to it
// stays in the query.
bool IsQueryPrefix(ustring_view p) {
  if (!platform::Process::IsWebAddress(p)) return false;
  const size_t start = p[4] == u's' || p[4] == u'S' ? 8 : 7;  // past "http://" or "https://"
  for (char16_t c : p)
    if (c <= 0x20 || c >= 0x7F || c == u'#' || c == u'\\') return false;
  const size_t hostEnd = p.find_first_of(u"/?", start);
  if (hostEnd == start || hostEnd == ustring_view::npos) return false;
  return p.find(u'?', hostEnd) != ustring_view::npos;
}

}  // namespace

CYahoo::CYahoo(Events* events, Launcher launcher)
    : events_(events), launch_(launcher ? std::move(launcher) : Launcher(OpenWithDesktop)) {
  for (const Key& k : kKeys) this->*k.field = k.def;
}

CYahoo::~CYahoo() { OptionIO(u"WRITE"); }

void CYahoo::Init() { OptionIO(u"READ"); }
void CYahoo::Term() { OptionIO(u"WRITE"); }

void CYahoo::OptionIO(ustring_view mode) {
  if (!events_) return;
  if (mode == u"READ") {
    ustring answer = runtime::Str(static_cast<long long>(-1));
    events_->IniGet(kSection, u"Inetmode", answer, answer);
    inetmode_ = static_cast<int16_t>(std::clamp(runtime::Val(answer), -32768.0, 32767.0));
    for (const Key& k : kKeys) {
      ustring value = k.def;
      events_->IniGet(kSection, k.key, k.def, value);
      this->*k.field = value;
    }
  } else if (mode == u"WRITE") {
    events_->IniPutStr(kSection, u"Inetmode", runtime::Str(static_cast<long long>(inetmode_)));
    for (const Key& k : kKeys) events_->IniPutStr(kSection, k.key, this->*k.field);
  }
}

std::optional<ustring> CYahoo::Prefix(const ustring& engine) const {
  const ustring word = runtime::LCase(engine);
  for (const Key& k : kKeys)
    if (k.engine && word == k.engine) return this->*k.field;
  return std::nullopt;
}

ustring CYahoo::CleanName(ustring_view name) {
  ustring t(name.substr(0, name.find(u'\0')));
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\u3000')) t.pop_back();
  return t;
}

std::string CYahoo::PercentEncode(ustring_view text) { return platform::PercentEncode(runtime::ToUtf8(text)); }

std::optional<std::string> CYahoo::SearchAddress(ustring_view prefix, ustring_view name, std::string_view suffix) {
  if (!IsQueryPrefix(prefix)) return std::nullopt;
  return runtime::ToUtf8(prefix) + PercentEncode(name) + std::string(suffix);
}

void CYahoo::Open(const ustring& engine, const ustring& name, std::string_view suffix) {
  const std::optional<ustring> prefix = Prefix(engine);
  if (!prefix) return;
  const std::optional<std::string> address = SearchAddress(*prefix, name, suffix);
  if (!address) {
    // A setting someone wrote by hand: say which one, open nothing.
    ustring key;
    for (const Key& k : kKeys)
      if (k.engine && runtime::LCase(engine) == k.engine) key = k.key;
    platform::MsgBox(u"設定ファイルの [OPTION] " + key + u"= が検索のアドレスではありません。" + u"\r\n" +
                         u"http:// か https:// で始まり「?」を含むアドレスを書いてください: " + *prefix,
                     platform::vbOKOnly);
    return;
  }
  launch_(*address);
}

void CYahoo::Boot_SearchEngine(const ustring& engine, const ustring& text) {
  Open(engine, CleanName(text), runtime::LCase(engine) == u"yahoo" ? "&s=o" : "");
}

void CYahoo::Search_Engine(const ustring& engine, const ustring& name, const ustring& reading) {
  // A place without a reading still searches: only a reading that is no
  // text at all stops it, as the name does once cleaned.
  const ustring n = CleanName(name);
  if (n.empty() || reading.empty()) return;
  Open(engine, n, {});
}

void CYahoo::QBL_SearchIno(int16_t mode, const ustring& name) {
  if (mode == 0 || mode == 1) QblCall(name, mode);
}

void CYahoo::QblCall(const ustring&, int16_t) {
  // No lookup library is bound (see the header): the result stays 0.
  const int16_t result = 0;
  if (result == 0)
    platform::MsgBox(u"Qbl98.dllが見つかりません。\r\n詳細は一覧の「Qubelo」をお読みください。", platform::vbOKOnly);
}

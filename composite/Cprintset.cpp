/*
 * Carries the print settings from the host's settings file into the dialog and back. The
 * constructor loads them, the modal dialog asks for them and hands them back through the private
 * event methods while Show runs, and the destructor stores them. Loading and storing walk the same
 * table of keys, so the two cannot disagree on a name.
 */
#include "composite/Cprintset.h"

#include <limits>

#include "hostkit/WinIni.h"
#include "runtime/Number.h"

namespace composite {

namespace {
constexpr const char16_t* kSection = u"PRINT";
}  // namespace

// The pointers lead into this object's own fields, so a table must not outlive it; it is built
// afresh for each use.
std::array<Cprintset::Setting, 5> Cprintset::Settings() {
  return {{{u"U", &up_, 10}, {u"L", &left_, 10}, {u"D", &down_, 10}, {u"R", &right_, 10},
           {u"BmpMark", &bmpMark_, 1}}};
}

Cprintset::Cprintset() {
  for (const Setting& s : Settings()) {
    const int32_t v = hostkit::WinIni::IniGetInt(kSection, s.key, s.def);
    // Tested before the cast to 16 bits, where a stored 40000 would otherwise come out as -25536.
    const bool fits = v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    *s.value = fits ? int16_t(v) : s.def;
  }
}

Cprintset::~Cprintset() {
  for (const Setting& s : Settings()) hostkit::WinIni::IniPutStr(kSection, s.key, runtime::Str(*s.value));
}

void Cprintset::Show(runtime::ustring_view fontName, float fontSize, uint8_t charset) {
  fontName_ = runtime::ustring(fontName);
  fontSize_ = fontSize;
  charset_ = charset;
  frmPrint::Events& owner = *this;
  form_ = std::make_unique<frmPrint>(owner);
  form_->Show(platform::vbModal);
  form_.reset();
}

void Cprintset::GetFont(platform::Form& frm) {
  frm.setFontName(fontName_);
  // A size of 0, as before the first Show, leaves the form its own font size.
  if (fontSize_ > 0) frm.setFontSize(fontSize_);
  frm.setFontCharset(charset_);
}

void Cprintset::GetMargn(frmPrint::Margins& mg, int16_t& mbmp) {
  // Top first, then left, the order in which SetOk reads them back. The bottom and right margins
  // do not pass through the dialog.
  mg = {up_, left_};
  mbmp = bmpMark_;
}

void Cprintset::SetOk(frmPrint::Margins& mg, int16_t& mbmp) {
  ok_ = true;
  up_ = mg[0];
  left_ = mg[1];
  bmpMark_ = mbmp;
}

void Cprintset::SetCansel() { ok_ = false; }

}  // namespace composite

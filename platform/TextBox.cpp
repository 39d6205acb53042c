// Text boxes: one line over QLineEdit, many over QPlainTextEdit, with the
// original's CR LF line breaks, selection counts and length limit.
#include "platform/TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <map>

#include "platform/Application_p.h"
#include "platform/Fonts_p.h"
#include "platform/StdControl_p.h"
#include "runtime/Error.h"

namespace platform {

// Keeps one text box working over either of two Qt widgets, and the live widget holds the text
// while this struct holds the settings and the last reported text. Property setters store their
// value here and push it to the widget through Apply; a change of line mode goes through Build,
// which swaps the widget, wires its signals and then applies everything again. Edits by the person
// or the program end in Edited, which compares texts and raises Change. The trimming flag is
// shared by setText, the length limits and Edited, so that program text passes whole and
// half-finished edits go unreported.
struct TextBox::Data {
  bool multiLine = false;
  int scrollBars = vbSBNone;
  bool locked = false;
  long maxLength = 0;
  runtime::ustring passwordChar;
  // The text Change was last raised for (or set with).
  runtime::ustring lastText;
  // The program sets the text, or the box trims what went beyond MaxLength:
  // the limit does not apply.
  bool trimming = false;
};

namespace {

constexpr char16_t kParagraph = 0x2029, kLineBreak = 0x2028;

// Password characters draw through a style that names them; one style per
// character, kept for the process, as widgets never own their style.
QStyle* PasswordStyle(char16_t ch) {
  struct Style : QProxyStyle {
    explicit Style(char16_t c) : ch(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
      if (hint == SH_LineEdit_PasswordCharacter) return ch;
      // With no delay, a typed character is masked at once instead of showing briefly first.
      if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
      return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    char16_t ch;
  };
  static std::map<char16_t, Style*> styles;
  // Looking up a new character inserts a null pointer, which the next line fills; later boxes with
  // the same character share that style.
  auto& s = styles[ch];
  if (!s) s = new Style(ch);
  return s;
}

// The document's text with CR LF for its line breaks, and positions
// between it and the document's (where a break is one unit).
QString PageText(const QPlainTextEdit& e) {
  QString raw = e.document()->toRawText();
  QString out;
  out.reserve(raw.size());
  for (QChar c : raw) {
    if (c == QChar(kParagraph) || c == QChar(kLineBreak))
      out += QStringLiteral("\r\n");
    else
      out += c;
  }
  return out;
}

// Adds one for each break before pos. With "ab", a break and "cd", document position 3 (before
// "c") becomes unit 4.
long ToUnits(const QPlainTextEdit& e, int pos) {
  const QString raw = e.document()->toRawText();
  long breaks = 0;
  for (int i = 0; i < pos && i < raw.size(); ++i)
    if (raw[i] == QChar(kParagraph) || raw[i] == QChar(kLineBreak)) ++breaks;
  return pos + breaks;
}

// The inverse of ToUnits: walks the document until the units passed reach the wanted count. With
// "ab", a break and "cd", unit 4 gives position 3; unit 3, which falls between CR and LF, also
// gives 3, so a caret never splits a break. Counts past the end give the last position.
int FromUnits(const QPlainTextEdit& e, long units) {
  const QString raw = e.document()->toRawText();
  long at = 0;
  // The document ends in one paragraph separator of its own.
  const int last = std::max<int>(0, e.document()->characterCount() - 1);
  for (int i = 0; i < last && i < raw.size(); ++i) {
    if (at >= units) return i;
    at += (raw[i] == QChar(kParagraph) || raw[i] == QChar(kLineBreak)) ? 2 : 1;
  }
  return last;
}

// CR LF, lone CR and lone LF all become the document's line break.
QString Lines(runtime::ustring_view text) {
  QString s = ToQString(text);
  // The pair must be folded first: replacing lone CRs before it would turn one CR LF into two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(u'\r'), QChar(u'\n'));
  return s;
}

// The most units the person may bring the text to: MaxLength, or what was
// there before the edit when that is more (the program may put more).
class LengthLimit : public QValidator {
 public:
  LengthLimit(QObject* parent, const long& max, const runtime::ustring& before, const bool& program)
      : QValidator(parent), max_(max), before_(before), program_(program) {}
  // Never refuses an edit but shortens it in place, and the line edit takes over the changed text
  // and caret. With a limit of 5 and "abcd" in the box, pasting "XYZ" after "ab" brings "abXYZcd"
  // with pos 5; the excess is 2, so "YZ" goes and "abXcd" remains with the caret at 3.
  State validate(QString& input, int& pos) const override {
    if (max_ <= 0 || program_) return Acceptable;
    const qsizetype allowed = std::max<qsizetype>(max_, static_cast<qsizetype>(before_.size()));
    const qsizetype excess = input.size() - allowed;
    if (excess > 0) {
      // What went beyond the limit is the end of what was just put in.
      const qsizetype from = std::max<qsizetype>(0, pos - excess);
      input.remove(from, pos - from);
      pos = static_cast<int>(from);
    }
    return Acceptable;
  }

 private:
  const long& max_;
  const runtime::ustring& before_;
  const bool& program_;
};

}  // namespace

struct LineWidget : KeysEndHere<QLineEdit> {
  explicit LineWidget(QWidget* parent) : KeysEndHere<QLineEdit>(parent) {}
};

struct PageWidget : KeysEndHere<QPlainTextEdit> {
  // Without this, Tab would put a tab character into the text instead of moving the focus.
  explicit PageWidget(QWidget* parent) : KeysEndHere<QPlainTextEdit>(parent) { setTabChangesFocus(true); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Every Enter is a plain line break (Qt would make Shift+Enter another
    // kind of break, which the original's text has no place for).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()) {
      insertPlainText(QStringLiteral("\n"));
      e->accept();
      return;
    }
    KeysEndHere<QPlainTextEdit>::keyPressEvent(e);
  }
};

namespace {

// Line and Page answer null when the widget is gone or of the other kind, and the methods below
// branch on that rather than on multiLine. While Build runs after a mode change the flag already
// names the new kind, yet Text must still read the old widget.
QLineEdit* Line(const TextBox& t) { return qobject_cast<QLineEdit*>(t.window()->widget.data()); }
QPlainTextEdit* Page(const TextBox& t) { return qobject_cast<QPlainTextEdit*>(t.window()->widget.data()); }

// Called before a setter touches anything, so a negative value leaves the box as it was.
void Check(long v) {
  if (v < 0) throw runtime::Error(runtime::ErrInvalidPropertyValue);
}

}  // namespace

TextBox::TextBox(Control& container, runtime::ustring_view name, int index)
    : Control(&container, name, index, NewWindow<LineWidget>(container, 1215, 495)),
      ControlColors(kWindowBackground, kWindowText),
      t_(std::make_unique<Data>()) {
  PrepareNative(*window());
  window()->raisesClick = true;  // a text box reports every click
  // The window already holds a LineWidget and multiLine is false, so this creates no widget; it
  // only wires the signals and applies the defaults. It has to come before setText, so that the
  // name is recorded in lastText through Edited.
  Build();
  setText(name);
}

TextBox::~TextBox() {
  // The widget outlives the control until the event loop deletes it.
  if (QWidget* w = window()->widget) {
    // The handlers capture this, so they must be cut before the box goes; a late signal from the
    // surviving widget would otherwise call into a destroyed object.
    QObject::disconnect(w, nullptr, w, nullptr);
    // The length limit reads this box's data, which goes now.
    if (QLineEdit* line = Line(*this); line && line->validator()) {
      const QValidator* limit = line->validator();
      line->setValidator(nullptr);
      delete limit;
    }
    // The document is a sender of its own, so the disconnect above does not cover its
    // contentsChange handler.
    if (QPlainTextEdit* page = Page(*this)) QObject::disconnect(page->document(), nullptr, page, nullptr);
  }
}

// Makes the widget match multiLine, keeping the text across a swap. The new widget gets its text
// before its signals are connected, so a change of mode by itself raises no Change.
void TextBox::Build() {
  Window& w = *window();
  QWidget* parent = ContainerWidget(w.container);
  if (QWidget* old = w.widget) QObject::disconnect(old, nullptr, old, nullptr);
  if (t_->multiLine) {
    if (!Page(*this)) {
      // Must be read before ReplaceWidget, as the text lives in the old widget.
      const runtime::ustring text = Text();
      auto* page = new PageWidget(parent);
      ReplaceWidget(w, page);
      ForwardMouse(w, page->viewport());
      page->setPlainText(Lines(text));
    }
    QObject::connect(Page(*this), &QPlainTextEdit::textChanged, Page(*this), [this] { Edited(); });
    // The document reports contentsChange before the widget's textChanged, so lastText here is
    // still the text before the edit, and Edited later sees only the trimmed result.
    QObject::connect(Page(*this)->document(), &QTextDocument::contentsChange, Page(*this),
                     [this](int pos, int, int added) {
                       // Typing or pasting beyond MaxLength: drop the end of what came in.
                       QPlainTextEdit* page = Page(*this);
                       if (t_->trimming || t_->maxLength <= 0 || added <= 0 || !page) return;
                       const long units = ToUnits(*page, page->document()->characterCount() - 1);
                       // A text the program made longer than MaxLength may keep its length but not
                       // grow: with a limit of 5 and 8 units present, 8 is the bound.
                       const long excess = units - std::max<long>(t_->maxLength, runtime::Len(t_->lastText));
                       if (excess <= 0) return;
                       // Removing text changes the document again and re-enters these handlers;
                       // the flag makes the nested calls return at once.
                       t_->trimming = true;
                       QTextCursor c(page->document());
                       const int end = pos + added;
                       // With a limit of 5 and "abc" present, pasting "12345" at the end gives 8
                       // units and an excess of 3; positions 5 to 8 are removed and "abc12" stays.
                       // The max keeps the cut from reaching text that stood before the insertion.
                       c.setPosition(std::max(pos, end - static_cast<int>(excess)));
                       c.setPosition(end, QTextCursor::KeepAnchor);
                       c.removeSelectedText();
                       t_->trimming = false;
                     });
  } else {
    if (!Line(*this)) {
      const runtime::ustring text = Text();
      auto* line = new LineWidget(parent);
      ReplaceWidget(w, line);
      line->setText(ToQString(text));
    }
    QLineEdit* line = Line(*this);
    line->setValidator(new LengthLimit(line, t_->maxLength, t_->lastText, t_->trimming));
    QObject::connect(line, &QLineEdit::textChanged, line, [this] { Edited(); });
  }
  Apply();
  FontChanged();
}

// Pushes all stored settings to whichever widget is live, so it can be called again after any
// change. Settings the current kind has no use for, such as scroll bars on a single line, stay in
// Data and take effect when Build makes the other kind.
void TextBox::Apply() {
  QWidget* w = window()->widget;
  if (!w) return;
  SetColors(w, *this, QPalette::Base);
  if (QLineEdit* line = Line(*this)) {
    line->setReadOnly(t_->locked);
    if (t_->passwordChar.empty()) {
      line->setEchoMode(QLineEdit::Normal);
      // A null style hands the widget back to the application's style.
      line->setStyle(nullptr);
    } else {
      line->setStyle(PasswordStyle(t_->passwordChar[0]));
      line->setEchoMode(QLineEdit::Password);
    }
  } else if (QPlainTextEdit* page = Page(*this)) {
    page->setReadOnly(t_->locked);
    const bool wrap = t_->scrollBars == vbSBNone || t_->scrollBars == vbVertical;
    page->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool h = t_->scrollBars == vbHorizontal || t_->scrollBars == vbBoth;
    const bool v = t_->scrollBars == vbVertical || t_->scrollBars == vbBoth;
    page->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

// Comparing whole texts filters out signals that left the text the same, such as a formatting
// change in the page.
void TextBox::Edited() {
  if (t_->trimming) return;
  runtime::ustring now = Text();
  if (now == t_->lastText) return;
  // Stored before the event is raised, so a Change handler that sets the text again is compared
  // with the new text, not the old one.
  t_->lastText = std::move(now);
  if (ControlEvents* ev = Events()) ev->Change(*this);
}

void TextBox::FontChanged() {
  if (QWidget* w = window()->widget) w->setFont(Font().Make());
}

runtime::ustring TextBox::Text() const {
  if (QLineEdit* line = Line(*this)) return FromQString(line->text());
  if (QPlainTextEdit* page = Page(*this)) return FromQString(PageText(*page));
  return t_->lastText;
}

void TextBox::setText(runtime::ustring_view text) {
  if (QLineEdit* line = Line(*this)) {
    const QString s = ToQString(text);
    if (line->text() != s) {
      t_->trimming = true;
      line->setText(s);
      t_->trimming = false;
      // The signal sent during setText was ignored because of the flag, so the change is reported
      // here, once.
      Edited();
    }
    line->setCursorPosition(0);
  } else if (QPlainTextEdit* page = Page(*this)) {
    const QString s = Lines(text);
    // Text set with a lone LF differs from its CR LF form and is laid in again even when the page
    // already shows it; Edited then finds nothing new and raises no Change.
    if (PageText(*page) != ToQString(text)) {
      t_->trimming = true;  // the program's text is not cut to MaxLength
      page->setPlainText(s);
      t_->trimming = false;
      Edited();
    }
    page->moveCursor(QTextCursor::Start);
  }
}

long TextBox::SelStart() const {
  // With a selection the caret may stand at either end, so the start has to come from the
  // selection itself.
  if (QLineEdit* line = Line(*this)) return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  if (QPlainTextEdit* page = Page(*this)) return ToUnits(*page, page->textCursor().selectionStart());
  return 0;
}

void TextBox::setSelStart(long start) {
  Check(start);
  if (QLineEdit* line = Line(*this)) {
    line->deselect();
    line->setCursorPosition(static_cast<int>(std::min<long>(start, line->text().size())));
  } else if (QPlainTextEdit* page = Page(*this)) {
    QTextCursor c = page->textCursor();
    c.setPosition(FromUnits(*page, start));
    page->setTextCursor(c);
  }
}

long TextBox::SelLength() const {
  if (QLineEdit* line = Line(*this)) return line->selectedText().size();
  if (QPlainTextEdit* page = Page(*this)) {
    const QTextCursor c = page->textCursor();
    // Both ends are converted separately, which counts each selected line break as two units.
    return ToUnits(*page, c.selectionEnd()) - ToUnits(*page, c.selectionStart());
  }
  return 0;
}

// Selects from the current SelStart, so a caller sets SelStart first; setting it afterwards would
// clear the selection again.
void TextBox::setSelLength(long length) {
  Check(length);
  const long start = SelStart();
  if (QLineEdit* line = Line(*this)) {
    const long n = std::min<long>(length, line->text().size() - start);
    line->setSelection(static_cast<int>(start), static_cast<int>(n));
  } else if (QPlainTextEdit* page = Page(*this)) {
    QTextCursor c = page->textCursor();
    c.setPosition(FromUnits(*page, start));
    c.setPosition(FromUnits(*page, start + length), QTextCursor::KeepAnchor);
    page->setTextCursor(c);
  }
}

runtime::ustring TextBox::SelText() const {
  const long start = SelStart(), length = SelLength();
  // Mid counts from 1 while SelStart counts from 0. Text and the selection use the same units,
  // line breaks included, so the cut lines up in both modes.
  return runtime::Mid(Text(), start + 1, length);
}

// Leaves trimming off, unlike setText, so MaxLength applies to the inserted text and Change
// follows from the widget's own signal.
void TextBox::setSelText(runtime::ustring_view text) {
  if (QLineEdit* line = Line(*this)) {
    line->insert(ToQString(text));
  } else if (QPlainTextEdit* page = Page(*this)) {
    page->insertPlainText(Lines(text));
  }
}

bool TextBox::MultiLine() const { return t_->multiLine; }
void TextBox::setMultiLine(bool on) {
  if (on == t_->multiLine) return;
  t_->multiLine = on;
  Build();
}

int TextBox::ScrollBars() const { return t_->scrollBars; }
void TextBox::setScrollBars(int bars) {
  CheckRange(bars, vbSBNone, vbBoth);
  t_->scrollBars = bars;
  Apply();
}

bool TextBox::Locked() const { return t_->locked; }
void TextBox::setLocked(bool on) {
  t_->locked = on;
  Apply();
}

long TextBox::MaxLength() const { return t_->maxLength; }
void TextBox::setMaxLength(long units) {
  Check(units);
  // Text already longer than the new limit is left as it is; the limit is looked at only when an
  // edit comes.
  t_->maxLength = units;
}

const runtime::ustring& TextBox::PasswordChar() const { return t_->passwordChar; }
void TextBox::setPasswordChar(runtime::ustring_view ch) {
  // Keeps the first UTF-16 unit only; an empty view gives an empty string, which Apply takes as no
  // masking.
  t_->passwordChar = runtime::ustring(ch.substr(0, 1));
  Apply();
}

void TextBox::ColorsChanged() {
  Apply();
}

// The settings go straight into the copy's Data before setMultiLine, so that a widget built there
// picks them up. For a single-line box setMultiLine returns early, which is why Apply is called as
// well. The text comes last, replacing the name the constructor put in, and is not cut to
// MaxLength; caret and selection are not carried over.
std::unique_ptr<Control> TextBox::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<TextBox>(container, Name(), index);
  Data& d = *copy->t_;
  d.scrollBars = t_->scrollBars;
  d.locked = t_->locked;
  d.maxLength = t_->maxLength;
  d.passwordChar = t_->passwordChar;
  copy->CopyColors(*this);
  copy->setMultiLine(t_->multiLine);
  copy->Apply();
  copy->CopyFont(*this);
  copy->setText(Text());
  return copy;
}

}  // namespace platform

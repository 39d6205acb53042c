// Menus over Qt's menu bar, menus and actions, and the form's pop-up menus.
#include "platform/Menu.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <deque>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Fonts_p.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Surface_p.h"
#include "runtime/Error.h"

namespace platform {

namespace {

const char kBarName[] = "zarvoMenuBar";

// Keeps the menu bar as wide as its form.
class BarWidth : public QObject {
 public:
  BarWidth(QWidget* form, QMenuBar* bar) : QObject(bar), bar_(bar) { form->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize) bar_->resize(static_cast<QWidget*>(watched)->width(), bar_->height());
    return false;
  }

 private:
  QMenuBar* bar_;
};

QWidget* FormWidget(const Control& c) {
  Form* f = c.Parent();
  return f && f->window() ? f->window()->widget.data() : nullptr;
}

QMenuBar* BarOf(Form& form, bool make) {
  QWidget* w = form.window()->widget;
  if (!w) return nullptr;
  auto* bar = w->findChild<QMenuBar*>(QLatin1String(kBarName), Qt::FindDirectChildrenOnly);
  if (bar || !make) return bar;
  bar = new QMenuBar(w);
  bar->setObjectName(QLatin1String(kBarName));
  bar->setNativeMenuBar(false);
  bar->setFont(FontState().Make());
  bar->hide();
  new BarWidth(w, bar);
  return bar;
}

Menu* MenuOf(const QAction* a) { return a ? static_cast<Menu*>(a->data().value<void*>()) : nullptr; }

Control& MenuParent(Control& parent) {
  if (!dynamic_cast<Form*>(&parent) && !dynamic_cast<Menu*>(&parent)) throw runtime::Error(runtime::ErrInvalidCall);
  return parent;
}

// The Qt key for one of the original's key codes (0 for none).
int QtKey(int code) {
  if ((code >= vbKeyA && code <= vbKeyZ) || (code >= vbKey0 && code <= vbKey9)) return code;
  if (code >= vbKeyF1 && code <= vbKeyF16) return Qt::Key_F1 + (code - vbKeyF1);
  // The other keys by the translation the controls use, read backwards.
  for (int k = Qt::Key_Escape; k <= Qt::Key_Direction_R; ++k)
    if (VirtualKey(k, Qt::NoModifier) == code) return k;
  return 0;
}

// Keys pressed in an open drop-down: KeyDown on the entry highlighted
// there, or on the menu whose drop-down it is. The menus are found through
// the actions each time, so that a menu gone meanwhile is simply not told.
class DropKeys : public QObject {
 public:
  DropKeys(QMenu* drop, QAction* owner) : QObject(drop), drop_(drop), owner_(owner) { drop->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != drop_ || e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    Menu* target = MenuOf(drop_->activeAction());
    if (!target) target = MenuOf(owner_);
    int16_t code = VirtualKey(k->key(), k->modifiers());
    ControlEvents* ev = target ? target->Events() : nullptr;
    if (ev && code) ev->KeyDown(*target, code, ShiftBits(k->modifiers()));
    return false;
  }

 private:
  QMenu* drop_;
  QPointer<QAction> owner_;  // the action of the menu whose drop-down it is
};

struct Script {
  std::deque<Menu*> choices;
  std::vector<PopupMenuRecord> records;
};

Script& Scripted() {
  static Script s;
  return s;
}

}  // namespace

struct Menu::Data {
  runtime::ustring caption;
  bool checked = false;
  int key = 0, shift = 0;
  QPointer<QAction> action;
  // The drop-down of this menu's entries, made with the first of them.
  QPointer<QMenu> drop;
  // Shown by PopupMenu: opening it raises no Click.
  bool popping = false;
};

Menu::Menu(Control& parent, runtime::ustring_view name, int index)
    : Control(&MenuParent(parent), name, index, std::make_unique<Window>(nullptr)), m_(std::make_unique<Data>()) {
  m_->caption = runtime::ustring(name);
  auto* a = new QAction(ToQString(name), FormWidget(*this));
  a->setData(QVariant::fromValue(static_cast<void*>(this)));
  QObject::connect(a, &QAction::triggered, a, [this] {
    // The check mark is the program's to change.
    if (QAction* act = m_->action) act->setChecked(m_->checked);
    if (ControlEvents* ev = Events()) ev->Click(*this);
  });
  m_->action = a;
  Place(false);
}

Menu::~Menu() {
  // A menu may go from inside its own Click: Qt lets go of it afterwards.
  if (QAction* a = m_->action) {
    QObject::disconnect(a, nullptr, a, nullptr);
    a->setData(QVariant());
    for (QObject* o : a->associatedObjects())
      if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(a);
    a->deleteLater();
  }
  if (QMenu* drop = m_->drop) {
    QObject::disconnect(drop, nullptr, drop, nullptr);
    drop->deleteLater();
  }
  if (Form* f = Parent(); f && Container() == f) UpdateBar(*f);
}

// The bar shows while a top menu is visible, and takes its room from the
// inner area.
void Menu::UpdateBar(Form& form) {
  QMenuBar* bar = BarOf(form, false);
  if (!bar) return;
  bool any = false;
  for (QAction* a : bar->actions()) any |= a->isVisible();
  const int h = any ? bar->sizeHint().height() : 0;
  bar->setGeometry(0, 0, form.window()->widget->width(), h);
  bar->setVisible(any);
  form.setMenuBarHeight(h);
}

void Menu::Place(bool after) {
  QAction* a = m_->action;
  Control* container = Container();
  if (!a || !container) return;
  QWidget* holder = nullptr;
  if (auto* f = dynamic_cast<Form*>(container)) {
    holder = BarOf(*f, true);
  } else if (auto* up = dynamic_cast<Menu*>(container)) {
    if (!up->m_->drop && up->m_->action) {
      up->m_->drop = new QMenu(FormWidget(*up));
      up->m_->drop->setFont(FontState().Make());
      QObject::connect(up->m_->drop, &QMenu::aboutToShow, up->m_->drop, [up] { up->Opened(); });
      new DropKeys(up->m_->drop, up->m_->action);
      up->m_->action->setMenu(up->m_->drop);
    }
    holder = up->m_->drop;
  }
  if (!holder) return;
  QAction* before = nullptr;
  if (after) {
    // Right after the element of the same array with the next lower index;
    // before the lowest one when there is none.
    int best = -1;
    QAction* lowest = nullptr;
    int lowestIndex = 0;
    const QList<QAction*> list = holder->actions();
    for (int i = 0; i < list.size(); ++i) {
      Menu* m = MenuOf(list[i]);
      if (!m || m == this || !runtime::TextEqual(m->Name(), Name())) continue;
      if (m->Index() < Index() && m->Index() > best) {
        best = m->Index();
        before = i + 1 < list.size() ? list[i + 1] : nullptr;
        if (before == a) before = i + 2 < list.size() ? list[i + 2] : nullptr;
      }
      if (!lowest || m->Index() < lowestIndex) {
        lowest = list[i];
        lowestIndex = m->Index();
      }
    }
    if (best < 0) before = lowest;
  }
  holder->insertAction(before, a);
  if (auto* f = dynamic_cast<Form*>(container)) UpdateBar(*f);
}

void Menu::Opened() {
  if (m_->popping) return;
  if (ControlEvents* ev = Events()) ev->Click(*this);
}

const runtime::ustring& Menu::Caption() const { return m_->caption; }
void Menu::setCaption(runtime::ustring_view caption) {
  m_->caption = runtime::ustring(caption);
  if (QAction* a = m_->action) {
    const bool separator = m_->caption == u"-";
    a->setSeparator(separator);
    a->setText(separator ? QString() : ToQString(m_->caption));
  }
}

bool Menu::Checked() const { return m_->checked; }
void Menu::setChecked(bool on) {
  m_->checked = on;
  if (QAction* a = m_->action) {
    // Checkable only while checked, so that an unchecked entry shows no box.
    a->setCheckable(on);
    a->setChecked(on);
  }
}

void Menu::setEnabled(bool on) {
  Control::setEnabled(on);
  if (QAction* a = m_->action) a->setEnabled(on);
}

void Menu::setVisible(bool on) {
  Control::setVisible(on);
  if (QAction* a = m_->action) a->setVisible(on);
  if (Form* f = Parent(); f && Container() == f) UpdateBar(*f);
}

void Menu::setShortcut(int keyCode, int shift) {
  const int qtKey = keyCode ? QtKey(keyCode) : 0;
  if ((keyCode && !qtKey) || shift < 0 || shift > (vbShiftMask | vbCtrlMask | vbAltMask))
    throw runtime::Error(runtime::ErrInvalidPropertyValue);
  m_->key = keyCode;
  m_->shift = keyCode ? shift : 0;
  QKeySequence seq;
  if (keyCode) {
    int mods = 0;
    if (shift & vbShiftMask) mods |= Qt::SHIFT;
    if (shift & vbCtrlMask) mods |= Qt::CTRL;
    if (shift & vbAltMask) mods |= Qt::ALT;
    seq = QKeySequence(mods | qtKey);
  }
  if (QAction* a = m_->action) a->setShortcut(seq);
}

int Menu::ShortcutKey() const { return m_->key; }
int Menu::ShortcutShift() const { return m_->shift; }

std::vector<Menu*> Menu::Entries() const {
  std::vector<Menu*> out;
  if (QMenu* drop = m_->drop)
    for (QAction* a : drop->actions())
      if (Menu* m = MenuOf(a)) out.push_back(m);
  return out;
}

std::unique_ptr<Control> Menu::NewElement(Control& container, int index) const {
  auto copy = std::make_unique<Menu>(container, Name(), index);
  copy->setCaption(m_->caption);
  copy->setChecked(m_->checked);
  copy->Place(true);
  return copy;
}

// ---------------------------------------------------------------------------

void Form::PopupMenu(Menu& menu, std::optional<float> x, std::optional<float> y) {
  EnsureApplication();
  PopupMenuRecord rec;
  rec.menu = &menu;
  for (Menu* m : menu.Entries())
    if (m->Visible()) rec.shown.push_back(m->Caption());
  Script& s = Scripted();
  QPointer<QMenu> drop = menu.m_->drop;
  if (!s.choices.empty()) {
    Menu* choice = s.choices.front();
    s.choices.pop_front();
    if (choice) {
      // The choice must be one the person could make in this pop-up.
      bool reachable = false;
      for (Control* c = choice; c; c = c->Container()) {
        if (c == &menu) {
          reachable = true;
          break;
        }
        if (!c->Visible() || !c->Enabled()) break;
      }
      if (!reachable || !choice->m_->action) throw runtime::Error(runtime::ErrInvalidCall, "scripted choice is not in the pop-up");
    }
    rec.chosen = choice;
    s.records.push_back(rec);
    if (choice) choice->m_->action->trigger();
    return;
  }
  if (!drop || drop->actions().isEmpty() || Unattended()) {
    s.records.push_back(rec);
    return;
  }
  QPoint at = QCursor::pos();
  if (QWidget* w = window()->widget; w && (x || y)) {
    const QPoint origin = window()->ChildOrigin();
    const QPoint here = w->mapFromGlobal(at) - origin;
    const QPoint local(x ? static_cast<int>(impl().ToPxX(*x)) : here.x(), y ? static_cast<int>(impl().ToPxY(*y)) : here.y());
    at = w->mapToGlobal(local + origin);
  }
  menu.m_->popping = true;
  QAction* picked = drop->exec(at);
  // The handlers may have removed the menu meanwhile: look at it only if the
  // drop-down is still there.
  if (drop) menu.m_->popping = false;
  rec.chosen = MenuOf(picked);
  s.records.push_back(rec);
}

void QueuePopupMenuChoice(Menu* entry) { Scripted().choices.push_back(entry); }
void ClearPopupMenuChoices() { Scripted().choices.clear(); }

std::vector<PopupMenuRecord> TakePopupMenuRecords() {
  std::vector<PopupMenuRecord> out;
  out.swap(Scripted().records);
  return out;
}

}  // namespace platform

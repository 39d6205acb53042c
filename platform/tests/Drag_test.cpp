// Dragging a control onto others on an offscreen form: the automatic drag
// of a press, the manual one begun by the program, the events on the way
// and at the drop, and handlers that end the controls meanwhile.
#include <gtest/gtest.h>

#include <QFrame>

#include <memory>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Keys.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/UserInput.h"
#include "runtime/Error.h"

namespace {

using testing_events::EventLog;
using testing_events::Log;
namespace input = platform::UserInput;

struct DragLog : EventLog {
  std::function<void(platform::Control&)> onDragOver, onDrop, onMouseDown;
  void DragOver(platform::Control& c, platform::Control& source, float x, float y, int16_t state) override {
    log.push_back("DragOver " + Name(c) + " " + Name(source) + " " + std::to_string(state) + " " + At(x, y));
    if (onDragOver) onDragOver(c);
  }
  void DragDrop(platform::Control& c, platform::Control& source, float x, float y) override {
    log.push_back("DragDrop " + Name(c) + " " + Name(source) + " " + At(x, y));
    if (onDrop) onDrop(c);
  }
  void MouseDown(platform::Control& c, int16_t b, int16_t s, float x, float y) override {
    EventLog::MouseDown(c, b, s, x, y);
    if (onMouseDown) onMouseDown(c);
  }
  void MouseMove(platform::Control& c, int16_t b, int16_t, float, float) override {
    log.push_back("MouseMove " + Name(c) + " " + std::to_string(b));
  }
  static std::string At(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

// A picture box in pixels holding a 16 x 16 pixel image at (10, 10), and a
// label beside the picture box.
struct Dragging : ::testing::Test {
  Dragging() {
    platform::EnsureApplication();
    tpp = platform::Screen::TwipsPerPixelX();
    form = std::make_unique<platform::Form>(u"frmDrag");
    form->Move(0, 0, 400 * tpp, 300 * tpp);
    pic = std::make_unique<platform::PictureBox>(*form, u"picMap", 0);
    pic->setBorderStyle(0);
    pic->Move(0, 0, 200 * tpp, 150 * tpp);
    pic->setScaleMode(platform::vbPixels);
    img = std::make_unique<platform::Image>(*pic, u"imgPs", 0);
    img->Move(10 * tpp, 10 * tpp, 16 * tpp, 16 * tpp);
    lbl = std::make_unique<platform::Label>(*form, u"lblS");
    lbl->Move(250 * tpp, 0, 100 * tpp, 50 * tpp);
    for (platform::Control* c : {static_cast<platform::Control*>(form.get()), static_cast<platform::Control*>(pic.get()),
                                 static_cast<platform::Control*>(img.get()), static_cast<platform::Control*>(lbl.get())})
      c->setEvents(&ev);
  }
  int Outlines() const {
    int n = 0;
    for (QFrame* f : testing_events::WidgetOf(*form)->findChildren<QFrame*>())
      if (f->testAttribute(Qt::WA_TransparentForMouseEvents) && f->isVisibleTo(testing_events::WidgetOf(*form))) ++n;
    return n;
  }
  int tpp = 15;
  DragLog ev;
  std::unique_ptr<platform::Form> form;
  std::unique_ptr<platform::PictureBox> pic;
  std::unique_ptr<platform::Image> img;
  std::unique_ptr<platform::Label> lbl;
};

TEST_F(Dragging, APressOnAnAutomaticControlDragsItToTheControlUnderThePointer) {
  EXPECT_EQ(img->DragMode(), platform::vbManual);
  img->setDragMode(platform::vbAutomatic);
  // Positions sent are pixels of the image: (40, 30) lies at (50, 40) of
  // the picture, (250, 20) on the label at (10, 30). Images and labels
  // answer in twips, the picture in pixels.
  input::Press(*img, 4, 4);
  EXPECT_EQ(Outlines(), 1);
  input::Move(*img, 5, 4, platform::vbLeftButton);
  input::Move(*img, 40, 30, platform::vbLeftButton);
  input::Move(*img, 41, 30, platform::vbLeftButton);
  input::Move(*img, 250, 20, platform::vbLeftButton);
  input::Move(*img, 40, 30, platform::vbLeftButton);
  input::Release(*img, 40, 30);
  EXPECT_EQ(ev.Take(), (Log{"DragOver imgPs(0) imgPs(0) 0 75,60", "DragOver imgPs(0) imgPs(0) 1 600,450",
                            "DragOver picMap(0) imgPs(0) 0 50,40", "DragOver picMap(0) imgPs(0) 2 51,40",
                            "DragOver picMap(0) imgPs(0) 1 260,30", "DragOver lblS imgPs(0) 0 150,450",
                            "DragOver lblS imgPs(0) 1 -3000,600", "DragOver picMap(0) imgPs(0) 0 50,40",
                            "DragDrop picMap(0) imgPs(0) 50,40"}));
  EXPECT_EQ(Outlines(), 0);

  // A click without a move drops the control on itself; the right button
  // presses as usual.
  input::Click(*img, 3, 3);
  input::Click(*img, 3, 3, platform::vbRightButton);
  EXPECT_EQ(ev.Take(), (Log{"DragDrop imgPs(0) imgPs(0) 45,45", "MouseDown imgPs(0) 2", "MouseUp imgPs(0) 2",
                            "Click imgPs(0)"}));
  EXPECT_THROW(img->setDragMode(2), runtime::Error);
}

TEST_F(Dragging, TheProgramBeginsEndsAndCancelsADrag) {
  // Begun in MouseDown, the drag follows the held button.
  ev.onMouseDown = [](platform::Control& c) { c.Drag(platform::vbBeginDrag); };
  input::Press(*lbl, 5, 5);
  input::Move(*lbl, -150, 50, platform::vbLeftButton);
  input::Release(*lbl, -150, 50);
  EXPECT_EQ(ev.Take(), (Log{"MouseDown lblS 1", "DragOver picMap(0) lblS 0 100,50", "DragDrop picMap(0) lblS 100,50"}));

  // Cancelled, nothing is dropped; ending or cancelling when no drag is
  // under way does nothing.
  input::Press(*lbl, 5, 5);
  lbl->Drag(platform::vbDragCancel);
  EXPECT_EQ(Outlines(), 0);
  input::Release(*lbl, 5, 5);
  lbl->Drag(platform::vbEndDrag);
  lbl->Drag(platform::vbDragCancel);
  EXPECT_EQ(ev.Take(), (Log{"MouseDown lblS 1", "MouseUp lblS 1", "Click lblS"}));
  // Hidden during its drag, a control drops nothing; a drag whose release
  // went elsewhere ends at the next press.
  input::Press(*lbl, 5, 5);
  lbl->setVisible(false);
  EXPECT_EQ(Outlines(), 0);
  lbl->setVisible(true);
  ev.onMouseDown = nullptr;
  img->setDragMode(platform::vbAutomatic);
  input::Press(*img, 1, 1);
  input::Press(*img, 2, 2);
  input::Release(*img, 2, 2);
  EXPECT_EQ(ev.Take(), (Log{"MouseDown lblS 1", "DragDrop imgPs(0) imgPs(0) 30,30"}));
  EXPECT_THROW(lbl->Drag(3), runtime::Error);
  EXPECT_THROW(lbl->Drag(-1), runtime::Error);
}

TEST_F(Dragging, HandlersMayEndTheDraggedControlOrTheTarget) {
  img->setDragMode(platform::vbAutomatic);
  // The picture box goes when the drag comes over it: its image with it.
  ev.onDragOver = [&](platform::Control& c) {
    if (&c == pic.get()) {
      img.reset();
      pic.reset();
    }
  };
  platform::Control* source = img.get();
  input::Press(*source, 4, 4);
  input::Move(*source, 40, 30, platform::vbLeftButton);
  EXPECT_FALSE(pic);
  const Log log = ev.Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "DragOver picMap(0) imgPs(0) 0 50,40");
  EXPECT_EQ(Outlines(), 0);

  // A drop handler that ends the dropped control.
  img = std::make_unique<platform::Image>(*lbl->Parent(), u"imgPs", 1);
  img->Move(0, 200 * tpp, 16 * tpp, 16 * tpp);
  img->setEvents(&ev);
  img->setDragMode(platform::vbAutomatic);
  ev.onDragOver = nullptr;
  ev.onDrop = [&](platform::Control&) { img.reset(); };
  source = img.get();
  input::Press(*source, 2, 2);
  input::Release(*source, 2, 2);
  EXPECT_FALSE(img);
  EXPECT_EQ(ev.Take(), Log{"DragDrop imgPs(1) imgPs(1) 30,30"});
}

}  // namespace

// File drops: the drop mode, the files in the data object in their order,
// drops without files, and the position in the control's units.
#include "platform/DataObject.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/PictureBox.h"

using namespace testing_controls;
using namespace testing_events;
using platform::DataObject;
using platform::Form;
using runtime::ustring;

namespace {

class DataObjectTest : public ControlTest {};

struct DropLog : EventLog, platform::OLEDragDropEvents {
  std::vector<ustring> files;
  float x = -1, y = -1;
  int32_t answer = platform::vbDropEffectCopy;
  void OLEDragDrop(platform::Control& c, DataObject& data, int32_t& effect, int16_t, int16_t, float px,
                   float py) override {
    log.push_back("OLEDragDrop " + Name(c));
    files.clear();
    for (int i = 1; i <= data.FilesCount(); ++i) files.push_back(data.Files(i));
    EXPECT_EQ(ErrorOf([&] { data.Files(data.FilesCount() + 1); }), 9);
    EXPECT_TRUE(data.GetFormat(platform::vbCFFiles));
    x = px;
    y = py;
    effect = answer;
  }
};

// Sends a drop of the given addresses at a point of the widget; true when
// the drop was taken.
bool DropOn(QWidget* w, const QList<QUrl>& urls, QPoint at) {
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  return drop.isAccepted();
}

TEST_F(DataObjectTest, ADropOfFilesReachesTheFormWithEveryFileInOrder) {
  Form f(u"frmMap");
  DropLog ev;
  f.setEvents(&ev);
  f.Show();
  ev.Take();
  const QList<QUrl> three = {QUrl::fromLocalFile("/tmp/a.zml"), QUrl::fromLocalFile("/tmp/日本.csv"),
                             QUrl::fromLocalFile("/tmp/c.txt")};
  EXPECT_EQ(platform::OLEDropMode(f), platform::vbOLEDropNone);
  EXPECT_FALSE(DropOn(WidgetOf(f), three, QPoint(10, 10)));
  EXPECT_EQ(ev.Take(), Log{});
  platform::setOLEDropMode(f, platform::vbOLEDropManual);
  EXPECT_EQ(platform::OLEDropMode(f), platform::vbOLEDropManual);
  EXPECT_TRUE(DropOn(WidgetOf(f), three, QPoint(10, 20)));
  EXPECT_EQ(ev.Take(), Log{"OLEDragDrop frmMap"});
  EXPECT_EQ(ev.files, (std::vector<ustring>{u"/tmp/a.zml", u"/tmp/日本.csv", u"/tmp/c.txt"}));
  // Addresses that are not local files are no files.
  EXPECT_FALSE(DropOn(WidgetOf(f), {QUrl("http://example.org/x")}, QPoint(10, 10)));
  EXPECT_EQ(ev.Take(), Log{});
  // The handler may refuse.
  ev.answer = platform::vbDropEffectNone;
  EXPECT_FALSE(DropOn(WidgetOf(f), three, QPoint(10, 10)));
  platform::setOLEDropMode(f, platform::vbOLEDropNone);
  EXPECT_EQ(ErrorOf([&] { platform::setOLEDropMode(f, 2); }), 380);
}

TEST_F(DataObjectTest, ThePositionIsInTheControlsScaleUnits) {
  Form f(u"f");
  platform::PictureBox pic(f, u"picMap");
  pic.setScaleMode(3);  // pixels
  pic.setBorderStyle(0);
  DropLog ev;
  pic.setEvents(&ev);
  platform::setOLEDropMode(pic, platform::vbOLEDropManual);
  f.Show();
  EXPECT_TRUE(DropOn(WidgetOf(pic), {QUrl::fromLocalFile("/tmp/a")}, QPoint(12, 7)));
  EXPECT_EQ(ev.x, 12.0f);
  EXPECT_EQ(ev.y, 7.0f);
}

// A form's widget outlives the form until its deferred deletion, and the
// window system may still send it events (late ones come under load):
// nothing the drops hung on it may point at the form that went.
TEST_F(DataObjectTest, AFormThatWentTakesNoMoreDropsOnItsLingeringWidget) {
  QPointer<QWidget> widget;
  DropLog ev;
  {
    Form f(u"frmMap");
    f.setEvents(&ev);
    platform::setOLEDropMode(f, platform::vbOLEDropManual);
    f.Show();
    widget = WidgetOf(f);
    ev.Take();
  }
  ASSERT_TRUE(widget);
  // Forms made afterwards take the memory the old one left.
  Form other(u"other");
  platform::setOLEDropMode(other, platform::vbOLEDropManual);
  EXPECT_FALSE(DropOn(widget, {QUrl::fromLocalFile("/tmp/a.zml")}, QPoint(5, 5)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  EXPECT_EQ(ev.Take(), Log{});
  EXPECT_EQ(platform::OLEDropMode(other), platform::vbOLEDropManual);
}

}  // namespace

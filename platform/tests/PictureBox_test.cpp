// Picture boxes on an offscreen form: the persistent image and the screen
// layer, Paint and Resize, pictures, event coordinates.
#include "platform/PictureBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"
#include "runtime/Error.h"

using platform::LineBox;
using platform::PictureBox;

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;

struct Counter : platform::ControlEvents {
  int paints = 0, resizes = 0;
  std::function<void(platform::Control&)> onPaint;
  void Paint(platform::Control& c) override {
    ++paints;
    if (onPaint) onPaint(c);
  }
  void Resize(platform::Control&) override { ++resizes; }
};

// Exposes the event coordinate conversion.
struct Box : PictureBox {
  using PictureBox::PictureBox;
  using PictureBox::EventX;
  using PictureBox::EventY;
};

struct App {
  App() { platform::EnsureApplication(); }
};

struct PictureBoxOnForm : ::testing::Test {
  PictureBoxOnForm() : form(u"frmTest"), pic(form, u"picMap") {
    pic.Move(0, 0, 1500, 1200);  // 100 x 80 pixels outside, 96 x 76 inside
    pic.setScaleMode(platform::vbPixels);
    pic.setBackColor(kWhite);
  }
  App app;
  platform::Form form;
  Box pic;
};

}  // namespace

TEST_F(PictureBoxOnForm, TemporaryDrawingLastsUntilClsOrRefresh) {
  EXPECT_EQ(pic.PixelWidth(), 96);
  EXPECT_EQ(pic.PixelHeight(), 76);
  pic.setAutoRedraw(true);
  pic.Line(10, 10, 20, 20, kRed, LineBox::BoxFill);
  pic.setAutoRedraw(false);
  EXPECT_EQ(pic.Point(15, 15), kRed);  // the persistent image shows
  pic.Line(0, 15, 60, 15, kBlue);     // a band on the screen layer only
  EXPECT_EQ(pic.Point(15, 15), kBlue);
  EXPECT_EQ(pic.GetPixel(40, 15), kBlue);
  EXPECT_EQ(pic.Image().PixelColor(15, 15), kRed);
  EXPECT_EQ(pic.Image().PixelColor(40, 15), kWhite);
  pic.setCurrentX(30);
  pic.Cls();  // clears the band, keeps the map
  EXPECT_EQ(pic.Point(15, 15), kRed);
  EXPECT_EQ(pic.Point(40, 15), kWhite);
  EXPECT_EQ(pic.CurrentX(), 0);

  pic.Line(0, 15, 60, 15, kBlue);
  pic.Refresh();  // a repaint puts the persistent image back as well
  EXPECT_EQ(pic.Point(40, 15), kWhite);

  // With AutoRedraw on, Cls clears the persistent image.
  pic.setAutoRedraw(true);
  pic.Cls();
  EXPECT_EQ(pic.Point(15, 15), kWhite);
  EXPECT_EQ(pic.Image().PixelColor(15, 15), kWhite);

  // A new back colour erases both layers.
  pic.Line(10, 10, 20, 20, kRed, LineBox::BoxFill);
  pic.setAutoRedraw(false);
  pic.setBackColor(kBlue);
  EXPECT_EQ(pic.Point(15, 15), kBlue);
  EXPECT_EQ(pic.Image().PixelColor(15, 15), kBlue);
}

TEST_F(PictureBoxOnForm, PaintComesForRepaintsNotForOwnDrawing) {
  Counter ev;
  pic.setEvents(&ev);
  // The handler draws a mark each time it is asked.
  ev.onPaint = [this](platform::Control&) { pic.PSet(5, 5, kRed); };
  form.Show();
  platform::DoEvents();
  const int afterShow = ev.paints;
  EXPECT_GE(afterShow, 1);
  EXPECT_EQ(pic.Point(5, 5), kRed);
  for (int i = 0; i < 5; ++i) {
    pic.Line(0, i, 50, i, kBlue);
    platform::DoEvents();
  }
  EXPECT_EQ(ev.paints, afterShow);  // drawing repaints without asking
  pic.Refresh();
  EXPECT_EQ(ev.paints, afterShow + 1);
  EXPECT_EQ(pic.Point(10, 2), kWhite);  // the temporary lines are gone
  EXPECT_EQ(pic.Point(5, 5), kRed);     // and the handler drew again
  pic.setAutoRedraw(true);
  pic.Refresh();
  platform::DoEvents();
  EXPECT_EQ(ev.paints, afterShow + 1);  // with AutoRedraw no Paint
  form.Hide();
}

TEST_F(PictureBoxOnForm, ResizingKeepsTheDrawingAndTheUserScale) {
  Counter ev;
  pic.setEvents(&ev);
  pic.setAutoRedraw(true);
  pic.PSet(3, 4, kRed);
  pic.Move(0, 0, 3000, 1500);  // 200 x 100 outside
  EXPECT_EQ(ev.resizes, 1);
  EXPECT_EQ(pic.PixelWidth(), 196);
  EXPECT_EQ(pic.ScaleWidth(), 196);
  EXPECT_EQ(pic.Point(3, 4), kRed);
  pic.setScaleMode(platform::vbTwips);
  EXPECT_EQ(pic.ScaleWidth(), 196 * 15);
  pic.Scale(0, 0, 100, 100);
  pic.Move(0, 0, 1500, 1500);
  EXPECT_EQ(pic.ScaleWidth(), 100);
  EXPECT_EQ(pic.PixelWidth(), 96);
  // Mouse positions come in the scale's units.
  EXPECT_FLOAT_EQ(pic.EventX(48), 50.0f);
  EXPECT_FLOAT_EQ(pic.EventY(24), 25.0f);
  pic.setScaleMode(platform::vbTwips);
  EXPECT_FLOAT_EQ(pic.EventX(10), 150.0f);
  // Without a border the inner area is the whole control.
  pic.setBorderStyle(0);
  EXPECT_EQ(pic.PixelWidth(), 100);
  EXPECT_THROW(pic.setBorderStyle(2), runtime::Error);
}

TEST_F(PictureBoxOnForm, PicturesShowUnderTheDrawingAndSizeTheBox) {
  const platform::Picture bg = platform::Picture::Blank(30, 20, kBlue);
  pic.setAutoRedraw(true);
  pic.PSet(50, 50, kRed);
  pic.setPicture(bg);
  EXPECT_EQ(pic.Point(50, 50), kWhite);  // setting the picture starts afresh
  EXPECT_EQ(pic.Point(29, 19), kBlue);
  EXPECT_EQ(pic.Point(30, 19), kWhite);
  pic.PSet(5, 5, kRed);
  pic.Cls();
  EXPECT_EQ(pic.Point(5, 5), kBlue);  // Cls keeps the picture
  EXPECT_EQ(pic.Picture().PixelWidth(), 30);
  pic.setAutoSize(true);
  EXPECT_EQ(pic.PixelWidth(), 30);
  EXPECT_EQ(pic.PixelHeight(), 20);
  EXPECT_EQ(pic.Width(), 34 * 15);
  pic.setPicture(platform::Picture());
  EXPECT_EQ(pic.Point(5, 5), kWhite);
  // A picture larger than the box it sizes is there to its far corner.
  pic.setPicture(platform::Picture::Blank(200, 150, kBlue));
  EXPECT_EQ(pic.Point(199, 149), kBlue);
}

TEST_F(PictureBoxOnForm, ControlArrayElementsCopyTheDrawingState) {
  PictureBox arr(form, u"picOp", 0);
  arr.Move(0, 0, 600, 600);
  arr.setScaleMode(platform::vbPixels);
  arr.setFillStyle(platform::vbFSSolid);
  arr.setFillColor(kRed);
  arr.setDrawWidth(3);
  arr.setFontSize(12);
  arr.setAutoRedraw(true);
  auto copy = arr.LoadElement(1);
  auto* p = dynamic_cast<PictureBox*>(copy.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Index(), 1);
  EXPECT_FALSE(p->Visible());
  EXPECT_EQ(p->FillColor(), kRed);
  EXPECT_EQ(p->FillStyle(), platform::vbFSSolid);
  EXPECT_EQ(p->DrawWidth(), 3);
  EXPECT_EQ(p->FontSize(), 12);
  EXPECT_TRUE(p->AutoRedraw());
  EXPECT_EQ(p->ScaleMode(), platform::vbPixels);
  EXPECT_EQ(p->PixelWidth(), arr.PixelWidth());
}

TEST_F(PictureBoxOnForm, ClsClearsWhateverWasDrawnSinceTheLastClear) {
  // A map redraw clears twice (a new back colour, then Cls) before drawing:
  // the second clear may find the picture as the first left it, but never
  // after any drawing, on the persistent image or the screen layer.
  struct Case {
    const char* what;
    std::function<void(Box&)> draw;
  };
  const platform::Picture blue = platform::Picture::Blank(8, 8, kBlue);
  const int32_t square[] = {8, 8, 24, 8, 24, 24, 8, 24};
  const Case cases[] = {
      {"line", [](Box& p) { p.Line(5, 5, 30, 30, kRed, LineBox::BoxFill); }},
      {"point", [](Box& p) { p.PSet(12, 12, kRed); }},
      {"pixel", [](Box& p) { p.SetPixel(12, 12, kRed); }},
      {"polygon",
       [&](Box& p) {
         p.setFillStyle(platform::vbFSSolid);
         p.setFillColor(kRed);
         p.Polygon(square, 4);
       }},
      {"circle", [](Box& p) { p.Circle(12, 12, 6, kRed); }},
      {"text",
       [](Box& p) {
         p.setForeColor(kRed);
         p.setFontTransparent(false);
         p.setCurrentX(0);
         p.setCurrentY(0);
         p.Print(u"MMMM");
       }},
      {"picture", [&](Box& p) { p.PaintPicture(blue, 8, 8); }},
  };
  for (bool autoRedraw : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (autoRedraw ? " on the persistent image" : " on the screen"));
      pic.setAutoRedraw(false);
      pic.setBackColor(kWhite);
      pic.Cls();
      pic.setAutoRedraw(autoRedraw);
      pic.Cls();
      c.draw(pic);
      if (autoRedraw) pic.Refresh();  // the screen layer would lose it
      bool drawn = false;
      for (int y = 0; y < 30 && !drawn; ++y)
        for (int x = 0; x < 30 && !drawn; ++x) drawn = pic.Point(x, y) != kWhite;
      ASSERT_TRUE(drawn);
      pic.Cls();
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(pic.Point(x, y), kWhite) << x << "," << y;
      // And the same with the back colour set again first, as a redraw does.
      c.draw(pic);
      if (autoRedraw) pic.Refresh();
      pic.setBackColor(kWhite);
      pic.Cls();
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(pic.Point(x, y), kWhite) << x << "," << y;
    }
  }
}

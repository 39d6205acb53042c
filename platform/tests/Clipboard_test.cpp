// The clipboard: text and bitmaps, kept side by side, pixels exact.
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"

using namespace platform;

// Puts text and a small picture on the clipboard and reads them back, checking that setting one
// keeps the other and that Clear removes both. Each test clears first, because the clipboard is
// shared state that may already hold something.
TEST(Clipboard, TextAndPictureRoundTripAndLiveSideBySide) {
  Clipboard::Clear();
  EXPECT_EQ(Clipboard::GetText(), u"");
  EXPECT_TRUE(Clipboard::GetData().IsEmpty());
  EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
  EXPECT_FALSE(Clipboard::GetFormat(vbCFBitmap));

  Clipboard::SetText(u"<A HREF=\"zar://group+kno=001\">東京</A>");
  EXPECT_EQ(Clipboard::GetText(), u"<A HREF=\"zar://group+kno=001\">東京</A>");

  // Six different colours, row by row, so a swapped row or channel shows up: pixel (2, 1) is px[1
  // * 3 + 2], 0x123456.
  const int32_t px[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
  Clipboard::SetData(Picture::FromPixels(3, 2, px));
  const Picture back = Clipboard::GetData();
  // The size is asserted because the loop below would otherwise read pixels outside the picture.
  ASSERT_EQ(back.PixelWidth(), 3);
  ASSERT_EQ(back.PixelHeight(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.PixelColor(x, y), px[y * 3 + x]) << x << "," << y;
  EXPECT_TRUE(Clipboard::GetFormat(vbCFBitmap));
  EXPECT_TRUE(Clipboard::GetFormat(vbCFDIB));
  EXPECT_EQ(Clipboard::GetText(), u"<A HREF=\"zar://group+kno=001\">東京</A>") << "the text stays with the picture";

  Clipboard::SetText(u"next");
  EXPECT_EQ(Clipboard::GetData().PixelColor(2, 1), 0x123456) << "the picture stays with new text";

  Clipboard::Clear();
  EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
  EXPECT_TRUE(Clipboard::GetData().IsEmpty());
}

TEST(Clipboard, AnEmptyPictureIsRefusedAndLeavesTheClipboardAlone) {
  Clipboard::Clear();
  Clipboard::SetText(u"kept");
  try {
    // The refusal has to come before the clipboard is touched, or the text set above would be
    // lost.
    Clipboard::SetData(Picture());
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 380);
  }
  EXPECT_EQ(Clipboard::GetText(), u"kept");
}

/*
 * Checks that the centre of a label is its left or top plus half its size.
 */
#include "hostkit/WinComm.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Label.h"

TEST(WinComm, CentreOfAControlInItsContainersUnits) {
  platform::EnsureApplication();
  platform::Form form(u"frmTools");
  platform::Label lbl(form, u"lblMark");
  // Windows are whole pixels: take positions that are pixel multiples.
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
  lbl.Move(100 * px, 40 * px, 51 * px, 20 * px);
  // 100 + 51 / 2 = 125.5 pixels: the odd width shows that the half pixel is kept.
  EXPECT_FLOAT_EQ(hostkit::WinComm::CenterX(lbl), 125.5f * px);
  EXPECT_FLOAT_EQ(hostkit::WinComm::CenterY(lbl), 50.0f * px);
}

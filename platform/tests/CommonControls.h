#pragma once
// For the tests of the common controls: small pictures, error catching and
// a form that is shown for the test and hidden after.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "runtime/Error.h"

namespace testing_controls {

inline int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// A picture of one colour (0x00BBGGRR) with a one-pixel frame of another.
inline platform::Picture Framed(int w, int h, int32_t inside, int32_t frame) {
  std::vector<int32_t> px(static_cast<size_t>(w) * h, inside);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[static_cast<size_t>(y) * w + x] = frame;
  return platform::Picture::FromPixels(w, h, px.data());
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (platform::Form* f : platform::Form::Forms()) f->Hide();
  }
};

}  // namespace testing_controls

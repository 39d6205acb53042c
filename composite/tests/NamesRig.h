#pragma once
// The drawing tests' fixture: a Scene wired afresh for every test.
#include <gtest/gtest.h>

#include "NamesScene.h"

namespace rig {

class Renderer : public ::testing::Test, public Scene {
 protected:
  explicit Renderer(int w = 320, int h = 240) : Scene(w, h) {}
  void SetUp() override { Wire(); }
};

}  // namespace rig

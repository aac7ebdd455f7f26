#pragma once
#include <gtest/gtest.h>

#include "alpha/RecordingSurface.h"
#include "alpha/clsAlpha.h"
#include "support/FakePump.h"

// A writer on a recording surface, with the virtual clock in charge of waits.
struct WriterTest : ::testing::Test {
  FakePump pump;
  alpha::RecordingSurface surface{12000};
  clsAlpha writer;

  WriterTest() { writer.SetPictBox(&surface); }

  // The glyph box the worked examples use: G = 300, base line at 600.
  void UseExampleBox() {
    writer.SetALeft(0);
    writer.SetATop(0);
    writer.SetAXMargin(0);
    writer.SetAWidth(300);
    writer.SetAHeight(900);
  }
};

inline void ExpectDotAt(const alpha::RecordedDot& d, float x, float y, const char* what = "") {
  EXPECT_NEAR(d.x, x, 0.01) << what;
  EXPECT_NEAR(d.y, y, 0.01) << what;
}

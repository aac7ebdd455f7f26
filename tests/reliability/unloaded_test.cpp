#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "reliability/Harness.h"
#include "sections/numbers/frm123.h"
#include "shell/Media.h"
#include "toolkit/App.h"

namespace {

// A child holds the mouse on a jump label, closes the window with Escape and
// lets go: the release still reaches the label, whose window has unloaded
// and released its writers.
TEST(UnloadedWindow, AReleaseAfterItClosedStartsNothing) {
  rel::PrepareProgram();
  QTemporaryDir dir;
  SetMediaPaths(dir.path().toStdString());
  rel::VirtualPump pump;
  rel::DecodingSound sound;
  frm123& numbers = tk::Get<frm123>();
  numbers.Show();
  QWidget* label = numbers.Label1[4]->Widget();
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
  numbers.Unload();
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(numbers.CurNum(), 0);
  tk::CollectUnloadedForms();
}

}  // namespace

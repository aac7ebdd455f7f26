/*
 * Reports the size of the stage's screen and shows a modal error box; a function set for either
 * one takes the place of the Qt path until an empty one is set.
 */
#include "toolkit/Screen.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "toolkit/Canvas.h"
#include "toolkit/Internal.h"
#include "toolkit/Pump.h"

namespace tk {

namespace {
std::function<ScreenMetrics()> g_screen;
std::function<void(const std::string&, const std::string&)> g_box;
}  // namespace

ScreenMetrics Screen() {
  if (g_screen) return g_screen();
  ScreenMetrics m;
  // FromQt divides by the stage's factor, so the size shrinks as full screen enlarges the stage:
  // 1920 Qt pixels at factor 1.5 are 1280 stage pixels, or 19200 twips.
  const QRect s = internal::StageGeometry();
  m.width = ToTwips(internal::FromQt(s.width()));
  m.height = ToTwips(internal::FromQt(s.height()));
  return m;
}

void SetScreenMetrics(std::function<ScreenMetrics()> provider) {
  g_screen = std::move(provider);
}

void MsgBoxCritical(const std::string& text, const std::string& title) {
  if (g_box) {
    // The handler gets the text with its line ends untouched.
    g_box(text, title);
    return;
  }
  QString shown = QString::fromStdString(text);
  shown.replace("\r\n", "\n");
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), shown, QMessageBox::Ok);
  PumpScope scope;  // the box runs an event loop of its own
  box.exec();
}

void SetMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
  g_box = std::move(handler);
}

}  // namespace tk

// The start-up benchmark's yardstick: the least a Qt Widgets program does to
// show a window, timed by the same watcher in the same session as the program,
// so that the host's load moves both figures alike. One 800 x 600 window of
// one colour with a band of another: the watcher counts a frame as shown once
// the window's place holds more than one colour.
//
//   ref_window [--fullscreen]
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstring>

namespace {

class Solid : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 96, 160));
    p.fillRect(QRect(0, height() / 3, width(), height() / 3), QColor(240, 200, 0));
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The program's own setting for how repaints reach the display server.
  if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  Solid w;
  w.setAttribute(Qt::WA_OpaquePaintEvent);
  w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w.resize(800, 600);
  if (argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0)
    w.showFullScreen();
  else
    w.show();
  return app.exec();
}

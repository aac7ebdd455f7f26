// Leaks a picture on purpose: the sanitizer run must report it.
#include <QApplication>
#include <QImage>

#include "toolkit/App.h"
#include "toolkit/PictureArt.h"

int main(int argc, char** argv) {
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::red);
  auto* leaked = new tk::Picture(tk::PictureFromImage(img));
  leaked = nullptr;
  return 0;
}

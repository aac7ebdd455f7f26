/*
 * Gives window tests a fixed screen, a media library in a temporary folder and a record of message
 * boxes, and takes the forms down again afterwards. The free helpers fill that library with files,
 * send clicks and key releases through Qt to the widgets, and read drawings back as pixels.
 * Written letters are checked by drawing the same text afresh with the same settings and comparing
 * the dots.
 */
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>

#include "alpha/clsAlpha.h"
#include "shell/Media.h"
#include "shell/SectionFrame.h"
#include "toolkit/Canvas.h"
#include "toolkit/Screen.h"

void WindowTest::SetUp() {
  ASSERT_TRUE(media.isValid());
  tk::SetScreenMetrics([] { return tk::ScreenMetrics{1024 * 15.0, 768 * 15.0, 15, 15}; });
  // The handler holds this, so TearDown has to take it out before the fixture is gone. Each box is
  // kept as its title, a bar and its text.
  tk::SetMessageBoxHandler([this](const std::string& text, const std::string& title) {
    boxes.push_back(title + "|" + text);
  });
  tk::SetOnAllUnloaded([] {});
  root_ = media.path().toStdString();
  // Must come before the loop, which reads the paths it sets.
  SetMediaPaths(root_);
  for (const std::string* p :
       {&DataPath, &WordPath, &NumberPath, &SoundPath, &CommentPath, &WavesPath})
    QDir().mkpath(QString::fromStdString(*p));
}

void WindowTest::TearDown() {
  for (tk::Form* f : tk::LoadedForms()) {
    // Forms that are no SectionFrame give null here and go straight to Unload.
    if (auto* section = dynamic_cast<SectionFrame*>(f)) section->SetBusy(false);
    f->Unload();
  }
  tk::CollectUnloadedForms();
  tk::SetScreenMetrics({});
  tk::SetMessageBoxHandler({});
}

// Compares whole paths, whereas TakePlayed gives them relative to the library.
bool WindowTest::Played(const std::string& path) const {
  return std::find(sound.played.begin(), sound.played.end(), path) != sound.played.end();
}

// With the root /tmp/m, "/tmp/m/Data/a.wav" comes back as "Data/a.wav", and a path outside the
// root stays whole. The record is emptied, so the next call gives only later sounds.
std::vector<std::string> WindowTest::TakePlayed() {
  std::vector<std::string> out;
  for (const std::string& p : sound.played)
    out.push_back(p.rfind(root_ + "/", 0) == 0 ? p.substr(root_.size() + 1) : p);
  sound.played.clear();
  return out;
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but its caller runs on.
void WriteFile(const std::string& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  WriteFile(path, text);
}

// Four bytes make the file exist but hold no wave that could be decoded.
void Touch(const std::string& path) {
  WriteFile(path, "RIFF");
}

void WritePicture(const std::string& path, const QColor& c, const char* format) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  // A lossy format such as JPG may give back a colour slightly off c.
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(c);
  ASSERT_TRUE(img.save(QString::fromStdString(path), format));
}

void Click(const tk::Control& c) {
  // Without a position, QTest clicks the middle of the widget.
  QTest::mouseClick(c.Widget(), Qt::LeftButton);
}

void KeyUp(tk::Form& f, Qt::Key key, Qt::KeyboardModifiers mods) {
  QTest::keyRelease(f.Widget(), key, mods);
}

QColor Q(tk::Color c) {
  return QColor(c.r, c.g, c.b);
}

// Only exact, fully opaque matches count, so blended edge pixels are left out. The fixed row by
// row order lets two lists be compared directly.
std::vector<QPoint> InkDots(const QImage& layer, const clsAlpha& writer) {
  const QRgb ink = Q(writer.DrawColor()).rgb();
  std::vector<QPoint> out;
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x)
      if (layer.pixel(x, y) == ink) out.emplace_back(x, y);
  return out;
}

void ExpectWritten(const tk::PictureBox& board, const clsAlpha& writer, tk::Color guides,
                   const std::string& text) {
  // Sized in the board's own pixels, so that the dots of both drawings have the same coordinates.
  tk::Canvas canvas(board.Image().width(), board.Image().height());
  clsAlpha like;
  like.SetPictBox(&canvas);
  like.SetLeft(writer.Left());
  like.SetWidth(writer.Width());
  like.SetAHeight(writer.AHeight());
  like.SetATop(writer.ATop());
  like.SetAWidth(writer.AWidth());
  like.SetAXMargin(writer.AXMargin());
  like.SetDrawWidth(writer.DrawWidth());
  like.SetDrawColor(writer.DrawColor());
  // The guide lines go first, so that letters crossing them are drawn on top.
  like.DrawBaseLines(guides);
  like.PrintAlpha(text);
  const std::vector<QPoint> expected = InkDots(canvas.Image(), like);
  // Two blank drawings would also be equal; this makes sure that there is writing to compare.
  EXPECT_GT(expected.size(), 50u);
  EXPECT_EQ(InkDots(board.Image(), writer), expected) << "board does not show " << text;
}

int CountColour(const QImage& layer, tk::Color c, double x1, double y1, double x2, double y2) {
  const QRgb rgb = Q(c).rgb();
  // Twips to the layer's device pixels.
  const double k = layer.devicePixelRatio() / 15;
  int n = 0;
  // The box is cut to the layer and leaves out its far edge: at a pixel ratio of 1, x from 155 to
  // 305 twips covers columns 10 to 19.
  for (int y = std::max(0, int(y1 * k)); y < std::min(layer.height(), int(y2 * k)); ++y)
    for (int x = std::max(0, int(x1 * k)); x < std::min(layer.width(), int(x2 * k)); ++x)
      if (layer.pixel(x, y) == rgb) ++n;
  return n;
}

int CountColour(const QImage& layer, const clsAlpha& writer, double x1, double y1, double x2,
                double y2) {
  return CountColour(layer, writer.DrawColor(), x1, y1, x2, y2);
}

// Takes twips like CountColour but does not cut them to the layer; a point outside gives an
// invalid colour.
QColor ColourAt(const QImage& layer, double x, double y) {
  const double k = layer.devicePixelRatio() / 15;
  return layer.pixelColor(static_cast<int>(x * k), static_cast<int>(y * k));
}

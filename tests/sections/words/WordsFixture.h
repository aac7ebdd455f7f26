#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Sound.h"

// The display word of an entry: without its extension.
inline std::string DisplayOf(const std::string& entry) {
  return entry.substr(0, entry.size() - 4);
}

// A media folder of its own for each test, the recording sound player and a
// virtual clock; the words window is unloaded afterwards.
class WordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    SetMediaPaths(root_);
    for (const std::string& p : {DataPath, WordPath, SoundPath, CommentPath})
      QDir().mkpath(QString::fromStdString(p));
  }
  void TearDown() override {
    if (frmFtV* f = tk::Find<frmFtV>()) {
      f->SetBusy(false);
      f->Unload();
    }
    tk::CollectUnloadedForms();
  }

  // Lines ended by CR LF, as the word files are.
  void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteFile(path, text);
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  void Touch(const std::string& path) { WriteFile(path, "RIFF"); }
  void WritePicture(const std::string& path, Qt::GlobalColor c) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(QString::fromStdString(path), "JPG"));
  }
  // Entries "Word01.jpg" ... with the digit of "Some More Words".
  void WriteNumberedWords(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("Word" + Two(i) + ".jpg4");
    WriteLines(DataPath + "Words.txt", lines);
  }
  static std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

  // As the menu does it: the window is made and loaded, given its category, shown.
  frmFtV& Open(int category) {
    frmFtV& f = tk::Get<frmFtV>();
    f.LoadType(category);
    f.Show();
    sound_.played.clear();
    return f;
  }

  void ClickTile(frmFtV& f, int tile) {
    QTest::mouseClick(f.Label1[tile - 1]->Widget(), Qt::LeftButton);
  }
  static void Click(const tk::Control& c) { QTest::mouseClick(c.Widget(), Qt::LeftButton); }
  static void KeyUp(frmFtV& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyRelease(f.Widget(), k, m);
  }

  // The sounds played since the last call, as paths below the media folder.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const std::string& p : sound_.played)
      out.push_back(p.rfind(root_ + "/", 0) == 0 ? p.substr(root_.size() + 1) : p);
    sound_.played.clear();
    return out;
  }

  QTemporaryDir dir_;
  std::string root_;
  tk::RecordingSoundPlayer sound_;
  FakePump pump_;
};

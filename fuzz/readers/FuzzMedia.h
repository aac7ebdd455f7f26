#pragma once
// What the reader targets share: a headless application, a media library of
// their own in a temporary folder, and waits that pass at once.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/Media.h"
#include "toolkit/App.h"
#include "toolkit/Pump.h"
#include "toolkit/Sound.h"

namespace fuzzmedia {

// Every wait of the program passes at once; pending events still run.
class InstantPump : public tk::Pump {
 public:
  double Now() override { return now_; }
  void DoEvents() override {
    tk::PumpScope scope;
    QCoreApplication::processEvents();
  }
  void WaitEvents(double deadline) override {
    DoEvents();
    if (deadline > now_) now_ = deadline;
  }

 private:
  double now_ = 1000;
};

class Silence : public tk::SoundPlayer {
 public:
  void Play(const std::string&) override {}
};

// Once per process: the application and an empty media library whose
// folders the globals point at.
inline void Start(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  tk::PrepareEnvironment();
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  tk::InitApplication();
  tk::SetOnAllUnloaded([] {});
  static InstantPump pump;
  tk::SetPump(&pump);
  static Silence silence;
  tk::SetSoundPlayer(&silence);
  static QTemporaryDir* root = new QTemporaryDir;
  QDir(root->path()).mkpath("Data");
  SetMediaPaths(root->path().toStdString());
}

// Puts the fuzzer's bytes into a file of the data folder.
inline void WriteData(const char* name, const uint8_t* data, size_t size) {
  QFile f(QString::fromStdString(DataPath + name));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

}  // namespace fuzzmedia

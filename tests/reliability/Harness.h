#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "toolkit/Pump.h"
#include "toolkit/Sound.h"

namespace tk {
class Form;
}
class SectionFrame;

namespace rel {

// Plays nothing but decodes every sound asked for, as the real player does,
// so that damaged sound files go through the decoder.
class DecodingSound : public tk::SoundPlayer {
 public:
  DecodingSound() { tk::SetSoundPlayer(this); }
  ~DecodingSound() override { tk::SetSoundPlayer(nullptr); }
  void Play(const std::string& path) override;
  bool decode = true;
  int played = 0;
  std::vector<std::string> outside;  // paths outside the media folders
};

// A pump with a virtual clock that still runs every Qt event: every wait of
// the program passes at once, so a walk through all windows takes seconds.
class VirtualPump : public tk::Pump {
 public:
  VirtualPump() { tk::SetPump(this); }
  ~VirtualPump() override { tk::SetPump(nullptr); }
  double Now() override { return now_; }
  void DoEvents() override;
  void WaitEvents(double deadline) override;

 private:
  double now_ = 1000;
};

// The common set-up of a process that opens the program's windows: the media
// folders beside the test program, as the program's start sets them, a
// 1024 x 768 screen, no message boxes, and no quitting when the last window
// unloads.
void PrepareProgram();

// Windows that share the section frame and are loaded now.
std::vector<SectionFrame*> LoadedSections();

// Input through the platform, in a window's own pixels.
void MoveMouse(tk::Form& f, QPoint p);
void Press(tk::Form& f, QPoint p);
void Release(tk::Form& f, QPoint p);
void KeyClick(tk::Form& f, int qtKey, int modifiers = 0);

// Runs pending events a few times over.
void Settle(int passes = 20);

// Opens the menu, then every window it offers, presents an item in each and
// closes it, and at last leaves by the exit option. deep also visits every
// word picture, word tile and pronunciation. Returns "" or what went wrong.
std::string WalkAllWindows(bool deep);

// The media library next to the program being tested, and its files
// relative to it ("Data/Scene.jpg").
QString LibraryRoot();
std::vector<QString> LibraryFiles(const QString& root);

// A program folder for one run: the library as hard links (copies where a
// link is impossible) and the walk program beside it. Never writes through
// a link into the source library.
bool MakeProgramFolder(const QString& from, const QString& to);
// Replaces a file of a program folder with new content (breaking its link).
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// One run of the walk program of a program folder.
struct WalkJob {
  QString folder;
  QStringList prefix;  // a wrapper to run it under (strace, setpriv), or none
  QStringList args;
  QStringList env;  // NAME=value added to the test's own environment
  QString label;
};
struct RunResult {
  int exitCode = -1;
  bool crashed = false;
  bool timedOut = false;
  QString output;  // stdout and stderr
};
// Runs the jobs, up to parallel at once; results in job order.
std::vector<RunResult> RunWalks(const std::vector<WalkJob>& jobs, int parallel);
// No sanitizer report, no failed check, a normal exit.
bool Clean(const RunResult& r);
// The wrapper that drops root's rights, so that unreadable files really are;
// empty when not root or impossible here.
QStringList AsNobody();

}  // namespace rel

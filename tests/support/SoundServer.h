#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace testsupport {

// The two sound servers a desktop runs the program against.
enum class ServerKind { PulseAudio, PipeWire };
const char* ServerName(ServerKind kind);

// A sound server of its own with one null sink "zk" (22050 Hz, mono), in a
// folder of its own, for the length of a test. PipeWire runs with its
// PulseAudio service and WirePlumber on a private D-Bus session. Start points
// this process's sound clients (PULSE_SERVER, XDG_RUNTIME_DIR) at it.
class PrivateSoundServer {
 public:
  explicit PrivateSoundServer(ServerKind kind) : kind_(kind) {}
  ~PrivateSoundServer() { Stop(); }
  // False with why() set when it cannot run; missing() when that is because
  // a program it needs is not installed.
  bool Start();
  void Stop();
  bool Running() const;
  // The streams playing into the sink now; -1 when the server does not answer.
  int SinkInputs() const;
  QString Socket() const;
  const std::string& why() const { return why_; }
  bool missing() const { return missing_; }
  ServerKind kind() const { return kind_; }

 private:
  bool Pactl(const QStringList& args, QByteArray* out = nullptr) const;
  ServerKind kind_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QProcess> proc_;
  std::string why_;
  bool missing_ = false;
};

}  // namespace testsupport

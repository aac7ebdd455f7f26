/*
 * Runs a private sound server as a child process and asks it things through pactl. Start makes a
 * temporary folder, launches the server in it, polls until the server answers and the sink is the
 * default, and only then points this process's environment at it. Stop ends the whole process
 * group and removes the folder; Start calls it first, and again when the server does not come up.
 */
#include "support/SoundServer.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace testsupport {

const char* ServerName(ServerKind kind) {
  return kind == ServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
}

// PulseAudio is told to listen at this path, and PipeWire's service makes the same one below
// XDG_RUNTIME_DIR. Without a folder the path is empty.
QString PrivateSoundServer::Socket() const {
  return dir_ ? dir_->filePath("run/pulse/native") : QString();
}

bool PrivateSoundServer::Pactl(const QStringList& args, QByteArray* out) const {
  QProcess p;
  // The address goes to the pactl child alone, so this works before Start has changed the
  // process's own environment.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_SERVER", "unix:" + Socket());
  p.setProcessEnvironment(env);
  p.start("pactl", args);
  // A timeout, a crash and a non-zero exit code all count as failure, and out is then left
  // untouched.
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return false;
  if (out) *out = p.readAllStandardOutput();
  return true;
}

bool PrivateSoundServer::Start() {
  Stop();
  why_.clear();
  const QStringList needed =
      kind_ == ServerKind::PulseAudio
          ? QStringList{"pulseaudio", "pactl"}
          : QStringList{"pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session", "pactl"};
  for (const QString& program : needed) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
      why_ = program.toStdString() + " missing";
      missing_ = true;
      return false;
    }
  }
  dir_ = std::make_unique<QTemporaryDir>();
  QDir(dir_->path()).mkpath("run/pulse");
  QFile::setPermissions(dir_->filePath("run"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", dir_->filePath("run"));
  env.insert("HOME", dir_->path());
  // Inherited addresses would lead the new programs to the desktop's own sound server or bus.
  env.remove("PULSE_SERVER");
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  proc_ = std::make_unique<QProcess>();
  proc_->setProcessEnvironment(env);
  proc_->setProcessChannelMode(QProcess::MergedChannels);
  // A process group of its own, so that Stop ends every process of the server.
  proc_->setChildProcessModifier([] { ::setsid(); });
  if (kind_ == ServerKind::PulseAudio) {
    proc_->start("pulseaudio",
                 {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                  "module-null-sink sink_name=zk rate=22050 channels=1", "-L",
                  "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"});
  } else {
    // The shell stays in wait while its three jobs run; if it returned, dbus-run-session would end
    // and take the bus with it.
    proc_->start("dbus-run-session",
                 {"--", "sh", "-c", "pipewire & pipewire-pulse & wireplumber & wait"});
  }
  // PipeWire's service may answer before it takes modules: the sink is asked
  // for until it is made.
  bool ready = false, sink = kind_ == ServerKind::PulseAudio;
  // The pauses alone come to 10 seconds at most, and the pactl calls add their own time.
  for (int i = 0; i < 100 && !ready; ++i) {
    QTest::qWait(100);
    if (!QFile::exists(Socket()) || !Pactl({"info"})) continue;
    // Once made, the sink is not asked for again, even if setting it as default fails and another
    // round follows. PulseAudio has its sink from the command line.
    if (!sink)
      sink = Pactl({"load-module", "module-null-sink", "sink_name=zk", "rate=22050", "channels=1"});
    ready = sink && Pactl({"set-default-sink", "zk"});
  }
  if (!ready) {
    // The output has to be read before Stop, which destroys the process object.
    why_ = std::string(ServerName(kind_)) +
           " did not start: " + proc_->readAll().right(2000).toStdString();
    Stop();
    return false;
  }
  // Reached only when the server is ready, so a failed Start leaves these variables as they were.
  qputenv("XDG_RUNTIME_DIR", dir_->filePath("run").toLocal8Bit());
  qputenv("PULSE_SERVER", ("unix:" + Socket()).toLocal8Bit());
  return true;
}

bool PrivateSoundServer::Running() const {
  return proc_ && proc_->state() == QProcess::Running;
}

void PrivateSoundServer::Stop() {
  if (proc_ && proc_->state() != QProcess::NotRunning) {
    // The child called setsid, so its process id is also its group's id. It is read while the
    // process runs: afterwards QProcess gives 0, and the signal would go to the caller's own
    // group.
    const auto group = static_cast<pid_t>(proc_->processId());
    ::kill(-group, SIGTERM);
    if (!proc_->waitForFinished(3000)) {
      ::kill(-group, SIGKILL);
      proc_->waitForFinished(3000);
    }
    // Its last children may outlive the first.
    ::kill(-group, SIGKILL);
  }
  // The process goes before the folder that holds its socket.
  proc_.reset();
  dir_.reset();
}

int PrivateSoundServer::SinkInputs() const {
  QByteArray out;
  if (!Pactl({"list", "short", "sink-inputs"}, &out)) return -1;
  // The short listing has one line per stream, so two streams give two line ends and none gives 0.
  return static_cast<int>(out.count('\n'));
}

}  // namespace testsupport

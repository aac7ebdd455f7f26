// The EMF player's cost in the menu: one option picture drawn at 48x48 and at
// 800x600 (the grow animation's last step), from the cache and rendered afresh,
// and the twelve options of one hover change.
// Pictures: the media library's option pictures (Data/*.emf beside the build's
// programs, or the folder in ZORVIK_EMF_DIR), and a fixture made by another writer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "toolkit/PictureArt.h"
#include "toolkit/emf/EmfPicture.h"

namespace {

QString OptionFolder() {
  if (qEnvironmentVariableIsSet("ZORVIK_EMF_DIR")) return qEnvironmentVariable("ZORVIK_EMF_DIR");
  return QCoreApplication::applicationDirPath() + "/../Data";
}

std::shared_ptr<const tk::PictureData> LoadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  return tk::LoadEmfPicture(f.readAll());
}

std::shared_ptr<const tk::PictureData> OptionPicture() {
  static const auto pic = LoadFile(OptionFolder() + "/ABCn.emf");
  return pic;
}

std::shared_ptr<const tk::PictureData> FixturePicture() {
  static const auto pic =
      LoadFile(QFileInfo(__FILE__).absolutePath() + "/../tests/emf/fixtures/lo_scene.emf");
  return pic;
}

void Draw(benchmark::State& state, const tk::PictureData* pic, bool cached) {
  if (!pic) {
    state.SkipWithError("picture not found");
    return;
  }
  const QSize size(int(state.range(0)), int(state.range(1)));
  QImage target(800, 600, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  QPainter p(&target);
  for (auto _ : state) {
    if (!cached) tk::emf::ClearRenderCache();
    pic->Draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
  }
}

void BM_OptionCached(benchmark::State& s) {
  Draw(s, OptionPicture().get(), true);
}
void BM_OptionUncached(benchmark::State& s) {
  Draw(s, OptionPicture().get(), false);
}
void BM_FixtureCached(benchmark::State& s) {
  Draw(s, FixturePicture().get(), true);
}
void BM_FixtureUncached(benchmark::State& s) {
  Draw(s, FixturePicture().get(), false);
}

BENCHMARK(BM_OptionCached)->Args({48, 48})->Args({800, 600})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionUncached)->Args({48, 48})->Args({800, 600})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixtureCached)->Args({48, 48})->Args({800, 600})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixtureUncached)->Args({48, 48})->Args({800, 600})->Unit(benchmark::kMicrosecond);

// Parsing and validating one option picture.
void BM_OptionLoad(benchmark::State& state) {
  QFile f(OptionFolder() + "/ABCn.emf");
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("picture not found");
    return;
  }
  const QByteArray bytes = f.readAll();
  for (auto _ : state) benchmark::DoNotOptimize(tk::LoadEmfPicture(bytes));
}
BENCHMARK(BM_OptionLoad)->Unit(benchmark::kMicrosecond);

// One hover change: all twelve normal pictures, one over picture, at a menu tile's size.
void BM_MenuHover(benchmark::State& state) {
  std::vector<std::shared_ptr<const tk::PictureData>> pics;
  for (const QString& name : QDir(OptionFolder()).entryList({"*n.emf"})) {
    if (auto pic = LoadFile(OptionFolder() + "/" + name)) pics.push_back(pic);
    if (pics.size() == 12) break;
  }
  if (pics.empty()) {
    state.SkipWithError("pictures not found");
    return;
  }
  QImage target(800, 600, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter p(&target);
  for (auto _ : state) {
    for (size_t k = 0; k < pics.size(); ++k)
      pics[k]->Draw(p, QRectF(20 + 130 * (k % 6), 40 + 200 * (k / 6), 120, 120));
  }
}
BENCHMARK(BM_MenuHover)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

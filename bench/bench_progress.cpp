// The progress tab shown the first time: the screen made, loaded, laid out,
// its refresh after appearing run, and painted with all 23 award tiles in
// view; beside a QListView in icon mode showing the same 23 SVG pictures
// at the same size, made and painted the same way. Both run offscreen in
// one process, interleaved, each repetition with an empty pixmap cache (a
// first show has drawn no picture yet); medians are reported with their
// ratio. "--quick" runs a few repetitions only.
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmapCache>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AppHandler.h"
#include "AwardsCell.h"
#include "Collection/CollectionView.h"
#include "Core/Bundle.h"
#include "Core/SettingsStore.h"
#include "Progress.h"
#include "Screens/Window.h"

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* const kAwardImages[] = {
    "01-weighing",    "02-meal",        "03-workout",     "04-calendar",    "05-calendar",    "06-calendar",
    "07-calendar",    "08-calendar",    "09-calendar",    "10-calendar",    "11-calendar",    "12-weight-loss",
    "13-weight-loss", "14-weight-loss", "15-weight-loss", "16-weight-loss", "17-weight-loss", "18-weight-loss",
    "19-weight-loss", "20-weight-loss", "21-weight-loss", "22-todo",        "23-tips"};

void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  QApplication app(argc, argv);
  const bool quick = app.arguments().contains(QStringLiteral("--quick"));
  const int repetitions = quick ? 10 : 101;
  const int warmUp = quick ? 2 : 10;

  // A plan under way, with some awards earned and already animated, so the
  // screen does what a usual first show does and no banner is queued.
  SettingsStore::resetAll();
  AppHandler& state = AppHandler::shared();
  state.Measure = QStringLiteral("kg");
  state.Weight = 80;
  state.CurrentWeight = 79.8;
  for (int n : {2, 4, 5, 12}) {
    state.award(n) = 1;
    state.stopAnimationAward(n) = QStringLiteral("AnimationStop");
  }

  // Tall enough that the grid holds all 23 tiles at once.
  Window window;
  window.resize(390, 1150);
  window.makeKeyAndVisible();
  settle();

  QWidget baselineHost;
  baselineHost.resize(390, 1150);
  baselineHost.show();
  settle();

  QSize gridSize;
  QSize tileSize;
  QSize pictureSize;
  int tilesShown = 0;
  std::vector<double> ours;
  std::vector<double> theirs;
  QElapsedTimer timer;
  for (int i = 0; i < warmUp + repetitions; ++i) {
    // The previous repetition's screen goes first, outside the timing.
    window.setRootScreen(nullptr);
    settle();
    QPixmapCache::clear();
    Bundle::dropParsedImages();
    timer.start();
    auto* screen = new Progress;
    window.setRootScreen(screen);
    settle();
    const QPixmap shown = window.grab();
    const double oursMs = timer.nsecsElapsed() / 1e6;

    auto* grid = screen->findChild<CollectionView*>(QStringLiteral("awardsCV"));
    if (!grid) qFatal("bench_progress: the progress screen has no award grid");
    tilesShown = int(grid->visibleItems().size());
    if (tilesShown != 23) qFatal("bench_progress: %d tiles in view, not 23", tilesShown);
    auto* tile = qobject_cast<AwardsCell*>(grid->cellForItem(0));
    gridSize = grid->size();
    tileSize = tile->size();
    pictureSize = tile->awardImage->size();
    const int side = std::min(pictureSize.width(), pictureSize.height());

    QPixmapCache::clear();
    Bundle::dropParsedImages();
    timer.start();
    auto* model = new QStandardItemModel;
    for (const char* name : kAwardImages)
      model->appendRow(new QStandardItem(QIcon(Bundle::imagePath(QString::fromLatin1(name))), QString()));
    auto* list = new QListView(&baselineHost);
    model->setParent(list);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(side, side));
    list->setGridSize(tileSize + QSize(7, 7));
    list->setUniformItemSizes(true);
    list->setModel(model);
    list->setGeometry(QRect(QPoint(0, 0), gridSize));
    list->show();
    settle();
    const QPixmap other = list->grab();
    const double theirsMs = timer.nsecsElapsed() / 1e6;
    delete list;

    if (shown.isNull() || other.isNull()) qFatal("bench_progress: nothing was painted");
    if (i >= warmUp) {
      ours.push_back(oursMs);
      theirs.push_back(theirsMs);
    }
  }

  const double a = median(ours);
  const double b = median(theirs);
  std::printf("progress tab, first show: grid %dx%d, %d tiles of %dx%d (pictures %dx%d), %d repetitions\n",
              gridSize.width(), gridSize.height(), tilesShown, tileSize.width(), tileSize.height(), pictureSize.width(),
              pictureSize.height(), repetitions);
  std::printf("  Progress (load, layout, refresh, paint): median %.3f ms\n", a);
  std::printf("  QListView, icon mode, same pictures:     median %.3f ms\n", b);
  std::printf("  ratio %.2f (goal: at most 1.50)\n", a / b);
  return 0;
}

// A month page change of the meal calendar: the new page's day cells and
// header requested and configured by the calendar screen (with the day
// panel the screen refills on the way), then the calendar painted, beside
// the same change on Qt's own QCalendarWidget of the same size
// (setCurrentPage, then painted). Both run offscreen in one process,
// interleaved; medians are reported with their ratio. "--quick" runs a few
// repetitions only.
#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AppHandler.h"
#include "Core/Clock.h"
#include "MealsCalendar.h"
#include "Calendar/MonthCalendarView.h"
#include "PlanDate.h"
#include "Core/SettingsStore.h"
#include "Screens/Window.h"

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Forward through a year and back again, so every change is to a page that
// was not shown just before and the range's ends are never reached.
int stepFor(int i) { return (i / 12) % 2 == 0 ? 1 : -1; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  QApplication app(argc, argv);
  const bool quick = app.arguments().contains(QStringLiteral("--quick"));
  const int repetitions = quick ? 24 : 600;
  const int warmUp = quick ? 4 : 48;

  // A plan under way: plan days marked, today's panel filled.
  SettingsStore::resetAll();
  AppHandler& state = AppHandler::shared();
  const QDateTime start = Clock::instance().now().addDays(-20);
  state.Gender = QStringLiteral("Female");
  state.Measure = QStringLiteral("kg");
  state.Weight = 72.5;
  state.ZeroDate = start;
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) state.day(n) = planDayText(start, n);

  auto* screen = new MealsCalendar;
  Window window;
  window.setRootScreen(screen);
  window.makeKeyAndVisible();
  QCoreApplication::processEvents();
  auto* calendar = screen->findChild<MonthCalendarView*>(QStringLiteral("calendarView"));
  if (!calendar || calendar->visibleCells().isEmpty()) qFatal("bench_calendar_page: the calendar shows no page");
  const QSize size = calendar->size();

  QCalendarWidget baseline;
  baseline.resize(size);
  baseline.show();
  QCoreApplication::processEvents();
  int year = baseline.yearShown();
  int month = baseline.monthShown();

  std::vector<double> ours;
  std::vector<double> theirs;
  QElapsedTimer timer;
  for (int i = 0; i < warmUp + repetitions; ++i) {
    const int step = stepFor(i);

    timer.start();
    if (step > 0) calendar->scrollToNextPage(false);
    else calendar->scrollToPreviousPage(false);
    const QPixmap page = calendar->grab();
    const double oursMs = timer.nsecsElapsed() / 1e6;

    month += step;
    if (month > 12) {
      month = 1;
      ++year;
    } else if (month < 1) {
      month = 12;
      --year;
    }
    timer.start();
    baseline.setCurrentPage(year, month);
    const QPixmap other = baseline.grab();
    const double theirsMs = timer.nsecsElapsed() / 1e6;

    if (page.isNull() || other.isNull()) qFatal("bench_calendar_page: nothing was painted");
    if (i >= warmUp) {
      ours.push_back(oursMs);
      theirs.push_back(theirsMs);
    }
  }

  const double a = median(ours);
  const double b = median(theirs);
  std::printf("calendar page change, %dx%d, %d repetitions\n", size.width(), size.height(), repetitions);
  std::printf("  MonthCalendarView (meal calendar): median %.3f ms\n", a);
  std::printf("  QCalendarWidget:                   median %.3f ms\n", b);
  std::printf("  ratio %.2f (goal: at most 1.50)\n", a / b);
  std::printf("  cells held %d, headers held %d\n", calendar->cellsHeld(), calendar->headersHeld());
  return 0;
}

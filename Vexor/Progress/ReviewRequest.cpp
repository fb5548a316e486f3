#include "ReviewRequest.h"

#include <limits>

#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "Desktop/StoreReview.h"

namespace ReviewRequest {

void promptForReviewIfDue() {
  SettingsStore& defaults = SettingsStore::standard();
  const qint64 stored = defaults.integer(kLoadCountKey);
  // A count at the largest integer stays there rather than overflow.
  const qint64 count = stored < std::numeric_limits<qint64>::max() ? stored + 1 : stored;
  defaults.setInteger(kLoadCountKey, count);
  Console::print(QStringLiteral("Process completed ") + QString::number(count) + QStringLiteral(" time(s)"));

  const QString version = Bundle::buildVersion();
  if (version.isEmpty()) qFatal("Expected to find a bundle version in the info dictionary");

  const std::optional<QString> lastVersion = defaults.string(kLastVersionKey);
  if (count > kLoadsBeforeRequest && lastVersion != version) {
    // Tied to the clock, not to the screen: the request comes even when the
    // screen has gone by then.
    Clock::instance().after(kDelayMs, nullptr, [version] { performReviewRequest(version); });
  }
}

void performReviewRequest(const QString& version) {
  StoreReview::requestReview();
  SettingsStore::standard().setString(kLastVersionKey, version);
}

}  // namespace ReviewRequest

// The names of the app-wide notifications screens post and observe.
#pragma once

#include <QString>

namespace NotificationNames {
// The calendar selects and shows today again, reloads, checks its awards.
inline const QString updateAllCalendarDataName = QStringLiteral("UpdateAllCalendarData");
// Screens restyle their shadows from the colour assets.
inline const QString updateShadowName = QStringLiteral("UpdateShadow");
// The reminder screen re-reads the notification permission.
inline const QString notificationAvailabilityName = QStringLiteral("NotificationAvailability");
// The progress screen reloads its award grid.
inline const QString updateAwardsCollectionViewName = QStringLiteral("UpdateAwardsCollectionView");
// The progress screen recomputes its weights and difference.
inline const QString updateProgressLabelsName = QStringLiteral("UpdateProgressLabels");
}  // namespace NotificationNames

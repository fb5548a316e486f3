// Now and then, the request for the user's rating: counted by the loads of
// the progress screen, made from the eighth load on and at most once per
// build version of the app. Both keys live in the standard settings domain
// and are written without a synchronize, so deleting the plan starts the
// count again.
#pragma once

#include <QString>

namespace ReviewRequest {

inline const QString kLoadCountKey = QStringLiteral("052021");
inline const QString kLastVersionKey = QStringLiteral("49");
// From the load after this many the request is due.
inline constexpr qint64 kLoadsBeforeRequest = 7;
// How long after the load the request is made.
inline constexpr int kDelayMs = 3000;

// Counts this load of the progress screen, logs it and, when a request is
// due, makes it kDelayMs later on the clock. Called as the last step of the
// screen's load.
void promptForReviewIfDue();

// Makes the request and records version as the one asked for.
void performReviewRequest(const QString& version);

}  // namespace ReviewRequest

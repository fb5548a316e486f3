/*
 * Pairs a response code with an optional tip and converts codes to and from integers and names.
 * The code sits in a member, while the tip goes through the base class's property store under a
 * single key.
 */
#include "DailyTools/TipsIntentResponse.h"

namespace {
const QString kRandomTip = QStringLiteral("randomTip");
}  // namespace

std::optional<TipsIntentResponseCode> tipsIntentResponseCode(qint64 rawValue) {
  // The range test suffices because the codes run without gaps: 4 gives Success, while -1 and 7
  // give none.
  if (rawValue < qint64(TipsIntentResponseCode::Unspecified) ||
      rawValue > qint64(TipsIntentResponseCode::FailureRequiringAppLaunch))
    return std::nullopt;
  return TipsIntentResponseCode(rawValue);
}

QString tipsIntentResponseCodeName(TipsIntentResponseCode code) {
  switch (code) {
    case TipsIntentResponseCode::Unspecified:
      return QStringLiteral("unspecified");
    case TipsIntentResponseCode::Ready:
      return QStringLiteral("ready");
    case TipsIntentResponseCode::ContinueInApp:
      return QStringLiteral("continueInApp");
    case TipsIntentResponseCode::InProgress:
      return QStringLiteral("inProgress");
    case TipsIntentResponseCode::Success:
      return QStringLiteral("success");
    case TipsIntentResponseCode::Failure:
      return QStringLiteral("failure");
    case TipsIntentResponseCode::FailureRequiringAppLaunch:
      return QStringLiteral("failureRequiringAppLaunch");
  }
  // Reached only by a value cast from outside the enumeration; qFatal ends the process, so no
  // return is needed.
  qFatal("TipsIntentResponse: no response code %lld", static_cast<long long>(code));
}

TipsIntentResponse::TipsIntentResponse(TipsIntentResponseCode code, std::optional<UserActivity> userActivity)
    : TipsIntentResponse() {
  code_ = code;
  setUserActivity(std::move(userActivity));
}

TipsIntentResponse TipsIntentResponse::successIntentResponseWithRandomTip(const QString& randomTip) {
  TipsIntentResponse response(TipsIntentResponseCode::Success, std::nullopt);
  response.setRandomTip(randomTip);
  return response;
}

std::optional<QString> TipsIntentResponse::randomTip() const {
  const QVariant value = propertyValue(kRandomTip);
  // An invalid variant means no tip was set, which differs from a tip that is an empty string.
  if (!value.isValid()) return std::nullopt;
  return value.toString();
}

void TipsIntentResponse::setRandomTip(const std::optional<QString>& tip) {
  // No tip is stored as an invalid variant, the form randomTip() reads back as none.
  setPropertyValue(kRandomTip, tip ? QVariant(*tip) : QVariant());
}

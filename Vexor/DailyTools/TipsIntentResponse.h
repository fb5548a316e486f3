// The answer to a TipsIntent: a response code and the tip itself. The code
// is the response's own; the tip and the user activity are kept by the
// platform response, so they go through its coder.
#pragma once

#include <QString>
#include <optional>

#include "Desktop/IntentResponse.h"

// The seven codes of an intent response, by the integers the platform uses.
enum class TipsIntentResponseCode : qint64 {
  Unspecified = 0,
  Ready = 1,
  ContinueInApp = 2,
  InProgress = 3,
  Success = 4,
  Failure = 5,
  FailureRequiringAppLaunch = 6,
};

// The code for an integer: exactly 0 to 6 give one, every other integer none.
std::optional<TipsIntentResponseCode> tipsIntentResponseCode(qint64 rawValue);
// "unspecified", "ready", "continueInApp", "inProgress", "success",
// "failure", "failureRequiringAppLaunch".
QString tipsIntentResponseCodeName(TipsIntentResponseCode code);

class TipsIntentResponse : public IntentResponse {
 public:
  static QString className() { return QStringLiteral("TipsIntentResponse"); }

  // Code Unspecified; no tip and no user activity.
  TipsIntentResponse() = default;
  // The tip and the user activity from the coder; the code is not taken from
  // it and starts as Unspecified.
  explicit TipsIntentResponse(QDataStream& coder) : IntentResponse(coder) {}
  TipsIntentResponse(TipsIntentResponseCode code, std::optional<UserActivity> userActivity);
  TipsIntentResponse(const TipsIntentResponse&) = default;
  TipsIntentResponse& operator=(const TipsIntentResponse&) = default;

  // Code Success, no user activity, the tip set.
  static TipsIntentResponse successIntentResponseWithRandomTip(const QString& randomTip);

  TipsIntentResponseCode code() const { return code_; }
  void setCode(TipsIntentResponseCode code) { code_ = code; }
  // The integer the code stands for, as the bus and the command line give it.
  qint64 codeValue() const { return qint64(code_); }

  std::optional<QString> randomTip() const;
  void setRandomTip(const std::optional<QString>& tip);

 private:
  TipsIntentResponseCode code_ = TipsIntentResponseCode::Unspecified;
};

// The base of the answers to intents. It keeps the user activity of the
// answer and the values of the subclass's own properties, which is what its
// coder writes and reads. A subclass's response code is its own: a decoded
// response starts without one.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "Desktop/UserActivity.h"

class QDataStream;

class IntentResponse {
 public:
  IntentResponse() = default;
  // Decodes what encode() wrote; a stream that ends early or holds something
  // else leaves a response without properties or user activity.
  explicit IntentResponse(QDataStream& coder);
  virtual ~IntentResponse() = default;

  const std::optional<UserActivity>& userActivity() const { return userActivity_; }
  void setUserActivity(std::optional<UserActivity> activity) { userActivity_ = std::move(activity); }

  void encode(QDataStream& coder) const;

 protected:
  IntentResponse(const IntentResponse&) = default;
  IntentResponse& operator=(const IntentResponse&) = default;

  // The subclass's properties, stored by name. An invalid value removes one.
  QVariant propertyValue(const QString& name) const { return properties_.value(name); }
  void setPropertyValue(const QString& name, const QVariant& value);

 private:
  std::optional<UserActivity> userActivity_;
  QVariantMap properties_;
};

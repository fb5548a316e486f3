/*
 * Writes a flag, the activity's two fields if there is one, then the properties, and reads them in
 * that same order. Decoding fills locals first, so a failed stream leaves the members at their
 * defaults.
 */
#include "Desktop/IntentResponse.h"

#include <QDataStream>

IntentResponse::IntentResponse(QDataStream& coder) {
  bool hasActivity = false;
  UserActivity activity;
  QVariantMap properties;
  coder >> hasActivity;
  if (hasActivity) coder >> activity.activityType >> activity.userInfo;
  coder >> properties;
  if (coder.status() != QDataStream::Ok) return;
  if (hasActivity) userActivity_ = std::move(activity);
  properties_ = std::move(properties);
}

void IntentResponse::encode(QDataStream& coder) const {
  coder << userActivity_.has_value();
  if (userActivity_) coder << userActivity_->activityType << userActivity_->userInfo;
  coder << properties_;
}

void IntentResponse::setPropertyValue(const QString& name, const QVariant& value) {
  if (value.isValid())
    properties_.insert(name, value);
  else
    properties_.remove(name);
}

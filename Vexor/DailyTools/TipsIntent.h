// The request for a tip: the user asks the assistant, the app answers with
// one of the tips list's tips. It carries nothing but what every intent has.
#pragma once

#include "Desktop/Intent.h"

class TipsIntent : public Intent {
 public:
  // The name the donation record and the handlers know the intent by.
  static QString className() { return QStringLiteral("TipsIntent"); }

  TipsIntent() = default;
  explicit TipsIntent(QDataStream& coder) : Intent(coder) {}

  QString typeName() const override { return className(); }
};

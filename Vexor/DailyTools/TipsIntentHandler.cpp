#include "DailyTools/TipsIntentHandler.h"

#include <QRandomGenerator>

#include "Core/Bundle.h"
#include "DailyTools/NoteTips.h"

void TipsIntentHandler::handleTips(const TipsIntent&, const Completion& completion) {
  // Looked up on every call, so an answer follows the string tables loaded now.
  QStringList tips;
  for (const QString& key : NoteTips::informationKeys()) tips.append(Bundle::localized(key));
  const auto index = qsizetype(QRandomGenerator::system()->bounded(quint32(tips.size())));
  const TipsIntentResponse response = TipsIntentResponse::successIntentResponseWithRandomTip(tips.at(index));
  if (completion) completion(response);
}

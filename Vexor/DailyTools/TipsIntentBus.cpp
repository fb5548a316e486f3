/*
 * Turns the handler's completion callback into a plain return value and puts the same answer on
 * the session bus. HandleTips() calls answer() afresh for each request, so no tip is kept between
 * calls.
 */
#include "DailyTools/TipsIntentBus.h"

#include "Core/Bundle.h"
#include "DailyTools/TipsIntentHandler.h"
#include "Desktop/SessionBusService.h"

QString TipsIntentBus::serviceName() { return Bundle::identifier(); }

QString TipsIntentBus::objectPath() { return QStringLiteral("/app/vexor/Vexor/Tips"); }

QString TipsIntentBus::interfaceName() { return QStringLiteral("app.vexor.Vexor.Tips"); }

TipsIntentResponse TipsIntentBus::answer() {
  TipsIntentResponse answered;
  bool called = false;
  // The lambda writes to locals by reference, which holds only while the completion runs before
  // handleTips() returns.
  TipsIntentHandler().handleTips(TipsIntent(), [&](const TipsIntentResponse& response) {
    answered = response;
    called = true;
  });
  // The handler answers before it returns; one that did not would leave the
  // caller with a code that claims nothing.
  if (!called) answered = TipsIntentResponse(TipsIntentResponseCode::Failure, std::nullopt);
  return answered;
}

TipsIntentBus::TipsIntentBus(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("TipsIntentBus")); }

bool TipsIntentBus::offer(QDBusConnection connection) {
  return SessionBusService::exportObject(serviceName(), objectPath(), this, connection);
}

int TipsIntentBus::HandleTips(QString& codeName, QString& randomTip) {
  const TipsIntentResponse response = answer();
  codeName = tipsIntentResponseCodeName(response.code());
  // A D-Bus string cannot be absent, so a missing tip travels as an empty one.
  randomTip = response.randomTip().value_or(QString());
  return int(response.codeValue());
}

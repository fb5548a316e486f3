/*
 * Counts rating requests and answers each with a handler, a prompt or nothing. requestReview()
 * tries these in a fixed order: an installed handler takes the request, a prompt already open
 * absorbs it, and otherwise a visible key window gets a new prompt. The state lives in one object
 * for the whole process, and the configured page is read when a prompt is built.
 */
#include "Desktop/StoreReview.h"

#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/Bundle.h"
#include "Screens/Window.h"

namespace {

struct Service {
  int requests = 0;
  QUrl pageUrl;
  std::function<void()> handler;
  // Turns null by itself when the dialog is deleted, which lets a later request show a new one.
  QPointer<QDialog> prompt;
};

Service& service() {
  static Service instance;
  return instance;
}

// The app's display name replaces the lowest-numbered place marker in the localized text.
QString localized(const char* key) { return Bundle::localized(QString::fromLatin1(key)).arg(Bundle::displayName()); }

QDialog* makePrompt(QWidget* parent, const QUrl& pageUrl) {
  auto* prompt = new QDialog(parent);
  prompt->setObjectName(QStringLiteral("storeReviewPrompt"));
  // Closing must delete the dialog, not just hide it: requestReview() shows nothing new while the
  // old one exists.
  prompt->setAttribute(Qt::WA_DeleteOnClose);
  prompt->setModal(false);
  const QString title = localized("ReviewPromptTitle");
  prompt->setWindowTitle(title);
  prompt->setAccessibleName(title);

  auto* layout = new QVBoxLayout(prompt);
  auto* heading = new QLabel(title, prompt);
  heading->setObjectName(QStringLiteral("reviewTitle"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  // An unset page is an empty QUrl, so the prompt gets the thanks text, a close button and no rate
  // button.
  const bool canRate = pageUrl.isValid() && !pageUrl.isEmpty();
  auto* message = new QLabel(localized(canRate ? "ReviewPromptAsk" : "ReviewPromptThanks"), prompt);
  message->setObjectName(QStringLiteral("reviewMessage"));
  message->setWordWrap(true);
  layout->addWidget(heading);
  layout->addWidget(message);

  auto* row = new QHBoxLayout;
  row->addStretch();
  // A plain row, not a button box: Return alone must not rate.
  auto* dismiss = new QPushButton(localized(canRate ? "ReviewPromptNotNow" : "ReviewPromptClose"), prompt);
  dismiss->setObjectName(QStringLiteral("reviewDismissButton"));
  dismiss->setAccessibleName(dismiss->text());
  dismiss->setAutoDefault(false);
  QObject::connect(dismiss, &QPushButton::clicked, prompt, &QDialog::reject);
  row->addWidget(dismiss);
  if (canRate) {
    auto* rate = new QPushButton(localized("ReviewPromptRate"), prompt);
    rate->setObjectName(QStringLiteral("reviewRateButton"));
    rate->setAccessibleName(rate->text());
    rate->setAutoDefault(false);
    // The address is captured by value, so a page set later does not change a prompt already on
    // screen.
    QObject::connect(rate, &QPushButton::clicked, prompt, [prompt, pageUrl] {
      QDesktopServices::openUrl(pageUrl);
      prompt->accept();
    });
    row->addWidget(rate);
  }
  layout->addLayout(row);
  return prompt;
}

}  // namespace

void StoreReview::requestReview() {
  Service& s = service();
  // Counted before any of the checks, so requests that show nothing count as well.
  ++s.requests;
  if (s.handler) {
    s.handler();
    return;
  }
  if (s.prompt) return;
  Window* key = Window::keyWindow();
  // The request is dropped here, not kept for when a window appears.
  if (!key || !key->isVisible()) return;
  s.prompt = makePrompt(key, s.pageUrl);
  s.prompt->show();
}

int StoreReview::requestCount() { return service().requests; }

void StoreReview::setAppPageUrl(const QUrl& url) { service().pageUrl = url; }

QUrl StoreReview::appPageUrl() { return service().pageUrl; }

void StoreReview::setRequestHandler(std::function<void()> handler) { service().handler = std::move(handler); }

QDialog* StoreReview::currentPrompt() { return service().prompt; }

// The request for the user's rating. A desktop has no store prompt, so ours
// is a small prompt over the key window that asks for a rating and that the
// user can dismiss. Rating opens the app's page through the desktop only
// when one is configured (the desktop entry names none by default); without
// a page the prompt only thanks the user. It does not block, and at most
// one is on screen: a request while one is showing changes nothing.
// Whether a request shows anything stays the service's decision, as on a
// phone: without a key window it shows nothing.
#pragma once

#include <QUrl>
#include <functional>

class QDialog;

class StoreReview {
 public:
  static void requestReview();
  // How many requests were made since the process started.
  static int requestCount();

  static void setAppPageUrl(const QUrl& url);
  static QUrl appPageUrl();

  // Tests: every request goes to handler in place of the prompt; an empty
  // handler brings the prompt back.
  static void setRequestHandler(std::function<void()> handler);

  // The prompt on screen, if there is one.
  static QDialog* currentPrompt();
};

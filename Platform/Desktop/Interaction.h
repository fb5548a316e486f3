// One exchange between the user and the app: an intent and, once the app has
// answered it, the response. Donating it tells the desktop's assistant what
// the user does with the app, so it can offer the same later.
#pragma once

#include <functional>
#include <memory>

#include "Core/Error.h"
#include "Desktop/Intent.h"
#include "Desktop/IntentResponse.h"

class Interaction {
 public:
  // A null error: the interaction was donated.
  using Completion = std::function<void(const Error& error)>;

  Interaction(std::shared_ptr<const Intent> intent, std::shared_ptr<const IntentResponse> response);

  const Intent& intent() const { return *intent_; }
  const IntentResponse* intentResponse() const { return response_.get(); }

  // Adds the interaction to the donation record after the current event, as
  // the platform's own donation runs apart from the caller, then calls
  // completion once, on the main thread.
  void donate(Completion completion) const;

 private:
  std::shared_ptr<const Intent> intent_;
  std::shared_ptr<const IntentResponse> response_;
};

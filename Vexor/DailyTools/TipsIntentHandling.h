// What a handler of TipsIntent does: it answers each intent once, through
// the completion, with a TipsIntentResponse. The platform's optional step
// of confirming an intent before handling it is left out: no handler here
// confirms.
#pragma once

#include <functional>

#include "DailyTools/TipsIntent.h"
#include "DailyTools/TipsIntentResponse.h"

class TipsIntentHandling {
 public:
  using Completion = std::function<void(const TipsIntentResponse& response)>;

  virtual ~TipsIntentHandling() = default;
  virtual void handleTips(const TipsIntent& intent, const Completion& completion) = 0;
};

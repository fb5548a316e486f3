// Answers a TipsIntent with one of the 13 tips, chosen uniformly at random
// from the system's random source, in the app's language. It keeps no state:
// every call builds its own list and response.
#pragma once

#include "DailyTools/TipsIntentHandling.h"

class TipsIntentHandler : public TipsIntentHandling {
 public:
  // Always a success response carrying a tip, handed to completion once
  // before the call returns. The intent itself is not read.
  void handleTips(const TipsIntent& intent, const Completion& completion) override;
};

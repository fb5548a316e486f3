#include "Desktop/Interaction.h"

#include "Core/Clock.h"
#include "Desktop/DonationRecord.h"

Interaction::Interaction(std::shared_ptr<const Intent> intent, std::shared_ptr<const IntentResponse> response)
    : intent_(std::move(intent)), response_(std::move(response)) {
  if (!intent_) qFatal("Interaction: an interaction needs an intent");
}

void Interaction::donate(Completion completion) const {
  // The block holds the intent, so the donation outlives whoever asked for it.
  Clock::instance().async(nullptr, [intent = intent_, completion = std::move(completion)] {
    Error error;
    const bool recorded =
        DonationRecord::add(intent->typeName(), intent->suggestedInvocationPhrase(), Clock::instance().now(), &error);
    // A failure is never passed on as a success.
    if (!recorded && error.isNull()) error = Error::cocoa(Error::FileWriteUnknown);
    if (completion) completion(error);
  });
}

/*
 * Overrides all four banner callbacks, but only the two "did" ones act, each printing one line to
 * the console.
 */
#include "AwardBannerDelegate.h"

#include "Core/Console.h"

void AwardBannerDelegate::bannerWillAppear(FloatingBanner*) {}

void AwardBannerDelegate::bannerDidAppear(FloatingBanner*) { Console::print(QStringLiteral("Banner Appeared")); }

void AwardBannerDelegate::bannerWillDisappear(FloatingBanner*) {}

void AwardBannerDelegate::bannerDidDisappear(FloatingBanner*) { Console::print(QStringLiteral("Banner Disappeared")); }

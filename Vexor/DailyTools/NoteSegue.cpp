/*
 * Opens the tips list in the way the device calls for; a null source does nothing, nor does a
 * source without a tab bar screen when the device is no phone.
 */
#include "DailyTools/NoteSegue.h"

#include "Core/Device.h"
#include "DailyTools/Note.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"

namespace NoteSegue {

void showTips(Screen* source) {
  if (!source) return;
  if (!Device::isPhone()) {
    if (TabBarScreen* tabs = source->tabBarScreen()) tabs->setSelectedIndex(kTabletTab);
    return;
  }
  Note* tips = Storyboard::named(QStringLiteral("Main")).instantiateAs<Note>(QString::fromLatin1(kSceneIdentifier));
  tips->setModalTransitionStyle(Screen::TransitionStyle::CrossDissolve);
  source->present(tips, true);
}

}  // namespace NoteSegue

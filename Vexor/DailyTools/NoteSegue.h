// The way to the tips list from the calendar's tips button. On a phone the
// "Main" storyboard's "tips" scene is presented over the calendar; on a
// tablet the list is the home tab bar's first tab, which the button selects.
#pragma once

class Screen;

namespace NoteSegue {

// The storyboard scene of the tips list a phone presents.
inline constexpr const char* kSceneIdentifier = "tips";
// The tab of the tablet's home tab bar that holds the tips list.
inline constexpr int kTabletTab = 0;

void showTips(Screen* source);

}  // namespace NoteSegue

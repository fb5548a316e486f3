// The app's two storyboards: "Main" for the phone layout and "iPad" for the
// tablet layout, with their scenes and initial screens.
#pragma once

void registerStoryboards();

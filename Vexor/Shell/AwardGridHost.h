// A screen that shows the award grid and can be asked to reload it: the
// plan-creation and weight-recording screens it presents reload it when
// they go away, without knowing the screen's class.
#pragma once

class AwardGridHost {
 public:
  virtual ~AwardGridHost() = default;
  // Reloads the grid from the shared state.
  virtual void reloadAwardGrid() = 0;
};

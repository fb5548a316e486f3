// The meal-time screen a tapped meal reminder opens: a food picture drawn
// at random on every load, and the meal-done action that counts one eaten
// meal. Its interface file sets the way back to the home tab bar.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "Screens/Screen.h"

class QAbstractButton;
class QLabel;
class QRandomGenerator;

namespace Ui {
class Eat;
}

class Eat : public Screen {
  Q_OBJECT
 public:
  // Pictures "food_1" to "food_17".
  static constexpr int kFoodPictures = 17;

  explicit Eat(QWidget* parent = nullptr);
  ~Eat() override;

  // A picture number from 1 to kFoodPictures, each equally likely.
  static int drawFoodNumber(QRandomGenerator& source);
  static QString foodPictureName(int number);

  void showRandomFood();
  // The picture the last load drew.
  QString foodName() const { return foodName_; }

 public slots:
  // Counts one eaten meal; the interface file connects it.
  void mealDone();
  // The way back the interface file gives the home-look button: the home
  // tab bar at the meal calendar, presented over this screen.
  void presentHomeTabBar();

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  QPointer<QLabel> foodImage;
  QPointer<QAbstractButton> homeLook;

 private:
  QString foodName_;
  std::unique_ptr<Ui::Eat> ui;
};

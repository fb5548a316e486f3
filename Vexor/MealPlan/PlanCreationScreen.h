// What the two plan-creation screens share: gender, the weight field with its
// filter, the accept action that fixes a new plan from the moment the screen
// was created, and the posts when the screen goes away. Nutrition and
// NutritionEng differ only in their default unit, the characters the weight
// field takes and the unit switch.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include "Screens/Screen.h"

class QAbstractButton;
class SegmentedControl;
class TextField;

class PlanCreationScreen : public Screen {
  Q_OBJECT
 public:
  // The plan's start: the moment this screen object was made.
  QDateTime zeroDate() const { return zeroDate_; }

  // Restyles the accept button's shadow from the current appearance.
  void updateShadow();
  // The gender segments changed.
  virtual void switchGender(SegmentedControl* sender);
  // Fixes the plan: start weight, a current weight of 0.0, the start date and
  // the sixty plan-day dates, each saved at once. Leaves the screen as it is.
  void acceptButton(QAbstractButton* sender);
  // The weight field's filter, with this screen's characters and its button.
  bool textFieldShouldChangeCharacters(TextField* field, int start, int length, const QString& replacement);
  // Writes Day1..Day60 from zeroDate(), each saved and synchronized.
  void savePlanDates();

 protected:
  PlanCreationScreen(const QString& defaultUnit, const QString& allowedCharacters, QWidget* parent);

  // Finds the outlets and wires the controls once the interface file has
  // built the widgets; subclasses call it from loadView.
  void connectInterface();

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  // Empties the weight field and disables the button, as a gender or unit
  // change does: the weight must be typed again.
  void clearWeight();

  QPointer<QWidget> blueBackground;
  QPointer<SegmentedControl> segGender;
  QPointer<TextField> bodyWeight;
  QPointer<QAbstractButton> showMeButton;
  QPointer<QWidget> buttonShadowView;

 private:
  // Where the accept button leads: a new user's first screen gives way to
  // the home tab bar, a screen presented over another one is dismissed.
  void leaveAfterAccept();

  const QDateTime zeroDate_;
  const QString defaultUnit_;
  const QString allowedCharacters_;
};

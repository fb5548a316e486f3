#include "DailyTools/Eat.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRandomGenerator>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "CountUp.h"
#include "OpenHomeScreen.h"
#include "ui_Eat.h"

namespace {

// Drawn at the picture's own size from the interface file when it gives one.
constexpr int kDefaultFoodSide = 240;

}  // namespace

Eat::Eat(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("Eat")); }

Eat::~Eat() = default;

int Eat::drawFoodNumber(QRandomGenerator& source) { return int(source.bounded(1, kFoodPictures + 1)); }

QString Eat::foodPictureName(int number) { return QStringLiteral("food_") + QString::number(number); }

void Eat::loadView() {
  // The generated code looks its texts up by id; the string tables load on
  // the bundle's first lookup.
  Bundle::hasLocalized(QStringLiteral("EatTitle"));
  ui = std::make_unique<Ui::Eat>();
  ui->setupUi(this);
  foodImage = outlet<QLabel>("foodImage");
  homeLook = findChild<QAbstractButton*>(QStringLiteral("homeLook"));
}

void Eat::viewDidLoad() {
  Screen::viewDidLoad();
  showRandomFood();
}

void Eat::viewWillDisappear(bool animated) { Screen::viewWillDisappear(animated); }

void Eat::showRandomFood() {
  foodName_ = foodPictureName(drawFoodNumber(*QRandomGenerator::global()));
  QSize side = foodImage->minimumSize();
  if (side.isEmpty()) side = QSize(kDefaultFoodSide, kDefaultFoodSide);
  // A missing picture leaves the view empty, as the null pixmap draws nothing.
  foodImage->setPixmap(Bundle::hasImage(foodName_) ? Bundle::image(foodName_, side) : QPixmap());
}

void Eat::mealDone() {
  Console::print(QStringLiteral("--- 1"));
  AppHandler& app = AppHandler::shared();
  countUp(app.CountMeals);
  app.saveCountMeals();
}

void Eat::presentHomeTabBar() { openHomeScreen(mealCalendarTab(), this); }

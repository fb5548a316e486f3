/*
 * Takes a typed weight into the shared app state and has the presenting screen catch up, whether
 * or not anything was saved. loadView builds the widgets and wires the field and buttons;
 * viewDidLoad then sets their starting state. Edits of the field go through a filter that is also
 * handed the record button. Recording, the close button, Escape and a downward drag all end in
 * dismiss, and the refresh sits in viewWillDisappear, so none of them needs its own.
 */
#include "RecordWeight.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include "AppHandler.h"
#include "AwardGridHost.h"
#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "CountUp.h"
#include "NotificationNames.h"
#include "Progress.h"
#include "WeightText.h"
#include "ui_RecordWeight.h"

RecordWeight::RecordWeight(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("RecordWeight")); }

// Defined here, where ui_RecordWeight.h is included: the unique_ptr can delete Ui::RecordWeight
// only where its type is complete, and the header just declares it.
RecordWeight::~RecordWeight() = default;

void RecordWeight::loadView() {
  // The generated code looks its texts up by id; the string tables load on
  // the bundle's first lookup.
  Bundle::hasLocalized(QStringLiteral("RecordWeightTitle"));
  ui = std::make_unique<Ui::RecordWeight>();
  ui->setupUi(this);
  // The lookups go by object name, so they have to follow setupUi, which creates the widgets.
  blueBackground = outlet<QWidget>("blueBackground");
  bodyWeight = outlet<TextField>("bodyWeight");
  recordWeightOutlet = outlet<QAbstractButton>("recordWeightOutlet");
  buttonShadowView = outlet<QWidget>("buttonShadowView");
  swipeDownView = outlet<QWidget>("swipeDownView");
  closeButtonOutlet = outlet<QAbstractButton>("closeButtonOutlet");

  bodyWeight->setShouldChangeCharacters([this](TextField* field, int start, int length, const QString& replacement) {
    return textFieldShouldChangeCharacters(field, start, length, replacement);
  });
  connect(recordWeightOutlet, &QAbstractButton::clicked, this, [this] { recordWeight(recordWeightOutlet); });
  connect(closeButtonOutlet, &QAbstractButton::clicked, this, [this] { closeButton(closeButtonOutlet); });
}

void RecordWeight::viewDidLoad() {
  Screen::viewDidLoad();
  NotificationCenter::defaultCenter().addObserver(NotificationNames::updateShadowName, this,
                                                  [this] { updateShadow(); });
  const bool swipes = Device::systemVersionAtLeast(13);
  swipeDownView->setVisible(swipes);
  closeButtonOutlet->setVisible(!swipes);
  // The field starts without a typed weight, so there is nothing to record yet.
  setWeightButtonEnabled(recordWeightOutlet, false);
  ViewLayer::of(blueBackground)->setMaskedCorners(ViewLayer::MinXMaxY | ViewLayer::MaxXMaxY);
  bodyWeight->setFocus(Qt::OtherFocusReason);
}

bool RecordWeight::textFieldShouldChangeCharacters(TextField* field, int start, int length,
                                                   const QString& replacement) {
  return filterWeightText(field, recordWeightOutlet, start, length, replacement, WeightText::kDigitsPointComma);
}

void RecordWeight::updateShadow() {
  ViewLayer::of(buttonShadowView)->setShadowColor(Bundle::requiredColor(QStringLiteral("ShadowButton")));
  buttonShadowView->update();
}

// Weight and count are both stored before dismiss, because the refresh on the way out reads them:
// the third-weighing award, for one, is granted only while the count is exactly 3.
void RecordWeight::recordWeight(QAbstractButton* sender) {
  Q_UNUSED(sender);
  endEditing();
  AppHandler& app = AppHandler::shared();
  app.CurrentWeight = parseWeight(bodyWeight->text());
  app.saveCurrentWeight();
  countUp(app.CountWeighting);
  app.saveCountWeighting();
  dismiss(true);
}

void RecordWeight::closeButton(QAbstractButton* sender) {
  Q_UNUSED(sender);
  dismiss(true);
}

void RecordWeight::viewWillDisappear(bool animated) {
  Screen::viewWillDisappear(animated);
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.post(NotificationNames::updateProgressLabelsName);
  center.post(NotificationNames::updateAwardsCollectionViewName);
  Screen* presenter = presentingScreen();
  if (auto* progress = qobject_cast<Progress*>(presenter)) {
    // After the current event; the block goes away with the presenter.
    Clock::instance().async(progress, [progress] { progress->reloadAwardGrid(); });
  }
}

// ---- the ways a desktop closes the sheet ------------------------------------------------------

void RecordWeight::mousePressEvent(QMouseEvent* event) {
  Screen::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressPos_ = event->position().toPoint();
}

void RecordWeight::mouseReleaseEvent(QMouseEvent* event) {
  Screen::mouseReleaseEvent(event);
  // A release counts only after a left press on this sheet; without one, pressPos_ would be stale.
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  // y grows downward, so an upward drag fails the first test. With 80 down, 39 sideways closes the
  // sheet (80 > 78), while 40 does not (80 > 80 is false).
  const QPoint moved = event->position().toPoint() - pressPos_;
  // Down, and more down than sideways: the swipe a phone's sheet answers.
  if (moved.y() >= kDismissDragDistance && moved.y() > 2 * std::abs(moved.x())) dismiss(true);
}

void RecordWeight::keyPressEvent(QKeyEvent* event) {
  // Escape ends here and is not passed to the base class; other keys are.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    dismiss(true);
    return;
  }
  Screen::keyPressEvent(event);
}

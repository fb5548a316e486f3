/*
 * Loads the interface, wires its buttons and runs the award card over the grid. The constructor
 * reads the texts and weights, loadView builds the widgets and fills the outlets, and viewDidLoad
 * sets the starting state; methods that go through need() abort when their outlet is not there.
 * Picking a tile shows the card and fades it in; the close button fades it out, and a timer of the
 * same length then hides it and gives the share button back. Opening and closing share cardFade_
 * and cardHideTimer_, so each stops what the other left running before it starts its own.
 */
#include "Progress.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <functional>

#include "AppHandler.h"
#include "Collection/CollectionView.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "DesignableView.h"
#include "NotificationNames.h"
#include "RecordWeight.h"
#include "ReviewRequest.h"
#include "Screens/Storyboard.h"
#include "ui_Progress.h"

namespace {

QString localized(const char* key) { return Bundle::localized(QString::fromLatin1(key)); }

// Builds the picture names in award order, the number padded to two digits: n = 1 with the suffix
// "-big" gives "01-weighing-big", and n = 12 without a suffix gives "12-weight-loss". The table is
// read at n - 1, so a larger kAwardCount needs a kind added for each new award.
QStringList awardNames(const char* suffix) {
  static const char* const kKinds[Progress::kAwardCount] = {
      "weighing",    "meal",        "workout",     "calendar",    "calendar",    "calendar",
      "calendar",    "calendar",    "calendar",    "calendar",    "calendar",    "weight-loss",
      "weight-loss", "weight-loss", "weight-loss", "weight-loss", "weight-loss", "weight-loss",
      "weight-loss", "weight-loss", "weight-loss", "todo",        "tips"};
  QStringList names;
  for (int n = 1; n <= Progress::kAwardCount; ++n)
    names << QStringLiteral("%1-%2%3")
                 .arg(n, 2, 10, QLatin1Char('0'))
                 .arg(QLatin1String(kKinds[n - 1]), QLatin1String(suffix));
  return names;
}

// Awards 12..21 are worded by the unit; the others have one text each.
QStringList awardDescriptions(const char* unit) {
  QStringList texts;
  // didSelectItem indexes this list after checking only the length of awardBigItems, so kAwards
  // must not be smaller than kAwardCount.
  for (int n = 1; n <= AppHandler::kAwards; ++n) {
    QString key = QStringLiteral("CompletedAwardDescription") + QString::number(n);
    // With the unit "kg", award 12 reads the key "CompletedAwardDescription12kg", while award 11
    // reads "CompletedAwardDescription11" for either unit.
    if (n >= 12 && n <= 21) key += QLatin1String(unit);
    texts << Bundle::localized(key);
  }
  return texts;
}

// An unset unit, or one that is not exactly "kg", counts as pounds throughout this screen.
bool measuresInKilograms() {
  const auto& measure = AppHandler::shared().Measure;
  return measure && *measure == QLatin1String("kg");
}

// Gives the widget behind an outlet, or ends the program with the outlet's name in the message, so
// callers can use the result without a null check.
template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("Progress: the outlet \"%s\" is missing", name);
  return outlet.data();
}

// A missing colour asset gives the platform's default text colour.
void setTextColor(QLabel* label, const std::optional<QColor>& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color.value_or(QApplication::palette(label).color(QPalette::WindowText)));
  label->setPalette(palette);
}

// Panels of the interface file keep their own shadow colour, so it must go
// through them; any other view's layer takes it directly.
void setShadowColor(QWidget* view, const QColor& color) {
  if (auto* designable = qobject_cast<DesignableView*>(view))
    designable->setShadowColor(color);
  else
    ViewLayer::of(view)->setShadowColor(color);
}

void setAlpha(QWidget* view, qreal alpha) { ViewLayer::of(view)->setOpacity(alpha); }

// Runs a block when Escape reaches a screen: pressed on it, or on one of its
// controls that has no use for the key.
class EscapeFilter : public QObject {
 public:
  // The screen is the filter's parent, so the filter is deleted with it and callers need not keep
  // it. Watching the screen alone is enough for its controls too, since Qt passes a key that a
  // control ignores on to its parent.
  EscapeFilter(QWidget* screen, std::function<void()> block) : QObject(screen), block_(std::move(block)) {
    screen->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    // The key is consumed whatever the block decided, so the screen does not handle Escape a
    // second time.
    block_();
    return true;
  }

 private:
  std::function<void()> block_;
};

}  // namespace

QStringList Progress::awardPictureNames() { return awardNames(""); }

// The weights are copies taken at construction. The banner texts reuse the award descriptions of
// the same number: banner0x5kg is the text of award 12, which completedAwardDescriptionKg also
// holds at index 11.
Progress::Progress(QWidget* parent)
    : Screen(parent),
      originalWeight(AppHandler::shared().Weight),
      currentWeight(AppHandler::shared().CurrentWeight),
      userDefaults(&SettingsStore::suite(Bundle::appGroupIdentifier(QStringLiteral(".WeightProgress")))),
      defaultsUnit(&SettingsStore::suite(Bundle::appGroupIdentifier(QStringLiteral(".MeasureWeightVexor")))),
      weightInProgressKg(localized("WeightInProgressKg")),
      weightInProgressLb(localized("WeightInProgressLb")),
      measureKg(localized("MeasureKg")),
      measureLb(localized("MeasureLb")),
      awardItems(awardNames("")),
      awardBigItems(awardNames("-big")),
      completedAwardDescriptionKg(awardDescriptions("kg")),
      completedAwardDescriptionLb(awardDescriptions("lb")),
      bannerTitle(localized("BannerTitle")),
      bannerThirdWeighting(localized("CompletedAwardDescription1")),
      banner0x5kg(localized("CompletedAwardDescription12kg")),
      banner1kg(localized("CompletedAwardDescription13kg")),
      banner1x5kg(localized("CompletedAwardDescription14kg")),
      banner2kg(localized("CompletedAwardDescription15kg")),
      banner2x5kg(localized("CompletedAwardDescription16kg")),
      banner3kg(localized("CompletedAwardDescription17kg")),
      banner3x5kg(localized("CompletedAwardDescription18kg")),
      banner4kg(localized("CompletedAwardDescription19kg")),
      banner4x5kg(localized("CompletedAwardDescription20kg")),
      banner5kg(localized("CompletedAwardDescription21kg")),
      banner1x1lb(localized("CompletedAwardDescription12lb")),
      banner2x2lb(localized("CompletedAwardDescription13lb")),
      banner3x3lb(localized("CompletedAwardDescription14lb")),
      banner4x4lb(localized("CompletedAwardDescription15lb")),
      banner5x5lb(localized("CompletedAwardDescription16lb")),
      banner6x6lb(localized("CompletedAwardDescription17lb")),
      banner7x7lb(localized("CompletedAwardDescription18lb")),
      banner8x8lb(localized("CompletedAwardDescription19lb")),
      banner9x9lb(localized("CompletedAwardDescription20lb")),
      banner11lb(localized("CompletedAwardDescription21lb")) {
  setObjectName(QStringLiteral("Progress"));
}

Progress::~Progress() = default;

void Progress::loadView() {
  // The texts above loaded the string tables the generated code reads.
  ui = std::make_unique<Ui::Progress>();
  // The widgets must exist before the outlets below can be looked up by name.
  ui->setupUi(this);

  awardDescriptionView = outlet<QWidget>("awardDescriptionView");
  backgroundView = outlet<QWidget>("backgroundView");
  closeAwardOutlet = outlet<QAbstractButton>("closeAwardOutlet");
  blueView = outlet<QWidget>("blueView");
  buttonShadowView = outlet<QWidget>("buttonShadowView");
  shareButtonOutlet = outlet<QAbstractButton>("shareButtonOutlet");
  weightKgLb = outlet<QLabel>("weightKgLb");
  originalWeightLabel = outlet<QLabel>("originalWeightLabel");
  currentWeightLabel = outlet<QLabel>("currentWeightLabel");
  differenceLabel = outlet<QLabel>("differenceLabel");
  awardsCV = outlet<CollectionView>("awardsCV");
  awardImageDetail = outlet<QLabel>("awardImageDetail");
  awardDescriptionLabel = outlet<QLabel>("awardDescriptionLabel");
  awardShadowView = outlet<QWidget>("awardShadowView");
  // These two are looked up as "recordWeightButton" and "newPlanButton", which in this class are
  // the names of the methods the buttons call.
  recordWeightOutlet = outlet<QAbstractButton>("recordWeightButton");
  newPlanOutlet = outlet<QAbstractButton>("newPlanButton");

  // The header's texts are white on its panel, the captions a little less;
  // palettes rather than style sheets, which would each restyle their label.
  QPalette header = blueView->palette();
  header.setColor(QPalette::WindowText, Qt::white);
  blueView->setPalette(header);
  // An alpha of 217 out of 255 is about 85 per cent. The panel has its own copy of the palette by
  // now, so this change reaches only the captions.
  header.setColor(QPalette::WindowText, QColor(255, 255, 255, 217));
  for (const char* caption : {"weightKgLb", "startCaption", "currentCaption", "differenceCaption"})
    outlet<QLabel>(caption)->setPalette(header);
  // Without the colour asset the hint keeps the colour the interface gave it.
  if (const auto gray = Bundle::color(QStringLiteral("GrayTextColor"))) {
    auto* hint = outlet<QLabel>("closeHint");
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, *gray);
    hint->setPalette(palette);
  }

  awardsCV->setDataSource(this);
  awardsCV->setDelegate(this);

  connect(closeAwardOutlet, &QAbstractButton::clicked, this, [this] { closeAwardDescription(); });
  connect(recordWeightOutlet, &QAbstractButton::clicked, this, [this] { recordWeightButton(); });
  connect(newPlanOutlet, &QAbstractButton::clicked, this, [this] { newPlanButton(); });
  connect(shareButtonOutlet, &QAbstractButton::clicked, this, [this] { shareProgress(); });
}

void Progress::viewDidLoad() {
  Screen::viewDidLoad();
  AppHandler& app = AppHandler::shared();
  // Loading this screen is what records that a plan exists; the value is set first because the
  // save that follows takes no argument.
  app.MealPlanCreated = QStringLiteral("Yes");
  app.saveMealPlanCreated();

  const bool kilograms = measuresInKilograms();
  weightKgLb->setText(kilograms ? weightInProgressKg : weightInProgressLb);
  // The widget gets the same choice as the caption above, so an unset unit is written as "lb".
  writeWidgetValue(defaultsUnit, QStringLiteral("MeasureWeightProgress"),
                   kilograms ? QStringLiteral("kg") : QStringLiteral("lb"));

  ViewLayer::of(blueView)->setMaskedCorners(ViewLayer::MinXMaxY | ViewLayer::MaxXMaxY);
  shareButtonOutlet->setEnabled(true);
  setAlpha(shareButtonOutlet, 1.0);

  // The card's three views start hidden and also at opacity 0, because didSelectItem fades from
  // the card's present opacity: left at 1, the first opening would show no fade.
  backgroundView->hide();
  setAlpha(backgroundView, 0.0);
  awardDescriptionView->hide();
  setAlpha(awardDescriptionView, 0.0);
  closeAwardOutlet->hide();
  setAlpha(closeAwardOutlet, 0.0);

  updateShadow();
  updateDataProgress();
  updateAwards();

  // Each notification repeats one of the three updates just made, so other screens can refresh the
  // shadows, the weights or the grid separately.
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.addObserver(NotificationNames::updateShadowName, this, [this] { updateShadow(); });
  center.addObserver(NotificationNames::updateProgressLabelsName, this, [this] { updateDataProgress(); });
  center.addObserver(NotificationNames::updateAwardsCollectionViewName, this, [this] { updateAwards(); });

  ReviewRequest::promptForReviewIfDue();
}

void Progress::viewWillAppear(bool animated) {
  Screen::viewWillAppear(animated);
  // The weights come before the grid: updateDataProgress also checks the weight-loss awards, so
  // the reload after it can show one that was just granted.
  Clock::instance().async(this, [this] {
    updateDataProgress();
    need(awardsCV, "awardsCV")->reloadData();
    updateShadow();
  });
}

void Progress::viewDidLayoutSubviews() {
  QWidget* background = need(backgroundView, "backgroundView");
  QWidget* card = need(awardDescriptionView, "awardDescriptionView");
  QWidget* close = need(closeAwardOutlet, "closeAwardOutlet");
  // Over everything else, from the bottom: background, card, close button.
  background->setGeometry(rect());
  background->raise();
  // The card keeps its size and only its centre moves to the middle of the screen.
  QRect frame = card->geometry();
  frame.moveCenter(rect().center());
  card->setGeometry(frame);
  card->raise();
  // The close button covers the whole screen and lies on top, so while the card is open a click
  // anywhere, even on the card, closes it and nothing beneath can be clicked.
  close->setGeometry(rect());
  close->raise();
}

void Progress::updateShadow() {
  const QColor color = Bundle::requiredColor(QStringLiteral("ShadowButton"));
  QWidget* shadow = need(buttonShadowView, "buttonShadowView");
  setShadowColor(shadow, color);
  shadow->update();
  // This is the card's resting colour; opening an award replaces it through setAwardDetailEarned
  // or setAwardDetailNotEarned.
  setCardShadowColor(Bundle::requiredColor(QStringLiteral("ShadowButton")));
}

void Progress::setCardShadowColor(const QColor& color) {
  QWidget* shadow = need(awardShadowView, "awardShadowView");
  setShadowColor(shadow, color);
  shadow->update();
}

void Progress::updateAwards() { need(awardsCV, "awardsCV")->reloadData(); }

void Progress::reloadAwardGrid() { updateAwards(); }

// ---- the award card --------------------------------------------------------------------------

void Progress::didSelectItem(CollectionView*, int item) {
  QWidget* background = need(backgroundView, "backgroundView");
  QWidget* card = need(awardDescriptionView, "awardDescriptionView");
  QAbstractButton* close = need(closeAwardOutlet, "closeAwardOutlet");
  // The views are shown before the fade starts, since the fade changes only their opacity and
  // would be invisible on hidden widgets.
  background->show();
  card->show();
  close->show();

  // The card fades in from wherever it stands. An opening during a close
  // also calls off that close's hide, which would take the card away again.
  if (cardHideTimer_) cardHideTimer_->invalidate();
  if (cardFade_) cardFade_->stop();
  // Starting from the present opacity avoids a jump when a close is interrupted: caught at 0.3,
  // the card stands at 0.3 + 0.7 * 0.5 = 0.65 halfway through the new fade. Only the card is read,
  // as all three views are always faded together.
  const qreal from = ViewLayer::of(card)->opacity();
  // Guarded pointers, so a step of the fade skips a view that has been destroyed in the meantime.
  QPointer<QWidget> fadeBackground(background), fadeCard(card), fadeClose(close);
  cardFade_ = Clock::instance().animate(this, kCardFadeMs, [fadeBackground, fadeCard, fadeClose, from](qreal progress) {
    const qreal alpha = from + (1.0 - from) * progress;
    for (QWidget* view : {fadeBackground.data(), fadeCard.data(), fadeClose.data()})
      if (view) ViewLayer::of(view)->setOpacity(alpha);
  });
  if (item >= 0 && item < awardBigItems.size()) {
    // The big picture is drawn at the shadow view's minimum size, which does not depend on the
    // card having been laid out yet.
    need(awardImageDetail, "awardImageDetail")
        ->setPixmap(Bundle::image(awardBigItems.at(item), need(awardShadowView, "awardShadowView")->minimumSize()));
    const QStringList& texts = measuresInKilograms() ? completedAwardDescriptionKg : completedAwardDescriptionLb;
    need(awardDescriptionLabel, "awardDescriptionLabel")->setText(texts.at(item));
  }

  QAbstractButton* share = need(shareButtonOutlet, "shareButtonOutlet");
  // Sharing is off while the card is up; delayHidden turns it on again, once the closing fade has
  // ended rather than when it starts.
  share->setEnabled(false);
  setAlpha(share, 0.0);

  // Grid items count from 0 and awards from 1, so item 11 is award 12 and the valid items are 0 to
  // 22.
  const int award = item + 1;
  if (award >= 1 && award <= kAwardCount) {
    // Only the value 1 means earned; any other state shows the faded card.
    if (AppHandler::shared().award(award) == 1)
      setAwardDetailEarned();
    else
      setAwardDetailNotEarned();
  } else {
    Console::print(QStringLiteral("Nothing"));
  }
  // Whoever opened the card by keyboard closes it the same way.
  close->setFocus(Qt::OtherFocusReason);
}

void Progress::closeAwardDescription() {
  QPointer<QWidget> background(backgroundView), card(awardDescriptionView), close(closeAwardOutlet);
  if (cardFade_) cardFade_->stop();
  // Closing during the opening fade starts from what is on screen: from 0.4, the halfway value is
  // 0.4 * 0.5 = 0.2. With no card to read, the fade starts at 1.
  const qreal from = card ? ViewLayer::of(card)->opacity() : 1.0;
  cardFade_ = Clock::instance().animate(this, kCardFadeMs, [background, card, close, from](qreal progress) {
    const qreal alpha = from * (1.0 - progress);
    for (QWidget* view : {background.data(), card.data(), close.data()})
      if (view) ViewLayer::of(view)->setOpacity(alpha);
  });
  // A second close restarts the wait, so the card still goes as its fade ends.
  if (cardHideTimer_) cardHideTimer_->invalidate();
  cardHideTimer_ = Clock::instance().after(kCardFadeMs, this, [this] { delayHidden(); });
}

// Runs when the closing timer fires, and undoes what didSelectItem did to the share button and the
// focus.
void Progress::delayHidden() {
  need(backgroundView, "backgroundView")->hide();
  need(awardDescriptionView, "awardDescriptionView")->hide();
  QAbstractButton* close = need(closeAwardOutlet, "closeAwardOutlet");
  // The focus has to be read before the hide, because Qt takes the focus away from a widget that
  // is hidden.
  const bool hadFocus = close->hasFocus();
  close->hide();
  QAbstractButton* share = need(shareButtonOutlet, "shareButtonOutlet");
  share->setEnabled(true);
  setAlpha(share, 1.0);
  // The grid gets the focus back only if the close button still had it, so a user who has moved
  // elsewhere is not pulled back.
  if (hadFocus) need(awardsCV, "awardsCV")->setFocus(Qt::OtherFocusReason);
}

// The one card serves all awards, so this and setAwardDetailNotEarned must set the same three
// things: picture opacity, text colour and shadow. One set in only one of them would carry over to
// the next award opened.
void Progress::setAwardDetailEarned() {
  setAlpha(need(awardImageDetail, "awardImageDetail"), 1.0);
  setTextColor(need(awardDescriptionLabel, "awardDescriptionLabel"), Bundle::color(QStringLiteral("TextColor")));
  setCardShadowColor(Bundle::requiredColor(QStringLiteral("Shadow")));
}

void Progress::setAwardDetailNotEarned() {
  setAlpha(need(awardImageDetail, "awardImageDetail"), 0.4);
  setTextColor(need(awardDescriptionLabel, "awardDescriptionLabel"), Bundle::color(QStringLiteral("GrayTextColor")));
  // The shadow is hidden by its colour alone, so the earned look only has to set a colour to bring
  // it back.
  setCardShadowColor(Qt::transparent);
}

// ---- the grid's size -------------------------------------------------------------------------

int Progress::numberOfItems(CollectionView*) { return int(awardItems.size()); }

// Besides returning the size, this writes the item size and the margins into the layout. The item
// number is ignored: all tiles are alike.
QSizeF Progress::sizeForItem(CollectionView*, CollectionViewFlowLayout* layout, int) {
  if (!layout) qFatal("Progress: the award grid has no flow layout");
  // The width of the screen the app lays out for, not of the grid.
  const qreal width = Device::screenSize().width();
  if (Device::isPhone()) {
    // Fits four tiles and five gaps of 7 into the width. At 375 the side is 368 * 0.25 - 7 = 85,
    // and 4 * 85 + 5 * 7 = 375; the margins below supply the two outer gaps.
    const qreal side = (width - 7) * 0.25 - 7;
    layout->itemSize = QSizeF(side, side);
    layout->sectionInset = QMarginsF(7, 7, 7, 7);
  } else {
    layout->itemSize = QSizeF(125, 125);
    layout->sectionInset = QMarginsF(20, 10, 20, 10);
  }
  return layout->itemSize;
}

// ---- the ways on -----------------------------------------------------------------------------

void Progress::recordWeightButton() {
  auto* sheet = new RecordWeight;
  sheet->setModalTransitionStyle(TransitionStyle::CrossDissolve);
  sheet->setModalPresentationStyle(PresentationStyle::OverFullScreen);
  present(sheet, true);
}

void Progress::newPlanButton() {
  // Both storyboards must offer a screen under the identifier "planCreation".
  const QString name = Device::isPhone() ? QStringLiteral("Main") : QStringLiteral("iPad");
  Screen* creation = Storyboard::named(name).instantiate(QStringLiteral("planCreation"));
  creation->setModalTransitionStyle(TransitionStyle::CrossDissolve);
  creation->setModalPresentationStyle(PresentationStyle::OverFullScreen);
  // Plan creation only leaves by accepting a new plan, and its load stores
  // its own gender and unit. A user who came here by mistake leaves with
  // Escape, and the plan under way keeps the gender and unit it had.
  AppHandler& app = AppHandler::shared();
  // Copied before the screen is presented, as its load overwrites both. The copies stay optional,
  // so a value that was unset goes back to unset.
  const std::optional<QString> gender = app.Gender;
  const std::optional<QString> measure = app.Measure;
  QPointer<Screen> presented(creation);
  new EscapeFilter(creation, [presented, gender, measure] {
    // Once the screen is gone or no longer presented, a late Escape must not write the old gender
    // and unit over newer ones.
    if (!presented || !presented->presentingScreen()) return;
    AppHandler& state = AppHandler::shared();
    // Both values are restored and saved before the dismissal, so anything that refreshes because
    // of it already reads the old unit.
    state.Gender = gender;
    state.saveGender();
    state.Measure = measure;
    state.saveMeasure();
    presented->dismiss(true);
  });
  present(creation, true);
}

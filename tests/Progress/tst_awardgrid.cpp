// The progress screen's award grid and card: the tile sizes by idiom, the
// earned and faded looks, the pop an earned award plays the first time its
// tile is shown (once ever, also across a restart, and only once the tile
// comes into view), the third-weighing award with its banner, the card's
// two looks and states, and what a screen reader hears of the tiles.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "AppHandler.h"
#include "AwardsCell.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Collection/CollectionView.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "NotificationNames.h"
#include "Progress.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

// The same text serves as the value earn() stores and the value the tests expect the screen to
// have saved once a pop has been claimed.
const QString kAnimationStop = QStringLiteral("AnimationStop");

// The card's views are reached as plain widgets, so their opacity and shadow are read through
// ViewLayer. Tiles answer for themselves through alpha() and shadowColor().
qreal alpha(QWidget* w) { return ViewLayer::of(w)->opacity(); }
QColor shadow(QWidget* w) { return ViewLayer::of(w)->shadowColor(); }
QColor shadowColor() { return Bundle::requiredColor("Shadow"); }

QList<FloatingBanner*> banners() { return BannerQueue::defaultQueue().banners(); }

}  // namespace

class TestAwardGrid : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Both are null until open() runs, and grid() and tile() go through screen, so a test must open
  // before using them. The window takes the screen as its root, which is why restart() deletes
  // only the window.
  Progress* screen = nullptr;
  Window* window = nullptr;

  // Anything a tile should show when first configured, such as an earned award or the weighing
  // count, has to be set before this call. Tests that change state afterwards are checking what
  // the screen reads later.
  void open(QSize size = QSize(390, 844)) {
    AppHandler& app = AppHandler::shared();
    // Fills in a weight and unit only when none is set. This also overwrites Measure, so a test
    // that needs another unit sets it after open().
    if (!app.Weight) {
      app.Weight = 80;
      app.CurrentWeight = 80;
      app.Measure = "kg";
    }
    screen = new Progress;
    window = new Window;
    window->resize(size);
    window->setRootScreen(screen);
    window->makeKeyAndVisible();
    // Advancing by zero lets work that is already due run without using up any animation time, so
    // the tests can count their milliseconds from here.
    TestEnvironment::advance(0);
  }

  // A new process: the shared state and the stores read from disk again.
  void restart() {
    // The widgets go first, including those waiting for deferred deletion, so none is left when
    // the stores and the shared AppHandler are dropped. References to AppHandler and tile pointers
    // taken before this call must be fetched again afterwards.
    delete window;
    window = nullptr;
    screen = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SettingsStore::resetAll();
    AppHandler::discardShared();
    open();
  }

  CollectionView* grid() { return screen->outlet<CollectionView>("awardsCV"); }
  // Gives null when the grid has no cell for the item, which the tests use to tell that a tile has
  // not come into view.
  AwardsCell* tile(int item) { return qobject_cast<AwardsCell*>(grid()->cellForItem(item)); }

  // Awards count from 1 and grid items from 0, so earn(5) concerns tile(4). The award is saved as
  // well as set, so it outlives restart(). With animated true the stop mark is stored too, and the
  // tile shows its earned look without a pop.
  void earn(int award, bool animated = false) {
    AppHandler& app = AppHandler::shared();
    app.award(award) = 1;
    app.saveAward(award);
    if (animated) {
      app.stopAnimationAward(award) = kAnimationStop;
      app.saveStopAnimationAward(award);
    }
  }

  // True while the tile is anywhere in its pop.
  static bool popping(CollectionViewCell* cell) { return cell->alpha() < 1.0 || !cell->transform().isIdentity(); }

 private slots:
  // Qt Test calls this before every test and every data row, so awards, marks and banners from one
  // row are not meant to reach the next.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    screen = nullptr;
    window = nullptr;
    env.reset();
  }

  void tileSizes_data() {
    QTest::addColumn<bool>("phone");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("side");
    QTest::addColumn<QMarginsF>("insets");
    QTest::addColumn<int>("columns");
    // On phones the side is the width less five times 7, split over four columns: (375 - 35) / 4 =
    // 85 and (414 - 35) / 4 = 94.75. The fraction is kept, not rounded.
    QTest::newRow("phone 375") << true << 375 << 85.0 << QMarginsF(7, 7, 7, 7) << 4;
    QTest::newRow("phone 414") << true << 414 << 94.75 << QMarginsF(7, 7, 7, 7) << 4;
    QTest::newRow("phone 320") << true << 320 << 71.25 << QMarginsF(7, 7, 7, 7) << 4;
    // Tablet tiles stay at 125 whatever the width. Five take 625 plus 40 of side insets, 665 in
    // all, which fits 700; six would need 790, too much even for 768.
    QTest::newRow("tablet 768") << false << 768 << 125.0 << QMarginsF(20, 10, 20, 10) << 5;
    QTest::newRow("tablet 700") << false << 700 << 125.0 << QMarginsF(20, 10, 20, 10) << 5;
  }

  void tileSizes() {
    QFETCH(bool, phone);
    QFETCH(int, width);
    QFETCH(qreal, side);
    QFETCH(QMarginsF, insets);
    QFETCH(int, columns);
    Device::setIdiom(phone ? Device::Idiom::Phone : Device::Idiom::Tablet);
    open(QSize(width, 800));
    // The expected sides follow from the width, so make sure that no minimum size has widened the
    // window.
    QCOMPARE(window->width(), width);
    CollectionViewFlowLayout* layout = grid()->flowLayout();
    for (int item : {0, 11, 22}) QCOMPARE(screen->sizeForItem(grid(), layout, item), QSizeF(side, side));
    QCOMPARE(layout->itemSize, QSizeF(side, side));
    QCOMPARE(layout->sectionInset, insets);
    QCOMPARE(screen->numberOfItems(grid()), 23);
    QCOMPARE(grid()->numberOfItems(), 23);
    // The grid spans the screen, so the sizes give whole rows of columns.
    const QRect first = grid()->rectForItem(0);
    QCOMPARE(first.topLeft(), QPoint(qRound(insets.left()), qRound(insets.top())));
    QCOMPARE(grid()->rectForItem(columns - 1).top(), first.top());
    // The first item past the column count must start a new row, back at the left edge, while the
    // one before it still shares the first row's top.
    QVERIFY(grid()->rectForItem(columns).top() > first.bottom());
    QCOMPARE(grid()->rectForItem(columns).left(), first.left());
  }

  void earnedAndFadedLooks() {
    earn(2, true);
    earn(22, true);
    open();
    // Scrolled to the end so that the last tiles have cells. Items 1 and 21 are the earned awards
    // 2 and 22; items 2 and 22 are their unearned neighbours.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    for (int item : {1, 2, 21, 22}) {
      AwardsCell* cell = tile(item);
      QVERIFY2(cell, qPrintable(QString::number(item)));
      const bool earned = item == 1 || item == 21;
      QCOMPARE(cell->awardImage->alpha(), earned ? 1.0 : 0.4);
      QCOMPARE(cell->shadowColor(), earned ? shadowColor() : QColor(Qt::transparent));
      QCOMPARE(cell->shadowRadius(), 4.0);
      QCOMPARE(cell->shadowOpacity(), 10.0f);
      QCOMPARE(cell->shadowOffset(), QPointF(0, 2));
      QVERIFY(!cell->masksToBounds());
      QVERIFY(!popping(cell));
      // Drawn once laid out, at the square the picture's box gives it.
      const QSize box = cell->awardImage->size();
      // The picture is fitted to the shorter side of its box. The lower bound on the side rules
      // out a match between two sizes that were never laid out.
      const int side = std::min(box.width(), box.height());
      QVERIFY(side > 40);
      QCOMPARE(cell->awardImage->pixmap().deviceIndependentSize().toSize(), QSize(side, side));
    }
    QCOMPARE(tile(1)->imageName(), QString("02-meal"));
    QCOMPARE(tile(22)->imageName(), QString("23-tips"));
  }

  void thePopPlaysOnceEver() {
    earn(2);
    open();
    AppHandler& app = AppHandler::shared();
    // The mark is already set and stored before any animation time has passed, so a pop cut short
    // by a restart would not play again.
    QCOMPARE(app.stopAnimationAward(2), kAnimationStop);
    QCOMPARE(SettingsStore::standard().string("StopAnimationAward2"), kAnimationStop);
    AwardsCell* cell = tile(1);
    QVERIFY(cell);
    // The whole tile fades and shrinks, then grows back.
    TestEnvironment::advance(150);
    // The pop shrinks for 300 ms and then grows back, so 150 ms is halfway down and both values
    // lie strictly between 0 and 1.
    QVERIFY(cell->alpha() > 0.0 && cell->alpha() < 1.0);
    QVERIFY(cell->transform().m11() > 0.0 && cell->transform().m11() < 1.0);
    // The picture has its own opacity, which carries the earned look; the pop works on the tile as
    // a whole and leaves it alone.
    QCOMPARE(cell->awardImage->alpha(), 1.0);
    TestEnvironment::advance(150);
    QCOMPARE(cell->alpha(), 0.0);
    QCOMPARE(cell->transform(), QTransform::fromScale(0, 0));
    TestEnvironment::advance(300);
    QCOMPARE(cell->alpha(), 1.0);
    // At 600 ms the tile is opaque again but its scale has not settled yet. This is why popping()
    // looks at the transform as well as the alpha; the pop ends by 900 ms.
    QVERIFY(popping(cell));
    TestEnvironment::advance(300);
    QVERIFY(!popping(cell));
    QVERIFY(!cell->graphicsEffect());

    // Shown again, reloaded, and after a restart: never again.
    screen->updateAwards();
    NotificationCenter::defaultCenter().post(NotificationNames::updateAwardsCollectionViewName);
    TestEnvironment::advance(150);
    QVERIFY(!popping(tile(1)));
    restart();
    TestEnvironment::advance(150);
    QVERIFY(tile(1));
    QVERIFY(!popping(tile(1)));
    QCOMPARE(tile(1)->awardImage->alpha(), 1.0);
  }

  void theMarkIsSavedBeforeThePopRuns() {
    earn(5);
    open();
    // Configured again before the queued pop has run: still only one pop.
    screen->updateAwards();
    screen->updateAwards();
    QCOMPARE(SettingsStore::standard().string("StopAnimationAward5"), kAnimationStop);
    TestEnvironment::advance(150);
    QVERIFY(popping(tile(4)));
    // 150 + 800 = 950 ms is past the end of a single pop, so a second one played after the first
    // would still be running here.
    TestEnvironment::advance(800);
    QVERIFY(!popping(tile(4)));
  }

  void aTileOutOfViewWaitsForItsPop() {
    earn(23);
    open(QSize(390, 600));
    // In a window 600 high the last row starts out of view, so item 22 has no cell and its award
    // must not be marked as shown.
    QVERIFY(!tile(22));
    QVERIFY(!AppHandler::shared().stopAnimationAward(23));
    // Longer than a whole pop, to show that time alone does not use it up; only scrolling the tile
    // into view does.
    TestEnvironment::advance(1000);
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    QVERIFY(tile(22));
    // The mark appears as soon as the scroll brings in the tile, before the clock moves.
    QCOMPARE(AppHandler::shared().stopAnimationAward(23), kAnimationStop);
    TestEnvironment::advance(150);
    QVERIFY(popping(tile(22)));
  }

  void theThirdWeighingGrantsAwardOne_data() {
    QTest::addColumn<int>("weighings");
    QTest::addColumn<bool>("granted");
    // The grant depends on the count being exactly 3: at 4 the award is not given late.
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("4") << 4 << false;
  }

  void theThirdWeighingGrantsAwardOne() {
    QFETCH(int, weighings);
    QFETCH(bool, granted);
    AppHandler::shared().CountWeighting = weighings;
    open();
    AppHandler& app = AppHandler::shared();
    QCOMPARE(app.award(1), granted ? 1 : 0);
    QCOMPARE(SettingsStore::standard().integer("Award1"), granted ? 1 : 0);
    // Without a grant there must be no stored value at all, which nullopt tells apart from an
    // empty string.
    QCOMPARE(SettingsStore::standard().string("StopAnimationAward1"),
             granted ? std::optional<QString>(kAnimationStop) : std::nullopt);
    QCOMPARE(tile(0)->awardImage->alpha(), granted ? 1.0 : 0.4);
    QCOMPARE(tile(0)->shadowColor(), granted ? shadowColor() : QColor(Qt::transparent));
    QVERIFY(banners().isEmpty());
    TestEnvironment::advance(150);
    QCOMPARE(popping(tile(0)), granted);
    // The banner comes 0.6 s after the pop started.
    TestEnvironment::advance(449);
    QVERIFY(banners().isEmpty());
    TestEnvironment::advance(1);
    QCOMPARE(banners().size(), granted ? 1 : 0);
    if (granted) {
      QCOMPARE(banners().first()->title(), Bundle::localized("BannerTitle"));
      QCOMPARE(banners().first()->subtitle(), Bundle::localized("CompletedAwardDescription1"));
    }
    // Shown again with the count still at 3: granted once.
    screen->updateAwards();
    TestEnvironment::advance(1000);
    QCOMPARE(banners().size(), granted ? 1 : 0);
  }

  // Award 1 differs from the others: earned beforehand but unmarked, it neither pops nor gets a
  // mark, and the count of 3 brings no second grant or banner. Award 2 in the same state does pop.
  void anEarnedAwardOneNeverPops() {
    AppHandler::shared().CountWeighting = 3;
    earn(1);
    open();
    TestEnvironment::advance(150);
    QVERIFY(!popping(tile(0)));
    QCOMPARE(tile(0)->awardImage->alpha(), 1.0);
    TestEnvironment::advance(1000);
    QVERIFY(banners().isEmpty());
    QVERIFY(!AppHandler::shared().stopAnimationAward(1));
  }

  void theCardsTwoLooks_data() {
    QTest::addColumn<QString>("measure");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("earned");
    QTest::addColumn<QString>("descriptionKey");
    QTest::newRow("earned") << "kg" << 3 << true << "CompletedAwardDescription4";
    QTest::newRow("not earned") << "kg" << 2 << false << "CompletedAwardDescription3";
    QTest::newRow("kg wording") << "kg" << 11 << false << "CompletedAwardDescription12kg";
    QTest::newRow("lb wording") << "lb" << 11 << false << "CompletedAwardDescription12lb";
    // Only the exact text "kg" selects the kilogram wording. The comparison is case-sensitive, so
    // "KG" gets the pound text.
    QTest::newRow("any other unit reads as pounds") << "KG" << 20 << true << "CompletedAwardDescription21lb";
  }

  void theCardsTwoLooks() {
    QFETCH(QString, measure);
    QFETCH(int, item);
    QFETCH(bool, earned);
    QFETCH(QString, descriptionKey);
    open();
    // Earned after the screen has opened, so the card must read the award's state at the moment of
    // selection and not rely on how the tile was drawn.
    if (earned) earn(item + 1, true);
    AppHandler::shared().Measure = measure;
    screen->didSelectItem(grid(), item);
    auto* image = screen->outlet<QLabel>("awardImageDetail");
    auto* label = screen->outlet<QLabel>("awardDescriptionLabel");
    QCOMPARE(label->text(), Bundle::localized(descriptionKey));
    QVERIFY(!image->pixmap().isNull());
    QCOMPARE(alpha(image), earned ? 1.0 : 0.4);
    QCOMPARE(label->palette().color(QPalette::WindowText), *Bundle::color(earned ? "TextColor" : "GrayTextColor"));
    QCOMPARE(shadow(screen->outlet<QWidget>("awardShadowView")), earned ? shadowColor() : QColor(Qt::transparent));
  }

  void theCardOpensAndCloses() {
    open();
    auto* background = screen->outlet<QWidget>("backgroundView");
    auto* card = screen->outlet<QWidget>("awardDescriptionView");
    auto* close = screen->outlet<QAbstractButton>("closeAwardOutlet");
    auto* share = screen->outlet<QAbstractButton>("shareButtonOutlet");
    QVERIFY(background->isHidden() && card->isHidden() && close->isHidden());
    QVERIFY(share->isEnabled());
    QCOMPARE(alpha(share), 1.0);

    grid()->activateItem(6);
    // The three views are shown at once and then fade in over 600 ms, while the share button is
    // disabled and made transparent without any delay.
    QVERIFY(background->isVisible() && card->isVisible() && close->isVisible());
    QVERIFY(!share->isEnabled());
    QCOMPARE(alpha(share), 0.0);
    TestEnvironment::advance(300);
    QVERIFY(alpha(card) > 0.0 && alpha(card) < 1.0);
    TestEnvironment::advance(300);
    for (QWidget* view : {background, card, static_cast<QWidget*>(close)}) QCOMPARE(alpha(view), 1.0);
    // "UpdateShadow" while the card shows takes over its shadow.
    NotificationCenter::defaultCenter().post(NotificationNames::updateShadowName);
    // Award 7 is not earned, so the card's shadow was transparent until now; the notification
    // replaces it regardless of that.
    QCOMPARE(shadow(screen->outlet<QWidget>("awardShadowView")), Bundle::requiredColor("ShadowButton"));

    QTest::mouseClick(close, Qt::LeftButton);
    TestEnvironment::advance(599);
    // Closing fades for 600 ms and hides the views only at the end. The share button stays
    // disabled until that same moment.
    QVERIFY(card->isVisible());
    QVERIFY(!share->isEnabled());
    TestEnvironment::advance(1);
    QVERIFY(background->isHidden() && card->isHidden() && close->isHidden());
    QVERIFY(share->isEnabled());
    QCOMPARE(alpha(share), 1.0);
  }

  void openingWhileClosingKeepsTheCard() {
    open();
    auto* card = screen->outlet<QWidget>("awardDescriptionView");
    grid()->activateItem(0);
    TestEnvironment::advance(600);
    screen->closeAwardDescription();
    TestEnvironment::advance(300);
    // The close began at 600 ms and would hide the card at 1200. Opening again at 900 must cancel
    // that hide, or the new card would vanish partway through its fade.
    grid()->activateItem(1);
    TestEnvironment::advance(300);  // the first close's hide would fall here
    QVERIFY(card->isVisible());
    TestEnvironment::advance(600);
    QVERIFY(card->isVisible());
    QCOMPARE(alpha(card), 1.0);
    // The abandoned close must not hand the share button back either, since a card is still
    // showing.
    QVERIFY(!screen->outlet<QAbstractButton>("shareButtonOutlet")->isEnabled());
  }

  void theCardLiesOverEverything() {
    open();
    const QList<QWidget*> order{screen->outlet<QWidget>("backgroundView"),
                                screen->outlet<QWidget>("awardDescriptionView"),
                                screen->outlet<QWidget>("closeAwardOutlet")};
    for (QSize size : {QSize(375, 700), QSize(414, 896)}) {
      window->resize(size);
      QList<QWidget*> widgets = screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      // Qt paints sibling widgets in child order, so the last three lie on top: background, then
      // card, then the close button above both. Checking after each resize shows that a new layout
      // keeps this order and adds no second card.
      QCOMPARE(widgets.mid(widgets.size() - 3), order);
      QCOMPARE(widgets.count(order[1]), 1);
      QCOMPARE(order[0]->geometry(), screen->rect());
      QCOMPARE(order[2]->geometry(), screen->rect());
      QCOMPARE(order[1]->geometry().center(), screen->rect().center());
    }
  }

  void aScreenReaderHearsEachAward() {
    earn(2, true);
    open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), Bundle::localized("ProgressAwards"));
    QVERIFY(list->childCount() >= 8);
    QAccessibleInterface* first = list->child(0);
    QAccessibleInterface* second = list->child(1);
    QCOMPARE(first->role(), QAccessible::ListItem);
    QCOMPARE(first->text(QAccessible::Name), Bundle::localized("CompletedAwardDescription1"));
    QCOMPARE(first->text(QAccessible::Description), Bundle::localized("AwardNotEarned"));
    // The earned state is given twice, as the checked flag and in the description, so a reader
    // that announces only one of them still conveys it.
    QVERIFY(first->state().checkable);
    QVERIFY(!first->state().checked);
    QCOMPARE(second->text(QAccessible::Name), Bundle::localized("CompletedAwardDescription2"));
    QCOMPARE(second->text(QAccessible::Description), Bundle::localized("AwardEarned"));
    QVERIFY(second->state().checked);
    QCOMPARE(list->indexOfChild(second), 1);
    QCOMPARE(second->parent()->object(), grid());
    // Pressing a tile opens its card, as a click does.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(screen->outlet<QWidget>("awardDescriptionView")->isVisible());
    QCOMPARE(screen->outlet<QLabel>("awardDescriptionLabel")->text(), Bundle::localized("CompletedAwardDescription2"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(screen->outlet<QWidget>("closeAwardOutlet"))->text(QAccessible::Name),
        Bundle::localized("ProgressCloseAward"));
  }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included at the
// end of that same file for the slots to be found.
QTEST_MAIN(TestAwardGrid)
#include "tst_awardgrid.moc"

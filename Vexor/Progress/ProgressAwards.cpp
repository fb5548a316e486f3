// The award grid of the progress screen: each tile's picture and look, the
// pop an earned award plays the first time its tile shows, the grant of
// award 1 at the third weighing, and what a screen reader hears of a tile.
#include <QEasingCurve>
#include <QPointer>

#include "AppHandler.h"
#include "AwardBanner.h"
#include "AwardsCell.h"
#include "Collection/CollectionView.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Progress.h"

namespace {

const QString kCellIdentifier = QStringLiteral("Cell");
const QString kAnimationStop = QStringLiteral("AnimationStop");
constexpr int kThirdWeighingAward = 1;
constexpr int kWeighingsForAward = 3;

// The three curves a phone's view animations offer.
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}
const QEasingCurve& easeIn() {
  static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
  return curve;
}
const QEasingCurve& easeOut() {
  static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
  return curve;
}
const QEasingCurve& easeInOut() {
  static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
  return curve;
}

QTransform blend(const QTransform& from, const QTransform& to, qreal t) {
  auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
  return QTransform(mix(from.m11(), to.m11()), mix(from.m12(), to.m12()), mix(from.m13(), to.m13()),
                    mix(from.m21(), to.m21()), mix(from.m22(), to.m22()), mix(from.m23(), to.m23()),
                    mix(from.m31(), to.m31()), mix(from.m32(), to.m32()), mix(from.m33(), to.m33()));
}

// A later animation of the same property of a view takes it over from where
// it stands; the earlier one stops writing it.
const char* const kAlphaTurn = "popAlphaTurn";
const char* const kTransformTurn = "popTransformTurn";
int takeTurn(QObject* view, const char* name) {
  const int turn = view->property(name).toInt() + 1;
  view->setProperty(name, turn);
  return turn;
}
bool hasTurn(QObject* view, const char* name, int turn) { return view->property(name).toInt() == turn; }

void animateAlpha(CollectionViewCell* view, int ms, const QEasingCurve& curve, qreal to) {
  const int turn = takeTurn(view, kAlphaTurn);
  const qreal from = view->alpha();
  QPointer<CollectionViewCell> target(view);
  Clock::instance().animate(view, ms, [target, turn, from, to, curve](qreal progress) {
    if (!target || !hasTurn(target, kAlphaTurn, turn)) return;
    target->setAlpha(from + (to - from) * curve.valueForProgress(progress));
  });
}

void animateTransform(CollectionViewCell* view, int ms, const QEasingCurve& curve, const QTransform& to) {
  const int turn = takeTurn(view, kTransformTurn);
  const QTransform from = view->transform();
  QPointer<CollectionViewCell> target(view);
  Clock::instance().animate(view, ms, [target, turn, from, to, curve](qreal progress) {
    if (!target || !hasTurn(target, kTransformTurn, turn)) return;
    target->setTransform(progress >= 1.0 ? to : blend(from, to, curve.valueForProgress(progress)));
  });
}

AwardsCell* awardsCell(CollectionViewCell* cell) {
  auto* tile = qobject_cast<AwardsCell*>(cell);
  if (!tile) qFatal("Progress: the award grid's \"Cell\" cell is not an AwardsCell");
  if (!tile->awardImage) qFatal("Progress: the award tile has no awardImage");
  return tile;
}

}  // namespace

CollectionViewCell* Progress::cellForItem(CollectionView*, int item) {
  if (!awardsCV) qFatal("Progress: the outlet \"awardsCV\" is missing");
  AwardsCell* cell = awardsCell(awardsCV->dequeueReusableCell(kCellIdentifier, item));
  AppHandler& app = AppHandler::shared();
  const int award = item + 1;

  cell->setImageName(item >= 0 && item < awardItems.size() ? awardItems.at(item) : QString());
  cell->setShadowRadius(4.0);
  // Above 1, so as strong as a shadow gets.
  cell->setShadowOpacity(10.0f);
  cell->setShadowOffset(QPointF(0, 2));
  cell->setMasksToBounds(false);

  if (award < 1 || award > kAwardCount) {
    Console::print(QStringLiteral("Nothing"));
    return cell;
  }
  const bool earned = app.award(award) == 1;
  applyTileLook(cell, earned);

  if (award == kThirdWeighingAward) {
    grantThirdWeighing(cell);
  } else if (earned && app.stopAnimationAward(award) != kAnimationStop) {
    // Marked and saved before the pop runs, so it plays once, ever.
    QPointer<CollectionViewCell> tile(cell);
    Clock::instance().async(this, [this, tile] {
      if (tile) animateAwardIcon(tile);
    });
    app.stopAnimationAward(award) = kAnimationStop;
    app.saveStopAnimationAward(award);
  }
  // A screen reader hears the award and whether it is earned; the look
  // above may have changed with the grant.
  const bool shownEarned = app.award(award) == 1;
  const QStringList& texts =
      AppHandler::shared().Measure == QStringLiteral("kg") ? completedAwardDescriptionKg : completedAwardDescriptionLb;
  cell->setAccessibleName(texts.at(item));
  cell->setAccessibleDescription(
      Bundle::localized(shownEarned ? QStringLiteral("AwardEarned") : QStringLiteral("AwardNotEarned")));
  cell->setAccessibilityChecked(shownEarned);
  return cell;
}

void Progress::applyTileLook(AwardsCell* cell, bool earned) {
  if (earned) {
    cell->awardImage->setAlpha(1.0);
    cell->setShadowColor(Bundle::requiredColor(QStringLiteral("Shadow")));
  } else {
    cell->awardImage->setAlpha(0.4);
    cell->setShadowColor(Qt::transparent);
  }
}

void Progress::grantThirdWeighing(AwardsCell* cell) {
  AppHandler& app = AppHandler::shared();
  if (app.CountWeighting != kWeighingsForAward || app.award(kThirdWeighingAward) == 1) return;
  applyTileLook(cell, true);
  if (app.stopAnimationAward(kThirdWeighingAward) == kAnimationStop) return;
  QPointer<CollectionViewCell> tile(cell);
  Clock::instance().async(this, [this, tile] {
    Clock::instance().after(kThirdWeighingBannerMs, this, [this] { thirdWeightingAward(); });
    if (tile) animateAwardIcon(tile);
  });
  app.award(kThirdWeighingAward) = 1;
  app.saveAward1();
  app.stopAnimationAward(kThirdWeighingAward) = kAnimationStop;
  app.saveStopAnimationAward1();
}

void Progress::thirdWeightingAward() {
  showAwardBanner(this, this, QStringLiteral("01-weighing"), bannerTitle, bannerThirdWeighting,
                  AwardTapAction::Dismiss);
}

void Progress::animateAwardIcon(CollectionViewCell* view) {
  if (!view) return;
  // Three animations from the same moment; each delay counts from now. The
  // second and third each set a rotation and then a scale in one block, so
  // the scale is what they animate to.
  animateAlpha(view, 300, easeIn(), 0.0);
  animateTransform(view, 300, easeIn(), QTransform::fromScale(0, 0));
  QPointer<CollectionViewCell> target(view);
  Clock::instance().after(300, view, [target] {
    // The first animation's completion: back to full alpha.
    if (target) animateAlpha(target, 300, easeInOut(), 1.0);
  });
  Clock::instance().after(300, view, [target] {
    if (target) animateTransform(target, 500, easeOut(), QTransform::fromScale(0.1, 0.1));
  });
  Clock::instance().after(400, view, [target] {
    if (target) animateTransform(target, 500, easeOut(), QTransform());
  });
}

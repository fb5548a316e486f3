// The progress tab: the start weight, the current weight and their
// difference, the grid of the 23 awards with a card for the one picked, and
// the ways to record a weight and to start a new plan, each presented over
// this screen. It grants the third-weighing award and the weight-loss
// awards, and hands the unit and the difference to the home-screen widget.
//
// Its members are spread over several files: Progress.cpp (creation, load,
// layout, the award card and the shadows), ProgressAwards.cpp (the grid's
// tiles, their looks, the pop animation and award 1) and ProgressFunc.cpp
// (the weights, the widget values and the weight-loss awards).
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "AwardBannerDelegate.h"
#include "AwardGridHost.h"
#include "Collection/CollectionViewDataSource.h"
#include "Collection/CollectionViewDelegate.h"
#include "Screens/Screen.h"

class AwardsCell;
class ClockTimer;
class QAbstractAnimation;
class CollectionView;
class CollectionViewCell;
class QAbstractButton;
class QLabel;
class SettingsStore;

namespace Ui {
class Progress;
}

class Progress : public Screen,
                 public CollectionViewDataSource,
                 public CollectionViewDelegate,
                 public AwardBannerDelegate,
                 public AwardGridHost {
  Q_OBJECT
 public:
  static constexpr int kAwardCount = 23;
  // The award card's fades and the wait before it is hidden.
  static constexpr int kCardFadeMs = 600;
  // From the third-weighing grant to its banner.
  static constexpr int kThirdWeighingBannerMs = 600;

  explicit Progress(QWidget* parent = nullptr);
  ~Progress() override;

  // The grid's data source and delegate.
  int numberOfItems(CollectionView* collectionView) override;
  CollectionViewCell* cellForItem(CollectionView* collectionView, int item) override;
  void didSelectItem(CollectionView* collectionView, int item) override;
  QSizeF sizeForItem(CollectionView* collectionView, CollectionViewFlowLayout* layout, int item) override;

  // AwardGridHost: the screens presented over this one reload the grid.
  void reloadAwardGrid() override;

  // The award card.
  void closeAwardDescription();
  void delayHidden();
  void setAwardDetailEarned();
  void setAwardDetailNotEarned();

  // Restyles the button and card shadows from the colour asset "ShadowButton".
  void updateShadow();
  // Start weight, current weight, difference, the weight-loss awards and
  // the widget's difference.
  void updateDataProgress();
  void updateAwards();
  void checkWeightLossAwards();
  // The award-1 banner.
  void thirdWeightingAward();
  // The pop an award's tile plays once, the first time it shows earned.
  void animateAwardIcon(CollectionViewCell* view);

  // The two ways on from here, each presented over this screen.
  void recordWeightButton();
  void newPlanButton();
  // The share button: the progress summary in the share sheet (ProgressShare.cpp).
  void shareProgress();

  // The shortest decimal text that reads back as value, always with a point
  // ("80.0", "77.55").
  static QString shortestDecimalText(double value);
  // The pictures of the award grid's tiles, in item order.
  static QStringList awardPictureNames();

  std::optional<double> originalWeight;
  std::optional<double> currentWeight;
  double differenceWeight = 0;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  QPointer<QWidget> awardDescriptionView;
  QPointer<QWidget> backgroundView;
  QPointer<QAbstractButton> closeAwardOutlet;
  QPointer<QWidget> blueView;
  QPointer<QWidget> buttonShadowView;
  QPointer<QAbstractButton> shareButtonOutlet;
  QPointer<QLabel> weightKgLb;
  QPointer<QLabel> originalWeightLabel;
  QPointer<QLabel> currentWeightLabel;
  QPointer<QLabel> differenceLabel;
  QPointer<CollectionView> awardsCV;
  QPointer<QLabel> awardImageDetail;
  QPointer<QLabel> awardDescriptionLabel;
  QPointer<QWidget> awardShadowView;
  QPointer<QAbstractButton> recordWeightOutlet;
  QPointer<QAbstractButton> newPlanOutlet;

 private:
  // Writes value under key in suite (when there is one), synchronizes it and
  // asks the widgets to reload; from system version 14 on only.
  void writeWidgetValue(SettingsStore* suite, const QString& key, const std::optional<QString>& value);
  void showWeights();
  // A tile's earned (full, with a shadow) or faded look.
  void applyTileLook(AwardsCell* cell, bool earned);
  void grantThirdWeighing(AwardsCell* cell);
  void setCardShadowColor(const QColor& color);

  SettingsStore* const userDefaults;
  SettingsStore* const defaultsUnit;
  const QString weightInProgressKg;
  const QString weightInProgressLb;
  const QString measureKg;
  const QString measureLb;
  const QStringList awardItems;
  const QStringList awardBigItems;
  const QStringList completedAwardDescriptionKg;
  const QStringList completedAwardDescriptionLb;
  const QString bannerTitle;
  const QString bannerThirdWeighting;
  const QString banner0x5kg, banner1kg, banner1x5kg, banner2kg, banner2x5kg, banner3kg, banner3x5kg, banner4kg,
      banner4x5kg, banner5kg;
  const QString banner1x1lb, banner2x2lb, banner3x3lb, banner4x4lb, banner5x5lb, banner6x6lb, banner7x7lb, banner8x8lb,
      banner9x9lb, banner11lb;

  // The card's running fade and the hide a close scheduled: opening the card
  // again takes over from both, so the card stays.
  QPointer<QAbstractAnimation> cardFade_;
  QPointer<ClockTimer> cardHideTimer_;

  std::unique_ptr<Ui::Progress> ui;
};

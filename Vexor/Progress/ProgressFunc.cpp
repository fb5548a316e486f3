// The progress screen's figures: the start and current weight with their
// difference, the values the home-screen widget reads, and the weight-loss
// awards the difference earns.
#include <QLabel>
#include <array>
#include <charconv>
#include <cmath>

#include "AppHandler.h"
#include "AwardBanner.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "Desktop/WidgetTimelines.h"
#include "Progress.h"

namespace {

const QString kDifferenceKey = QStringLiteral("DifferenceWeightProgress");
// Shown where there is no weight to show.
const QString kNoValue = QStringLiteral("–");

// A weight the screen can compute with. None stored, a text that was no
// number, and 0.0 (nothing recorded, or no start weight) are not weights.
bool isWeight(const std::optional<double>& value) { return value && std::isfinite(*value) && *value > 0; }

// printf's "%3.1f" behind a sign, as the C locale writes it whatever the
// desktop's locale: the exact value rounded to one digit, a tie to even.
QString signedTenths(char sign, double magnitude) {
  std::array<char, 64> buffer{};
  buffer[0] = sign;
  const auto [end, error] =
      std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 1);
  if (error != std::errc()) return QString();
  return QString::fromLatin1(buffer.data(), int(end - buffer.data()));
}

}  // namespace

QString Progress::shortestDecimalText(double value) {
  std::array<char, 64> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (error != std::errc()) return QString::number(value);
  QString text = QString::fromLatin1(buffer.data(), int(end - buffer.data()));
  if (std::isfinite(value) && !text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
  return text;
}

void Progress::writeWidgetValue(SettingsStore* suite, const QString& key, const std::optional<QString>& value) {
  if (!Device::systemVersionAtLeast(14)) return;
  if (suite) {
    // The same value again (each show writes it) would only rewrite the
    // file; the synchronize still picks up what the widget side changed.
    if (suite->string(key) != value) suite->setString(key, value);
    suite->synchronize();
  }
  WidgetTimelines::reloadAllTimelines();
}

void Progress::showWeights() {
  if (!originalWeightLabel || !currentWeightLabel)
    qFatal("Progress: the outlet \"originalWeightLabel\" or \"currentWeightLabel\" is missing");
  originalWeightLabel->setText(isWeight(originalWeight) ? shortestDecimalText(*originalWeight) : kNoValue);
  currentWeightLabel->setText(isWeight(currentWeight) ? shortestDecimalText(*currentWeight) : kNoValue);
}

void Progress::updateDataProgress() {
  if (!differenceLabel) qFatal("Progress: the outlet \"differenceLabel\" is missing");
  AppHandler& app = AppHandler::shared();
  if (app.CurrentWeight && *app.CurrentWeight == 0.0) {
    // Nothing recorded since the plan began: the start weight stands for now.
    app.CurrentWeight = app.Weight;
    app.saveCurrentWeight();
  }
  currentWeight = app.CurrentWeight;
  originalWeight = app.Weight;

  if (!isWeight(originalWeight) || !isWeight(currentWeight)) {
    // Without both weights there is no difference to show, to reward or to
    // hand on: the widget's old one is taken away rather than left standing.
    differenceWeight = 0;
    showWeights();
    differenceLabel->setText(kNoValue);
    writeWidgetValue(userDefaults, kDifferenceKey, std::nullopt);
    return;
  }

  QString text;
  if (*currentWeight < *originalWeight) {
    differenceWeight = *originalWeight - *currentWeight;
    text = signedTenths('-', differenceWeight);
    differenceLabel->setText(text);
    showWeights();
    checkWeightLossAwards();
    Console::print(shortestDecimalText(differenceWeight));
  } else if (*originalWeight < *currentWeight) {
    differenceWeight = *currentWeight - *originalWeight;
    text = signedTenths('+', differenceWeight);
    differenceLabel->setText(text);
    showWeights();
    Console::print(shortestDecimalText(differenceWeight));
  } else {
    differenceWeight = 0;
    text = QStringLiteral("0.0");
    differenceLabel->setText(text);
    showWeights();
    Console::print(text);
  }
  writeWidgetValue(userDefaults, kDifferenceKey, text);
}

void Progress::checkWeightLossAwards() {
  struct LossAward {
    int award;
    double kilograms;
    double pounds;
    const char* image;
    const QString Progress::*subtitleKg;
    const QString Progress::*subtitleLb;
  };
  // Each pound threshold is its own decimal constant, not a multiple of 1.1.
  static const std::array<LossAward, 10> kAwards{{
      {12, 0.5, 1.1, "12-weight-loss", &Progress::banner0x5kg, &Progress::banner1x1lb},
      {13, 1.0, 2.2, "13-weight-loss", &Progress::banner1kg, &Progress::banner2x2lb},
      {14, 1.5, 3.3, "14-weight-loss", &Progress::banner1x5kg, &Progress::banner3x3lb},
      {15, 2.0, 4.4, "15-weight-loss", &Progress::banner2kg, &Progress::banner4x4lb},
      {16, 2.5, 5.5, "16-weight-loss", &Progress::banner2x5kg, &Progress::banner5x5lb},
      {17, 3.0, 6.6, "17-weight-loss", &Progress::banner3kg, &Progress::banner6x6lb},
      {18, 3.5, 7.7, "18-weight-loss", &Progress::banner3x5kg, &Progress::banner7x7lb},
      {19, 4.0, 8.8, "19-weight-loss", &Progress::banner4kg, &Progress::banner8x8lb},
      {20, 4.5, 9.9, "20-weight-loss", &Progress::banner4x5kg, &Progress::banner9x9lb},
      {21, 5.0, 11.0, "21-weight-loss", &Progress::banner5kg, &Progress::banner11lb},
  }};

  AppHandler& app = AppHandler::shared();
  const bool kilograms = app.Measure && *app.Measure == QLatin1String("kg");
  for (const LossAward& entry : kAwards) {
    const double threshold = kilograms ? entry.kilograms : entry.pounds;
    if (differenceWeight < threshold || app.award(entry.award) == 1) continue;
    showAwardBanner(this, this, QString::fromLatin1(entry.image), bannerTitle,
                    this->*(kilograms ? entry.subtitleKg : entry.subtitleLb), AwardTapAction::Dismiss);
    app.award(entry.award) = 1;
    app.saveAward(entry.award);
  }
}

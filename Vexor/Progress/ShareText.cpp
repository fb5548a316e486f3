#include "ShareText.h"

#include <array>
#include <charconv>
#include <cmath>

#include "Core/Bundle.h"

namespace {

QString localized(const char* key) { return Bundle::localized(QString::fromLatin1(key)); }

}  // namespace

QString ShareText::tenths(double magnitude) {
  // to_chars rounds the exact binary value as printf does, whatever the
  // desktop's locale says a decimal point is.
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(magnitude), std::chars_format::fixed, 1);
  if (error != std::errc()) return QString::number(std::fabs(magnitude), 'f', 1);
  return QString::fromLatin1(buffer.data(), int(end - buffer.data()));
}

ShareText::Result ShareText::compose(const Input& input) {
  Result result;
  const bool kilograms = input.measure && *input.measure == QLatin1String("kg");
  const QString& unit = kilograms ? input.measureKg : input.measureLb;

  // No weight at all is read as nothing recorded: there is nothing to report.
  if (!input.recordedWeight || *input.recordedWeight == 0.0) {
    result.kind = Kind::NothingRecorded;
    result.text = localized("ShareNothingInProgress");
    return result;
  }

  const double current = *input.recordedWeight;
  result.currentWeight = current;
  const std::optional<double> original = input.originalWeight;
  const QLatin1Char blank(' ');

  if (original && current < *original) {
    result.kind = Kind::Loss;
    result.differenceWeight = *original - current;
    result.text = localized("ShareProgress1") + blank + tenths(*result.differenceWeight) + blank + unit + blank +
                  localized("ShareProgress2");
  } else if (original && *original < current) {
    result.kind = Kind::Gain;
    result.differenceWeight = current - *original;
    // A pound gain puts its unit word right after the number.
    const QString amount =
        kilograms ? tenths(*result.differenceWeight) + blank + unit : tenths(*result.differenceWeight) + unit;
    result.text = localized("ShareBadProgress1") + blank + amount + blank + localized("ShareBadProgress2");
  } else {
    // Equal weights, or no start weight to compare with.
    result.kind = Kind::NoChange;
    result.text = localized("ShareNothingInProgress");
  }
  result.anchorsAtTopMiddle = !(kilograms && (result.kind == Kind::Loss || result.kind == Kind::Gain));
  return result;
}

#include "WeightText.h"

#include <QWidget>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"

void setWeightButtonEnabled(QWidget* button, bool enabled) {
  button->setEnabled(enabled);
  ViewLayer::of(button)->setOpacity(enabled ? 1.0 : 0.5);
}

bool filterWeightText(TextField* field, QWidget* button, int start, int length, const QString& replacement,
                      const QString& allowedChars) {
  const QString proposed = QString(field->text()).replace(start, length, replacement);
  setWeightButtonEnabled(button, !proposed.isEmpty());

  for (const QChar c : replacement) {
    if (!allowedChars.contains(c)) {
      // Inside the filter this replaces the proposed text as well.
      field->setText(QString());
      setWeightButtonEnabled(button, false);
      return false;
    }
  }
  return proposed.size() <= WeightText::kMaxLength;
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when text is exactly [+-]? (d+ (. d*)? | . d+) ([eE] [+-]? d+)?,
// the decimal form strtod reads in the C locale.
bool isDecimalNumber(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  while (i < n && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == n;
}
}  // namespace

std::optional<double> parseWeight(const QString& text) {
  QString normalised = text;
  normalised.replace(QLatin1Char(','), QLatin1Char('.'));
  for (const QChar c : normalised)
    if (c.unicode() > 0x7F) return std::nullopt;
  const std::string ascii = normalised.toStdString();
  // The form is checked by hand: strtod follows the process locale (on a
  // German desktop it stops at the point) and also takes hexadecimal, "inf"
  // and "nan", which are no weights; from_chars reads the C form but takes
  // no leading "+".
  if (!isDecimalNumber(ascii)) return std::nullopt;
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

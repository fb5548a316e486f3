// The weight field's rules, shared by plan creation and weight recording:
// the filter that judges every proposed change of the field's text and
// keeps the screen's button in step with it, and the parser that reads the
// text as a number.
#pragma once

#include <QString>
#include <optional>

class QWidget;
class TextField;

namespace WeightText {
// Digits, the point and the comma; the pounds form takes no comma.
inline const QString kDigitsPointComma = QStringLiteral("0123456789.,");
inline const QString kDigitsPoint = QStringLiteral("0123456789.");
// The field holds at most this many UTF-16 units.
inline constexpr int kMaxLength = 5;
}  // namespace WeightText

// Enables button and draws it opaque, or disables it and draws it at half
// alpha.
void setWeightButtonEnabled(QWidget* button, bool enabled);

// Judges the change of field's text that replaces length units at start by
// replacement. The button follows the proposed text first (enabled when it
// is non-empty), whatever is decided next. A replacement of characters from
// allowedChars is accepted when the result has at most five units; any
// other character empties the whole field, disables the button and is
// refused.
bool filterWeightText(TextField* field, QWidget* button, int start, int length, const QString& replacement,
                      const QString& allowedChars);

// The number a weight text holds, with "," read as ".": the whole text must
// be one decimal number as the C locale writes it, whatever the desktop's
// locale. Empty, leading white space, anything after the number, or a
// value out of range gives no number.
std::optional<double> parseWeight(const QString& text);

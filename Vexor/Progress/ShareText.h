// The one-sentence summary the progress screen shares: a loss, a gain, or
// nothing to report (also before any weight was recorded), put together from
// the string table's pieces, the difference in tenths and the unit word.
// Pure: it reads only what it is given and the string table, and saves nothing.
#pragma once

#include <QString>
#include <optional>

class ShareText {
 public:
  enum class Kind { Loss, Gain, NoChange, NothingRecorded };

  struct Input {
    // The shared state's current weight; 0.0 means nothing recorded since
    // the plan began.
    std::optional<double> recordedWeight;
    // The start weight as the progress screen last read it.
    std::optional<double> originalWeight;
    // "kg" means kilograms; any other value, none included, pounds.
    std::optional<QString> measure;
    QString measureKg;
    QString measureLb;
  };

  struct Result {
    Kind kind = Kind::NothingRecorded;
    QString text;
    // The screen's fields as the share leaves them; empty where it leaves
    // the field alone.
    std::optional<double> currentWeight;
    std::optional<double> differenceWeight;
    // On the tablet, whether the sheet points at the top middle of the
    // screen (every sentence but the two kilogram ones) rather than at the
    // screen as a whole.
    bool anchorsAtTopMiddle = true;
  };

  static Result compose(const Input& input);

  // A magnitude as printf's "%3.1f" writes it in the C locale: rounded to
  // one digit after the point, never padded ("2.5", "0.0", "12.3").
  static QString tenths(double magnitude);
};

/*
 * Routes proposed edits through the owner's filter by way of a validator, which QLineEdit consults
 * after changing its text but before announcing it. committed_ follows textChanged, so at that
 * moment it still holds the old text to compare with.
 */
#include "Controls/TextField.h"

#include <QValidator>

#include "Controls/TextFieldAccessible.h"

class TextFieldValidator : public QValidator {
 public:
  explicit TextFieldValidator(TextField* field) : QValidator(field), field_(field) {}

  State validate(QString& input, int& pos) const override {
    const QString current = field_->committed_;  // QLineEdit already holds the proposed text
    if (field_->programmatic_ || !field_->filter_ || input == current || field_->filtering_) return Acceptable;
    // The proposed text is the current one with one range replaced: find it
    // from the common prefix and suffix.
    int prefix = 0;
    const int maxPrefix = int(std::min(current.size(), input.size()));
    while (prefix < maxPrefix && current[prefix] == input[prefix]) ++prefix;
    int suffix = 0;
    // The bounds keep the suffix from overlapping the prefix: aa to aaa has prefix 2 and suffix 0,
    // so an a is inserted at 2. Unbounded, the length would be -2.
    while (suffix < current.size() - prefix && suffix < input.size() - prefix &&
           current[current.size() - 1 - suffix] == input[input.size() - 1 - suffix])
      ++suffix;
    const int length = int(current.size()) - prefix - suffix;
    const QString replacement = input.mid(prefix, input.size() - prefix - suffix);

    field_->filtering_ = true;
    field_->replacedInFilter_.reset();
    const bool accepted = field_->filter_(field_, prefix, length, replacement);
    field_->filtering_ = false;
    // A text set by the filter wins over its return value.
    if (field_->replacedInFilter_) {
      input = *field_->replacedInFilter_;
      pos = int(input.size());
      // QLineEdit validates the substituted text once more; it is no new change.
      field_->committed_ = input;
      field_->replacedInFilter_.reset();
      return Acceptable;
    }
    return accepted ? Acceptable : Invalid;
  }

 private:
  TextField* field_;
};

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
  TextFieldAccessible::installFactory();
  setValidator(new TextFieldValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { committed_ = text; });
}

void TextField::setText(const QString& text) {
  if (filtering_) {
    replacedInFilter_ = text;
    return;
  }
  // QLineEdit's setText() is not virtual: a call through a QLineEdit pointer skips this flag, so
  // the filter runs.
  programmatic_ = true;
  QLineEdit::setText(text);
  programmatic_ = false;
}

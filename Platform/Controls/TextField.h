// A one-line text field whose owner can judge every proposed change, however
// it comes (typing, pasting, dropping, an input method, a screen reader):
// the filter gets the replaced range of the current text (UTF-16 units)
// and the replacement, and may refuse the change or set a different text.
#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

class TextField : public QLineEdit {
  Q_OBJECT
 public:
  using ChangeFilter = std::function<bool(TextField* field, int start, int length, const QString& replacement)>;

  explicit TextField(QWidget* parent = nullptr);

  void setShouldChangeCharacters(ChangeFilter filter) { filter_ = std::move(filter); }

  // A program's change: no filter runs. Called from inside the filter, the
  // text replaces whatever the user proposed.
  void setText(const QString& text);
  // While the filter runs, the text before the change being judged.
  QString text() const { return filtering_ ? committed_ : QLineEdit::text(); }

 private:
  friend class TextFieldValidator;
  ChangeFilter filter_;
  bool programmatic_ = false;
  bool filtering_ = false;
  std::optional<QString> replacedInFilter_;
  // The text as it stood before the change being judged: by the time the
  // validator runs, QLineEdit already holds the proposed text.
  QString committed_;
};

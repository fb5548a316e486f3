/*
 * Lets assistive tools read and edit a text field through Qt's accessibility interfaces, which the
 * installed factory creates on request. Reading the content goes through shownText(), which masks
 * it according to the echo mode. Setting the value, inserting and deleting all end in
 * replaceText(), which types over a selection so that the field's filter judges the change.
 * Offsets count UTF-16 units, and a range's end is exclusive.
 */
#include "Controls/TextFieldAccessible.h"

#include <QFontMetrics>

#include "Controls/TextField.h"

namespace {
// Qt asks with each class name up the object's hierarchy, so subclasses of TextField get this
// interface too; null leaves the object to other factories.
QAccessibleInterface* textFieldFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TextField")) {
    if (auto* field = qobject_cast<TextField*>(object)) return new TextFieldAccessible(field);
  }
  return nullptr;
}
}  // namespace

TextFieldAccessible::TextFieldAccessible(TextField* field) : QAccessibleWidget(field, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(QString)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

void TextFieldAccessible::installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(textFieldFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TextField* TextFieldAccessible::field() const { return static_cast<TextField*>(widget()); }

QString TextFieldAccessible::shownText() const {
  switch (field()->echoMode()) {
    case QLineEdit::Normal:
      return field()->text();
    case QLineEdit::NoEcho:
      return QString();
    default:
      // One asterisk per UTF-16 unit, so offsets into the masked text match the field's: abc reads
      // as ***.
      return QString(field()->text().size(), QLatin1Char('*'));
  }
}

void* TextFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
  // Cast to the base before the pointer becomes void*, since each base may lie at a different
  // address within the object.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QString TextFieldAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return shownText();
  return QAccessibleWidget::text(t);
}

void TextFieldAccessible::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  replaceText(0, int(field()->text().size()), text);
}

QAccessible::State TextFieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (field()->isReadOnly())
    state.readOnly = true;
  else
    state.editable = true;
  if (field()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
  state.selectableText = true;
  return state;
}

void TextFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !field()->hasSelectedText()) return;
  *startOffset = field()->selectionStart();
  *endOffset = field()->selectionEnd();
}

int TextFieldAccessible::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

void TextFieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextFieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) field()->deselect();
}

void TextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  // The line edit wants a length: offsets 2 to 5 become start 2, length 3.
  if (selectionIndex == 0) field()->setSelection(startOffset, endOffset - startOffset);
}

int TextFieldAccessible::cursorPosition() const { return field()->cursorPosition(); }

void TextFieldAccessible::setCursorPosition(int position) { field()->setCursorPosition(position); }

QString TextFieldAccessible::text(int startOffset, int endOffset) const {
  // A negative length would make mid() return everything up to the end.
  if (startOffset > endOffset) return QString();
  return shownText().mid(startOffset, endOffset - startOffset);
}

int TextFieldAccessible::characterCount() const { return int(field()->text().size()); }

QRect TextFieldAccessible::characterRect(int offset) const {
  const QString shown = shownText();
  if (offset < 0 || offset >= shown.size()) return QRect();
  // Measured from the cursor, whose place Qt knows after any scrolling.
  const QFontMetrics metrics(field()->font());
  const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // With the cursor at x 50, 30 pixels of text before it and 12 before offset, the character
  // starts at 50 + 12 - 30 = 32.
  const int x = cursor.x() + metrics.horizontalAdvance(shown.left(offset)) -
                metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
  QRect rect(x, cursor.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
  rect.moveTopLeft(field()->mapToGlobal(rect.topLeft()));
  return rect;
}

int TextFieldAccessible::offsetAtPoint(const QPoint& point) const {
  return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void TextFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // The end is brought into view first, then the start, which wins when both do not fit; the
  // cursor stays at the start.
  field()->setCursorPosition(endIndex);
  field()->setCursorPosition(startIndex);
}

QString TextFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // A line edit has no text attributes.
  *startOffset = *endOffset = offset;
  return QString();
}

void TextFieldAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TextFieldAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TextFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  TextField* f = field();
  if (f->isReadOnly()) return;
  const int size = int(f->text().size());
  // Offsets are clamped, not refused: with 5 characters, -2 to 9 becomes 0 to 5, and a reversed 4
  // to 2 becomes an insertion at 4.
  const int start = qBound(0, startOffset, size);
  const int end = qBound(start, endOffset, size);
  if (start == end && text.isEmpty()) return;
  // Qt's own interface sets the whole new text, and a line edit keeps a
  // set text even where its validator refuses it. Typing over a selection
  // instead passes the filter, which may refuse the change or set a text
  // of its own, just as for a key.
  f->setSelection(start, end - start);
  // Removes the selection and inserts in one step, so the filter judges a single change. For an
  // empty range, setSelection() has just moved the cursor to start.
  f->insert(text);
}

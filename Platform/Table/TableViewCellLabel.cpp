/*
 * Measures and paints a cell's text through one routine, layoutText, so the height given to the
 * parent layout and the lines drawn come from the same line breaking. The setters store a value
 * and ask for a repaint; a new text or font also asks the layout to measure again, since either
 * can change the height.
 */
#include "Table/TableViewCellLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

TableViewCellLabel::TableViewCellLabel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("textLabel"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TableViewCellLabel::setText(const QString& text) { setAttributedText(text, Attributes{}); }

void TableViewCellLabel::setAttributedText(const QString& text, const Attributes& attributes) {
  // Compared before text_ is overwritten, so that new attributes on the same text repaint the
  // label without a new measurement or a textChanged signal.
  const bool textDiffers = text != text_;
  if (!textDiffers && attributes == attributes_) return;
  text_ = text;
  attributes_ = attributes;
  changed(textDiffers);
}

void TableViewCellLabel::setTextColor(const QColor& color) {
  if (color == textColor_) return;
  textColor_ = color;
  update();
}

void TableViewCellLabel::setTextAlignment(Qt::Alignment alignment) {
  // Vertical flags are dropped because layoutText adds AlignTop itself: AlignRight with
  // AlignVCenter is stored as AlignRight.
  alignment &= Qt::AlignHorizontal_Mask;
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

QColor TableViewCellLabel::effectiveTextColor() const {
  return textColor_.isValid() ? textColor_ : palette().color(QPalette::Text);
}

QColor TableViewCellLabel::effectiveStrikethroughColor() const {
  return attributes_.strikethroughColor.isValid() ? attributes_.strikethroughColor : effectiveTextColor();
}

void TableViewCellLabel::changed(bool textDiffers) {
  if (textDiffers) {
    setAccessibleName(text_);
    updateGeometry();
  }
  update();
  // Emitted last, so a listener finds the text, the attributes and the accessible name already
  // updated.
  if (textDiffers) emit textChanged(text_);
}

void TableViewCellLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) updateGeometry();
}

int TableViewCellLabel::heightForWidth(int width) const {
  // Rounded up so the last line is not cut off: a layout 33.2 high asks for 34. A width of zero or
  // less is measured as 1.
  return int(std::ceil(layoutText(std::max(1, width), nullptr)));
}

QSize TableViewCellLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  const int width = metrics.horizontalAdvance(text_);
  return {width, heightForWidth(std::max(width, 1))};
}

// A zero minimum width lets a layout squeeze the label, which then wraps.
QSize TableViewCellLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void TableViewCellLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  layoutText(width(), &painter);
}

qreal TableViewCellLabel::layoutText(qreal width, QPainter* painter) const {
  const QFontMetricsF metrics(font());
  // An empty text still takes one line's height, so a row does not collapse.
  if (text_.isEmpty()) return metrics.height();

  QString shown = text_;
  // QTextLayout breaks a line at the Unicode separator, not at a newline character.
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(shown, font());
  QTextOption option(alignment_ | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  if (!painter) return y;

  painter->setPen(effectiveTextColor());
  layout.draw(painter, QPointF(0, 0));

  const StrikethroughStyle style = attributes_.strikethroughStyle;
  const QColor strike = effectiveStrikethroughColor();
  if (style == StrikethroughStyle::None || strike.alpha() == 0) return y;
  // At least one pixel: a font line width of 0.6 gives 1, or 2 when thick.
  const qreal thickness = std::max<qreal>(1.0, metrics.lineWidth()) * (style == StrikethroughStyle::Thick ? 2 : 1);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const QRectF span = line.naturalTextRect();
    if (span.width() <= 0) continue;
    // The baseline less the font's strike-out height: y 20, ascent 12 and height 4 give 28.
    const qreal middle = line.y() + line.ascent() - metrics.strikeOutPos();
    if (style == StrikethroughStyle::Double) {
      // Two bars with a gap of one thickness: around 28 with thickness 1 they cover 26.5 to 27.5
      // and 28.5 to 29.5.
      painter->fillRect(QRectF(span.left(), middle - thickness * 1.5, span.width(), thickness), strike);
      painter->fillRect(QRectF(span.left(), middle + thickness * 0.5, span.width(), thickness), strike);
    } else {
      painter->fillRect(QRectF(span.left(), middle - thickness / 2, span.width(), thickness), strike);
    }
  }
  return y;
}

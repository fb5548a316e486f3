/*
 * Draws and sizes one table row by hand, with no layout object. A single set of margins and the
 * accessory's width feed the label's rectangle, the height the row asks for and the place where
 * the accessory is painted, so these must change together. Setters store a value and ask for a
 * repaint, and for a new geometry where the size may change; colours are looked up while painting.
 * The selection look is a strength from 0 to 1, kept apart from the selected flag so that it can
 * fade after the flag has dropped.
 */
#include "Table/TableViewCell.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Table/TableViewAccessible.h"
#include "Table/TableViewCellLabel.h"

namespace {
constexpr int kAccessorySize = 14;
constexpr int kAccessoryGap = 10;
}  // namespace

TableViewCell::TableViewCell(QWidget* parent) : QWidget(parent), textLabel_(new TableViewCellLabel(this)) {
  TableViewAccessible::installFactory();
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The row's height depends on its text, so new text must also invalidate the size the parent
  // knows.
  connect(textLabel_, &TableViewCellLabel::textChanged, this, [this](const QString& text) {
    setAccessibleName(text);
    updateGeometry();
  });
}

void TableViewCell::setAccessoryType(AccessoryType type) {
  if (type == accessory_) return;
  const bool wasChecked = accessory_ == AccessoryType::Checkmark;
  accessory_ = type;
  // The accessory changes the label's width without resizing the cell, so no resize event would
  // place the label again.
  textLabel_->setGeometry(labelRect(rect()));
  updateGeometry();
  update();
  // A screen reader reads the checkmark as the row's checked state.
  if (wasChecked != (type == AccessoryType::Checkmark) && QAccessible::isActive()) {
    // In a state change event the set bits name what changed, not the new value; it is true for
    // unchecking too.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void TableViewCell::setTintColor(const QColor& color) {
  if (color == tint_) return;
  tint_ = color;
  update();
}

QColor TableViewCell::effectiveTintColor() const {
  return tint_.isValid() ? tint_ : palette().color(QPalette::Highlight);
}

void TableViewCell::setCornerRadius(qreal radius) {
  cornerRadius_ = std::max<qreal>(0, radius);
  update();
}

void TableViewCell::setBackgroundColorAsset(const QString& name) {
  backgroundAsset_ = name;
  update();
}

QColor TableViewCell::backgroundColor() const {
  // Looked up on each call, so a name that yields no colour falls through to the palette.
  if (!backgroundAsset_.isEmpty())
    if (const auto color = Bundle::color(backgroundAsset_)) return *color;
  return palette().color(QPalette::Base);
}

void TableViewCell::setSelected(bool selected, bool animated) {
  // A fade still running would overwrite the highlight set below, so it is stopped first.
  if (fade_) {
    fade_->stop();
    fade_ = nullptr;
  }
  selected_ = selected;
  if (selected || !animated || highlight_ == 0) {
    highlight_ = selected ? 1.0 : 0.0;
    update();
    return;
  }
  // Starts from the strength now shown: deselecting again at 0.4 fades from 0.4 without jumping
  // back to 1.
  const qreal from = highlight_;
  QPointer<TableViewCell> self(this);
  fade_ = Clock::instance().animate(
      this, kDeselectMs,
      [self, from](qreal t) {
        if (!self) return;
        self->highlight_ = from * (1.0 - t);
        self->update();
      },
      [self] {
        if (self) self->fade_ = nullptr;
      });
}

void TableViewCell::setShowsFocus(bool shows) {
  if (shows == showsFocus_) return;
  showsFocus_ = shows;
  update();
}

void TableViewCell::prepareForReuse() {
  // Without animation this also ends a fade left from the old row. Text, accessory and tint stay
  // as they were, so whoever fills the cell must set them.
  setSelected(false);
  setShowsFocus(false);
}

int TableViewCell::accessoryWidth() const {
  return accessory_ == AccessoryType::None ? 0 : kAccessorySize + kAccessoryGap;
}

QRect TableViewCell::labelRect(const QRect& bounds) const {
  return bounds.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin - accessoryWidth(), -kVerticalMargin);
}

int TableViewCell::heightForWidth(int width) const {
  // Must take off the same widths as labelRect: a 320 wide cell with an accessory leaves 320 - 32
  // - 24 = 264. A label 20 high then gives 42, raised to the minimum 44; one 40 high gives 62.
  const int labelWidth = std::max(1, width - 2 * kHorizontalMargin - accessoryWidth());
  return std::max(kMinimumHeight, textLabel_->heightForWidth(labelWidth) + 2 * kVerticalMargin);
}

QSize TableViewCell::sizeHint() const {
  const int width = textLabel_->sizeHint().width() + 2 * kHorizontalMargin + accessoryWidth();
  return {width, heightForWidth(width)};
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  textLabel_->setGeometry(labelRect(rect()));
}

void TableViewCell::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) update();
}

void TableViewCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side keeps the antialiased outline inside the widget.
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
  painter.fillPath(outline, backgroundColor());
  if (highlight_ > 0) {
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlphaF(float(0.16 * highlight_));
    painter.fillPath(outline, shade);
  }
  if (accessory_ != AccessoryType::None) {
    const QRect label = labelRect(rect());
    // The box sits in the strip labelRect left free, centred vertically: in a row 44 high its top
    // is at 15.
    paintAccessory(painter, QRectF(label.right() + kAccessoryGap, (height() - kAccessorySize) / 2.0, kAccessorySize,
                                   kAccessorySize));
  }
  if (showsFocus_) {
    QPen pen(palette().color(QPalette::Highlight), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole ring visible.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius_, cornerRadius_);
  }
}

void TableViewCell::paintAccessory(QPainter& painter, const QRectF& box) const {
  QPen pen(accessory_ == AccessoryType::Checkmark ? effectiveTintColor() : palette().color(QPalette::PlaceholderText),
           2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  QPainterPath path;
  // Points are fractions of the box, so both shapes scale with it.
  if (accessory_ == AccessoryType::Checkmark) {
    path.moveTo(box.left() + box.width() * 0.1, box.top() + box.height() * 0.55);
    path.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.85);
    path.lineTo(box.right() - box.width() * 0.05, box.top() + box.height() * 0.15);
  } else {
    path.moveTo(box.left() + box.width() * 0.35, box.top() + box.height() * 0.1);
    path.lineTo(box.left() + box.width() * 0.75, box.center().y());
    path.lineTo(box.left() + box.width() * 0.35, box.bottom() - box.height() * 0.1);
  }
  painter.drawPath(path);
}

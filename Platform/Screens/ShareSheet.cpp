/*
 * Offers the joined text items to the clipboard, a mail program or a file, from a card laid over
 * the presenting screen. loadView builds the card with one button per offered activity, and
 * placeCard sets its position again whenever the layout or the content changes. A button calls
 * perform, which runs the matching activity: success ends in dismissSheet, while a failure leaves
 * the sheet open with a message. Exclusions have to be set before the view is loaded, because the
 * buttons are built from them.
 */
#include "Screens/ShareSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "Core/Bundle.h"
#include "Core/Device.h"

namespace {

constexpr int kMargin = 8;
constexpr int kPopoverWidth = 320;
// placeCard leaves this gap between the anchor point and a popover card, and paintEvent draws the
// arrow in it.
constexpr int kArrowHeight = 10;
constexpr int kArrowHalfWidth = 12;
// Used by the card's style sheet and by the arrow's limits, which keep it off the rounded corners.
constexpr int kCornerRadius = 14;

QString localized(const char* key) { return Bundle::localized(QString::fromLatin1(key)); }

QString chooseWithFileDialog(QWidget* parent, const QString& suggestedPath) {
  return QFileDialog::getSaveFileName(parent, localized("ShareSheetSaveTitle"), suggestedPath,
                                      localized("ShareSheetFileFilter"));
}

bool writeUtf8Atomically(const QString& path, const QString& text) {
  // QSaveFile writes beside the target and renames it over: an interrupted
  // save leaves the old file, never half of the new one.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    // A short write must not be committed as if it were the whole text; cancelling leaves the
    // target as it was.
    file.cancelWriting();
    return false;
  }
  // Flushing and renaming can still fail here, so only this result tells that the file was saved.
  return file.commit();
}

}  // namespace

ShareSheet::ShareSheet(const QStringList& activityItems, QWidget* parent)
    : Screen(parent),
      items_(activityItems),
      hasPopover_(Device::idiom() == Device::Idiom::Tablet),
      chooseSavePath_(chooseWithFileDialog) {
  setObjectName(QStringLiteral("shareSheet"));
  setModalPresentationStyle(PresentationStyle::OverFullScreen);
  setModalTransitionStyle(TransitionStyle::CrossDissolve);
  // The screen underneath stays in sight around the card.
  setAttribute(Qt::WA_StyledBackground, false);
  // This also makes Screen count the sheet as not covering the window, so it is not treated as
  // opaque.
  setAttribute(Qt::WA_TranslucentBackground);
}

ShareSheet::~ShareSheet() = default;

QString ShareSheet::sharedText() const { return items_.join(QLatin1Char('\n')); }

void ShareSheet::setExcludedActivityTypes(const QStringList& types) {
  // The buttons follow the list as it stood in loadView; a later change would leave them out of
  // step with perform, so it stops the process.
  if (isViewLoaded()) qFatal("ShareSheet: the excluded activity types were set after the sheet was shown");
  excluded_ = types;
}

QStringList ShareSheet::offeredActivityTypes() const {
  QStringList offered;
  for (const QString& type : {CopyToClipboard, Mail, SaveToFile})
    if (!excluded_.contains(type)) offered << type;
  return offered;
}

QAbstractButton* ShareSheet::button(const QString& activityType) const {
  for (const auto& [type, button] : buttons_)
    if (type == activityType) return button;
  // Null before loading and for an excluded type. The cancel button is not in the list either, as
  // it has no activity type.
  return nullptr;
}

void ShareSheet::loadView() {
  card_ = new QWidget(this);
  card_->setObjectName(QStringLiteral("shareSheetCard"));
  card_->setAttribute(Qt::WA_StyledBackground);
  card_->setAccessibleName(localized("ShareSheetTitle"));
  card_->setAccessibleDescription(sharedText());
  card_->setStyleSheet(
      QStringLiteral(
          "#shareSheetCard { background: palette(base); border-radius: %1px; }"
          "#shareSheetTitle { font-size: 15px; font-weight: 600; }"
          "#shareSheetProblem { color: #FF3B30; }"
          "#shareSheetCard QPushButton { min-height: 40px; font-size: 15px; border: none; border-top: 1px solid "
          "palette(mid); background: transparent; color: palette(highlight); }"
          "#shareSheetCard QPushButton:pressed { background: palette(midlight); }"
          "#shareSheetCard QPushButton:focus { font-weight: 600; }")
          .arg(kCornerRadius));

  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(0, 14, 0, 0);
  column->setSpacing(6);
  auto* title = new QLabel(localized("ShareSheetTitle"), card_);
  title->setObjectName(QStringLiteral("shareSheetTitle"));
  auto* preview = new QLabel(sharedText(), card_);
  preview->setObjectName(QStringLiteral("shareSheetText"));
  // Left to itself, QLabel would render shared text that looks like markup instead of showing it
  // literally.
  preview->setTextFormat(Qt::PlainText);
  problem_ = new QLabel(card_);
  problem_->setObjectName(QStringLiteral("shareSheetProblem"));
  for (QLabel* label : {title, preview, problem_}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(16, 0, 16, 0);
    column->addWidget(label);
  }
  // A hidden label takes no room in the layout, so the card stays compact until showProblem needs
  // the line.
  problem_->hide();
  column->addSpacing(8);

  struct Choice {
    QString type;
    const char* text;
    const char* accessibleName;
  };
  const Choice choices[] = {{CopyToClipboard, "ShareSheetCopy", "ShareSheetCopyAccessible"},
                            {Mail, "ShareSheetMail", "ShareSheetMailAccessible"},
                            {SaveToFile, "ShareSheetSave", "ShareSheetSaveAccessible"},
                            {QString(), "ShareSheetCancel", "ShareSheetCancelAccessible"}};
  const QStringList offered = offeredActivityTypes();
  for (const Choice& choice : choices) {
    // The row with an empty type is the cancel button, which is built whatever has been excluded.
    const bool cancel = choice.type.isEmpty();
    if (!cancel && !offered.contains(choice.type)) continue;
    auto* button = new QPushButton(localized(choice.text), card_);
    button->setObjectName(cancel ? QStringLiteral("shareSheetCancel") : QStringLiteral("shareSheet_") + choice.type);
    button->setAccessibleName(localized(choice.accessibleName));
    button->setAutoDefault(false);
    if (cancel) {
      connect(button, &QPushButton::clicked, this, [this] { dismissSheet(); });
    } else {
      // The handler outlives this loop and its local table, so it captures its own copy of the
      // type.
      const QString type = choice.type;
      connect(button, &QPushButton::clicked, this, [this, type] { perform(type); });
      buttons_.append({type, button});
    }
    column->addWidget(button);
  }
  placeCard();
}

void ShareSheet::viewDidAppear(bool animated) {
  Screen::viewDidAppear(animated);
  placeCard();
  // Puts the keyboard on the first offered activity. With every activity excluded, the focus stays
  // where it was.
  if (!buttons_.isEmpty()) buttons_.first().second->setFocus(Qt::OtherFocusReason);
}

void ShareSheet::viewDidLayoutSubviews() { placeCard(); }

ShareSheet::Placement ShareSheet::placement() const {
  if (!hasPopover_) return Placement::BottomSheet;
  // An arrow needs an exact place to point at, so a popover takes both a view and a rectangle.
  // With either missing, the card is centred instead.
  return popover_.sourceView() && popover_.sourceRect() ? Placement::Popover : Placement::OverSourceView;
}

QRect ShareSheet::sourceRectInSheet() const {
  QWidget* source = popover_.sourceView();
  // A source that is absent or in another top-level window has no usable place here, so the whole
  // sheet stands in for it and the card ends up in the middle.
  if (!source || source->window() != QWidget::window()) return rect();
  const QRectF local = popover_.sourceRect().value_or(QRectF(source->rect()));
  // Global coordinates link the two widgets without either having to be the other's ancestor.
  const QPoint topLeft = mapFromGlobal(source->mapToGlobal(local.topLeft().toPoint()));
  return QRect(topLeft, local.size().toSize());
}

QPoint ShareSheet::anchorPoint() const {
  // The middle of the source rectangle's bottom edge: for the empty
  // rectangle of a point, the point itself.
  const QRect source = sourceRectInSheet();
  // A source at (100, 40) of 60 by 20 gives (130, 60). QRect::bottom() would be one less, and for
  // an empty rectangle would lie above the point.
  return QPoint(source.x() + source.width() / 2, source.y() + source.height());
}

void ShareSheet::placeCard() {
  if (!card_) return;
  const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  // A popover is 320 wide unless the window is too narrow: a 300 wide window leaves 284 between
  // the margins.
  const int width = placement() == Placement::BottomSheet ? area.width() : qMin(kPopoverWidth, area.width());
  // The labels wrap, so the height can only be asked for once the width is settled.
  const int height = card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
  QRect frame(0, 0, width, height);
  switch (placement()) {
    case Placement::BottomSheet:
      frame.moveBottomLeft(area.bottomLeft());
      break;
    case Placement::Popover: {
      const QPoint tip = anchorPoint();
      frame.moveTopLeft(QPoint(tip.x() - width / 2, tip.y() + kArrowHeight));
      break;
    }
    case Placement::OverSourceView:
      frame.moveCenter(sourceRectInSheet().center());
      break;
  }
  // Kept inside the window, however close to an edge it points.
  frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
  // QRect's bottom() is inclusive, hence the + 1. In a 600 high window the area runs from 8 to
  // 591, so a card 200 high can start at 392 at most. For a card taller than the area, qMax keeps
  // the upper limit from falling below the lower one, and the card sticks to the top margin.
  frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
  card_->setGeometry(frame);
  // The arrow is painted by the sheet, not the card, so moving the card alone would not redraw it.
  update();
}

void ShareSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (placement() == Placement::BottomSheet) {
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    return;
  }
  if (placement() != Placement::Popover || !card_) return;
  // The arrow from the card up to the place it points at.
  const QPoint tip = anchorPoint();
  // The base follows the card, even when placeCard had to shift it, and reaches one pixel under
  // its edge so that no seam shows.
  const int baseY = card_->geometry().top() + 1;
  // With the card from 8 to 327 the arrow's centre stays between 34 and 301: a tip at 15 moves it
  // to 34, where its left corner meets the end of the rounding.
  const int x = qBound(card_->geometry().left() + kCornerRadius + kArrowHalfWidth, tip.x(),
                       card_->geometry().right() - kCornerRadius - kArrowHalfWidth);
  QPainterPath arrow;
  arrow.moveTo(x - kArrowHalfWidth, baseY);
  arrow.lineTo(x, baseY - kArrowHeight);
  arrow.lineTo(x + kArrowHalfWidth, baseY);
  arrow.closeSubpath();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(arrow, palette().color(QPalette::Base));
}

void ShareSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    dismissSheet();
    event->accept();
    return;
  }
  Screen::keyPressEvent(event);
}

void ShareSheet::mousePressEvent(QMouseEvent* event) {
  // Clicks on the card's text come up to here too; only those beside it close.
  if (card_ && card_->geometry().contains(event->position().toPoint())) {
    // Returning here keeps the click from reaching touchesBegan, which would close the sheet.
    event->accept();
    return;
  }
  Screen::mousePressEvent(event);
}

void ShareSheet::touchesBegan() { dismissSheet(); }

void ShareSheet::dismissSheet() {
  // Escape, a click beside the card and a button can follow each other while the sheet is still
  // fading; only the first one dismisses. perform checks the same flag, so no activity starts
  // after that.
  if (closing_) return;
  closing_ = true;
  dismiss(true);
}

void ShareSheet::perform(const QString& activityType) {
  // Checked again here, so that a type that was excluded does nothing even when asked for
  // directly.
  if (closing_ || !offeredActivityTypes().contains(activityType)) return;
  if (activityType == CopyToClipboard)
    copyToClipboard();
  else if (activityType == Mail)
    mail();
  else if (activityType == SaveToFile)
    saveToFile();
}

void ShareSheet::copyToClipboard() {
  QGuiApplication::clipboard()->setText(sharedText());
  dismissSheet();
}

void ShareSheet::mail() {
  // The body goes through QUrlQuery, which percent-encodes what would end
  // it or start another field ("&", "=", "#"); "%" and "+" are encoded
  // first, as a mail program would otherwise read them as an escape and a
  // blank.
  QString body = sharedText();
  // The order matters: "50% + 1" becomes "50%25 %2B 1". With the plus sign replaced first, its new
  // percent sign would be encoded again, giving "%252B".
  body.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('+'), QLatin1String("%2B"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("body"), body);
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setQuery(query);
  // Success means only that the link was handed over, not that a message was sent.
  if (!QDesktopServices::openUrl(url)) {
    showProblem(localized("ShareSheetMailFailed"));
    return;
  }
  dismissSheet();
}

void ShareSheet::saveToFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Some systems report no documents folder; the home folder then serves as the starting point.
  if (folder.isEmpty()) folder = QDir::homePath();
  const QString path = chooseSavePath_(this, QDir(folder).filePath(localized("ShareSheetFileName")));
  // An empty path means the dialog was cancelled: no error, and the sheet stays open for another
  // choice.
  if (path.isEmpty()) return;
  if (!writeUtf8Atomically(path, sharedText())) {
    showProblem(localized("ShareSheetSaveFailed"));
    return;
  }
  dismissSheet();
}

void ShareSheet::showProblem(const QString& text) {
  problem_->setText(text);
  problem_->show();
  // Screen readers hear the new line as the card's description.
  card_->setAccessibleDescription(text);
  // The extra line makes the card taller, so it has to be measured and placed again; a bottom
  // sheet grows upwards.
  placeCard();
}

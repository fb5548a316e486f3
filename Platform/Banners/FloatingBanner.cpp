/*
 * Takes one banner through a one-way life: Idle, Queued, Entering, Shown, Leaving, Gone. Showing
 * it only queues it; when its turn comes it picks a host and the presenter slides it in, and the
 * end of each slide calls back to move the state on. A timer, a click or an upward swipe all end
 * in the same dismissal, while a banner still waiting goes straight to Gone. Delegate calls may
 * dismiss the banner from inside, so the state is set before each call and checked again where
 * more work follows. Deletion is left to the event loop.
 */
#include "Banners/FloatingBanner.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Banners/BannerAccessibility.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/BannerShadowEffect.h"
#include "Core/Clock.h"
#include "Screens/Screen.h"
#include "Screens/Window.h"

namespace {
constexpr int kPaddingH = 14;
constexpr int kPaddingV = 12;
constexpr int kSpacing = 12;
}  // namespace

FloatingBanner::FloatingBanner(const QString& title, const QString& subtitle, QWidget* leftView, QWidget* rightView,
                               BannerStyle style, std::shared_ptr<const BannerColorProvider> colors,
                               BannerIconPosition iconPosition, const TextStyle& titleStyle,
                               const TextStyle& subtitleStyle)
    : leftView_(leftView),
      rightView_(rightView),
      style_(style),
      iconPosition_(iconPosition),
      colors_(std::move(colors)) {
  installBannerAccessibility();
  setObjectName(QStringLiteral("floatingBanner"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  hide();

  titleLabel_ = new QLabel(title, this);
  titleLabel_->setObjectName(QStringLiteral("bannerTitle"));
  applyTextStyle(titleLabel_, titleStyle, true);
  titleLabel_->setVisible(!title.isEmpty());
  subtitleLabel_ = new QLabel(subtitle, this);
  subtitleLabel_->setObjectName(QStringLiteral("bannerSubtitle"));
  applyTextStyle(subtitleLabel_, subtitleStyle, false);
  // A hidden label takes no room in the layout, so a banner without a subtitle closes up around
  // its title.
  subtitleLabel_->setVisible(!subtitle.isEmpty());
  // Named once the labels exist: an active screen reader asks for the
  // texts as soon as the name changes.
  setAccessibleName(title);
  setAccessibleDescription(subtitle);

  const bool top = iconPosition == BannerIconPosition::Top;
  const Qt::Alignment sideAlignment = top ? Qt::AlignTop : Qt::AlignVCenter;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kPaddingH, kPaddingV, kPaddingH, kPaddingV);
  row->setSpacing(kSpacing);
  if (leftView) {
    leftView->setParent(this);
    leftView->setFixedSize(kSideViewSize);
    leftView->show();
    row->addWidget(leftView, 0, sideAlignment);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // For centred side views, stretches above and below keep the texts in the middle; for Top, only
  // the lower one remains and pushes them up level with the views.
  if (!top) texts->addStretch();
  texts->addWidget(titleLabel_);
  texts->addWidget(subtitleLabel_);
  texts->addStretch();
  row->addLayout(texts, 1);
  if (rightView) {
    rightView->setParent(this);
    rightView->show();
    row->addWidget(rightView, 0, sideAlignment);
  }

  presenter_ = new BannerPresenter(this);
  if (qApp) qApp->installEventFilter(this);
  updateBackground();
}

// Covers a banner destroyed before its life ran out, for example together with its host. After a
// normal dismissal queue_ is already null, so the queue is not told twice.
FloatingBanner::~FloatingBanner() {
  if (dismissTimer_) dismissTimer_->invalidate();
  if (queue_) queue_->forget(this);
}

QString FloatingBanner::title() const { return titleLabel_ ? titleLabel_->text() : QString(); }
QString FloatingBanner::subtitle() const { return subtitleLabel_ ? subtitleLabel_->text() : QString(); }

QColor FloatingBanner::stockColor(BannerStyle style) {
  switch (style) {
    case BannerStyle::Danger:
      return QColor(0xE5, 0x48, 0x4D);
    case BannerStyle::Info:
      return QColor(0x3A, 0x86, 0xFF);
    case BannerStyle::Neutral:
      return QColor(0x4B, 0x55, 0x63);
    case BannerStyle::Success:
      return QColor(0x2F, 0xA3, 0x5A);
    case BannerStyle::Warning:
      return QColor(0xF5, 0x9E, 0x0B);
  }
  // Reached only by a value outside the enum, which gets the Neutral colour.
  return QColor(0x4B, 0x55, 0x63);
}

void FloatingBanner::updateBackground() {
  QColor color;
  if (colors_) color = colors_->colorFor(int(style_));
  // Having no provider and having one that returns an invalid colour come to the same thing: the
  // stock colour is used.
  background_ = color.isValid() ? color : stockColor(style_);
  update();
}

void FloatingBanner::applyTextStyle(QLabel* label, const TextStyle& style, bool bold) {
  QFont font = label->font();
  if (style.font) {
    font = *style.font;
  } else if (bold) {
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
  }
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, style.color.value_or(QColor(Qt::white)));
  label->setPalette(palette);
  label->setAlignment(style.alignment.value_or(Qt::AlignLeft | Qt::AlignVCenter));
  label->setWordWrap(true);
  // Titles come from data and string tables; never read them as markup.
  label->setTextFormat(Qt::PlainText);
}

// The raw pointer is handed out only while the delegate's own alive_ token exists. With no
// delegate the weak pointer is empty, which also counts as expired, so callers need just one null
// check.
BannerDelegate* FloatingBanner::delegate() const { return delegateAlive_.expired() ? nullptr : delegate_; }

void FloatingBanner::setDelegate(BannerDelegate* delegate) {
  delegate_ = delegate;
  delegateAlive_ = delegate ? std::weak_ptr<const bool>(delegate->alive_) : std::weak_ptr<const bool>();
}

bool FloatingBanner::isDisplaying() const {
  return state_ == State::Entering || state_ == State::Shown || state_ == State::Leaving;
}

// Everything the banner needs on screen is set up before it is queued, and the state is already
// Queued when add() is called, so the banner is ready even if its turn comes at once. The widget
// owns the effect set here and deletes the one it replaces.
void FloatingBanner::showBanner(const BannerShowOptions& options) {
  if (state_ != State::Idle) return;
  options_ = options;
  queue_ = options.queue ? options.queue : &BannerQueue::defaultQueue();
  cornerRadius_ = std::max(0.0, options.cornerRadius);
  presenter_->setPosition(options.bannerPosition);
  presenter_->setEdgeInsets(options.edgeInsets);
  presenter_->setOverhang(BannerShadowEffect::overhang(options));
  if (BannerShadowEffect::isVisible(options))
    setGraphicsEffect(new BannerShadowEffect(options, this));
  else
    setGraphicsEffect(nullptr);
  hostChosen_ = options.host || parentWidget();
  if (options.host && options.host != parentWidget()) setParent(options.host);
  state_ = State::Queued;
  queue_->add(this, options.queuePosition);
}

// A host chosen at showBanner() wins. Otherwise a parent given while waiting is kept only if it is
// the top screen or lies inside it; in other cases the banner goes to the top screen, or to the
// key window itself if that has none. Without a key window the current parent is used, which may
// be null.
QWidget* FloatingBanner::hostAtItsTurn() const {
  QWidget* host = parentWidget();
  if (hostChosen_ && host) return host;
  Window* key = Window::keyWindow();
  if (!key) return host;
  QWidget* top = key->topScreen() ? static_cast<QWidget*>(key->topScreen()) : key;
  // A banner may wait a long time for its turn; whatever was presented
  // meanwhile would cover the widget it was put on while it waited.
  if (host && (host == top || top->isAncestorOf(host))) return host;
  return top;
}

// False means only that no host was found. A banner dismissed by its delegate in here still
// returns true: it is on its way out and leaves the queue through didDisappear().
bool FloatingBanner::appear() {
  QWidget* host = hostAtItsTurn();
  if (!host) {
    // No window to show it in: the app has given up its interface.
    state_ = State::Gone;
    queue_ = nullptr;
    deleteLater();
    return false;
  }
  if (host != parentWidget()) setParent(host);
  // Set before the delegate is told, so a dismiss() from inside that call takes the on-screen path
  // and not the one for waiting banners.
  state_ = State::Entering;
  // A phone plays the haptic here; a desktop has nothing to play it on.
  if (BannerDelegate* d = delegate()) d->bannerWillAppear(this);
  if (state_ != State::Entering) return true;  // dismissed by its delegate
  presenter_->slideIn([this]() { didAppear(); });
  // A screen reader says it at once, as the banner comes in.
  QAccessibleEvent announcement(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&announcement);
  return true;
}

void FloatingBanner::didAppear() {
  // A slide-in that reports its end after a dismissal must not turn a Leaving banner back to
  // Shown.
  if (state_ != State::Entering) return;
  state_ = State::Shown;
  if (BannerDelegate* d = delegate()) d->bannerDidAppear(this);
  // The delegate may have dismissed the banner just now; a timer started after that would have
  // nothing left to do.
  if (state_ != State::Shown) return;
  // The time on screen counts from the moment it is fully in.
  dismissTimer_ = Clock::instance().after(kDisplayMs, this, [this]() { dismiss(); });
}

void FloatingBanner::dismiss() {
  switch (state_) {
    case State::Idle:
    case State::Leaving:
    case State::Gone:
      return;
    case State::Queued:
      // The delegate hears nothing on this path, as the banner never came in. Gone is set before
      // the queue is told, so a nested dismiss() returns at once.
      state_ = State::Gone;
      if (queue_) queue_->remove(this);
      queue_ = nullptr;
      deleteLater();
      return;
    case State::Entering:
    case State::Shown:
      break;
  }
  // Set before the delegate hears of it: a second dismiss() from there returns in the switch and
  // does not start another slide-out.
  state_ = State::Leaving;
  // A button still held down must not become a tap when it is released during the slide-out.
  pressed_ = false;
  if (dismissTimer_) dismissTimer_->invalidate();
  if (BannerDelegate* d = delegate()) d->bannerWillDisappear(this);
  presenter_->slideOut([this]() { didDisappear(); });
}

void FloatingBanner::didDisappear() {
  state_ = State::Gone;
  if (BannerDelegate* d = delegate()) d->bannerDidDisappear(this);
  // The member is cleared before the queue is told, so the queue is held in a local. The
  // destructor then finds no queue to forget the banner from.
  QPointer<BannerQueue> queue = queue_;
  queue_ = nullptr;
  deleteLater();
  // The next banner comes in only after this one's delegate heard it is gone.
  if (queue) queue->remove(this);
}

// The labels wrap, so a narrower banner needs more lines and more height; the layout works this
// out with its margins included.
int FloatingBanner::heightForWidth(int width) const {
  return layout() ? layout()->totalHeightForWidth(width) : QWidget::heightForWidth(width);
}

QSize FloatingBanner::sizeHint() const {
  const int width = 343;
  return QSize(width, heightForWidth(width));
}

// setParent() sends this event, both in showBanner() and when appear() moves the banner, so the
// presenter learns of each new host without being told separately.
bool FloatingBanner::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange && presenter_) presenter_->hostChanged();
  return QWidget::event(event);
}

void FloatingBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Light and dark colour assets: the provider is asked again.
  if (event->type() == QEvent::PaletteChange) updateBackground();
}

// The filter only listens: the base class returns false, so the application still handles the
// event itself.
bool FloatingBanner::eventFilter(QObject* watched, QEvent* event) {
  // The appearance is the application's palette, and a change of it does not
  // reach every widget below a window with a palette of its own.
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) updateBackground();
  return QWidget::eventFilter(watched, event);
}

void FloatingBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // At most half the shorter side: a card 60 high with a corner radius of 40 is drawn with 30,
  // which gives round ends.
  const qreal radius = std::min(cornerRadius_, std::min(width(), height()) / 2.0);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(card, background_);
}

void FloatingBanner::mousePressEvent(QMouseEvent* event) {
  // Clicks on the banner never reach the widgets beneath it.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  // A banner already sliding out still swallows the press but starts no tap or swipe with it.
  if (state_ != State::Entering && state_ != State::Shown) return;
  pressed_ = true;
  pressAt_ = event->globalPosition();
}

void FloatingBanner::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!pressed_) return;
  // Global positions are compared because the banner itself may be moving under the pointer. Y
  // grows downwards, so a press at 100 dragged up to 76 gives 24 and dismisses, while a downward
  // drag gives a negative number.
  if (pressAt_.y() - event->globalPosition().y() >= kSwipeDistance) {
    pressed_ = false;
    dismiss();
  }
}

void FloatingBanner::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  const QPointF moved = event->globalPosition() - pressAt_;
  // A tap must end on the banner and stay short of a drag. The distance is the sum of both axes:
  // with a drag distance of 10, moving 6 across and 5 down makes 11 and is no tap.
  if (!rect().contains(event->position().toPoint()) || moved.manhattanLength() >= QApplication::startDragDistance())
    return;
  tap();
}

void FloatingBanner::tap() {
  if (state_ != State::Entering && state_ != State::Shown) return;
  // Dismissal comes first, so the action finds the banner already Leaving and calling tap() again
  // from it does nothing.
  dismiss();
  if (onTap_) {
    const auto action = onTap_;  // the action may let go of the banner
    action();
  }
}

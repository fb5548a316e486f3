// A floating banner: a rounded card in its style's colour with a bold title,
// a subtitle and optional views on either side. Shown, it joins a banner
// queue, slides in over a widget when its turn comes, goes again 5 s after it
// is fully in (sooner when clicked or swiped up) and tells its delegate each
// step. Clock drives all of its timing, so tests advance it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Banners/BannerColorProvider.h"
#include "Banners/BannerDelegate.h"
#include "Banners/BannerQueue.h"
#include "Banners/BannerShowOptions.h"

class BannerPresenter;
class ClockTimer;
class QLabel;

// The five looks; each has a stock colour a colour provider may replace.
enum class BannerStyle : int { Danger = 0, Info = 1, Neutral = 2, Success = 3, Warning = 4 };
// Kept for the app's sake; a desktop has nothing to play it on.
enum class BannerHaptic { Light, Medium, Heavy, None };
// Where the side views sit against the text: level with its top, or centred.
enum class BannerIconPosition { Top, Center };

class FloatingBanner : public QWidget {
  Q_OBJECT
 public:
  // A text's look; whatever is left empty is the banner's own.
  struct TextStyle {
    std::optional<QFont> font;
    std::optional<QColor> color;
    std::optional<Qt::Alignment> alignment;
  };
  enum class State { Idle, Queued, Entering, Shown, Leaving, Gone };

  static constexpr int kDisplayMs = 5000;
  static constexpr QSize kSideViewSize{44, 44};
  // An upward drag this long dismisses; a shorter one that ends on the banner is a click.
  static constexpr int kSwipeDistance = 24;

  // The banner takes the side views over; the left one is kept at kSideViewSize.
  FloatingBanner(const QString& title, const QString& subtitle = {}, QWidget* leftView = nullptr,
                 QWidget* rightView = nullptr, BannerStyle style = BannerStyle::Info,
                 std::shared_ptr<const BannerColorProvider> colors = {},
                 BannerIconPosition iconPosition = BannerIconPosition::Center, const TextStyle& titleStyle = {},
                 const TextStyle& subtitleStyle = {});
  ~FloatingBanner() override;

  QString title() const;
  QString subtitle() const;
  QLabel* titleLabel() const { return titleLabel_; }
  QLabel* subtitleLabel() const { return subtitleLabel_; }
  QWidget* leftView() const { return leftView_; }
  QWidget* rightView() const { return rightView_; }
  BannerStyle style() const { return style_; }
  BannerIconPosition iconPosition() const { return iconPosition_; }
  QColor backgroundColor() const { return background_; }
  static QColor stockColor(BannerStyle style);

  // Null once the delegate no longer exists.
  BannerDelegate* delegate() const;
  void setDelegate(BannerDelegate* delegate);
  BannerHaptic haptic() const { return haptic_; }
  void setHaptic(BannerHaptic haptic) { haptic_ = haptic; }
  // Runs after a click has started the banner's dismissal.
  void setOnTap(std::function<void()> action) { onTap_ = std::move(action); }

  // Puts the banner in its queue; it comes in when its turn comes. A banner
  // is shown once: later calls do nothing.
  void showBanner(const BannerShowOptions& options = {});
  // Sends a banner on screen out (the delegate hears it) or takes a waiting
  // one out of its queue (it never appears). Either way it is deleted later.
  void dismiss();

  State state() const { return state_; }
  // Coming in, in, or going out.
  bool isDisplaying() const;
  const BannerShowOptions& showOptions() const { return options_; }
  BannerQueue* queue() const { return queue_; }
  BannerPresenter* presenter() const { return presenter_; }

  // What a click does: starts the dismissal, then runs the tap action. A
  // screen reader's press comes here too. Only while coming in or in.
  void tap();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class BannerQueue;
  // Its turn has come; false when there is nowhere to show it.
  bool appear();
  // Where it comes in: the host it was shown on, or else what the key window
  // shows on top at this moment; null when there is nothing to show it on.
  QWidget* hostAtItsTurn() const;
  void didAppear();
  void didDisappear();
  void updateBackground();
  static void applyTextStyle(QLabel* label, const TextStyle& style, bool bold);

  QLabel* titleLabel_ = nullptr;
  QLabel* subtitleLabel_ = nullptr;
  QPointer<QWidget> leftView_;
  QPointer<QWidget> rightView_;
  BannerStyle style_;
  BannerIconPosition iconPosition_;
  std::shared_ptr<const BannerColorProvider> colors_;
  QColor background_;
  qreal cornerRadius_ = 10;

  BannerDelegate* delegate_ = nullptr;
  std::weak_ptr<const bool> delegateAlive_;
  BannerHaptic haptic_ = BannerHaptic::None;
  std::function<void()> onTap_;

  BannerShowOptions options_;
  // Shown on a widget of the caller's choice (the options' host or its own
  // parent at the time); otherwise it follows the key window.
  bool hostChosen_ = false;
  QPointer<BannerQueue> queue_;
  BannerPresenter* presenter_;
  State state_ = State::Idle;
  QPointer<ClockTimer> dismissTimer_;

  bool pressed_ = false;
  QPointF pressAt_;
};

// Moves one floating banner over its host widget: in from beyond the chosen
// edge, at rest inside the edge insets, out again. It keeps the banner in
// place while the host resizes and when the banner is moved onto another
// widget, and it leaves the rest of the host alone: the banner is an
// ordinary child outside any layout, so only its own rectangle takes input.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

#include "Banners/BannerShowOptions.h"

class QAbstractAnimation;
class QWidget;

class BannerPresenter : public QObject {
  Q_OBJECT
 public:
  static constexpr int kEnterMs = 450;
  static constexpr int kLeaveMs = 350;

  // The banner is the presenter's parent; its parent widget is the host.
  explicit BannerPresenter(QWidget* banner);

  void setPosition(BannerPosition position) { position_ = position; }
  void setEdgeInsets(const QMargins& insets) { insets_ = insets; }
  // How far beyond the edge the banner starts, so its shadow is out of sight too.
  void setOverhang(const QMargins& overhang) { overhang_ = overhang; }

  // Shows the banner beyond the edge and slides it to rest; done runs once it is there.
  void slideIn(std::function<void()> done);
  // Slides it from wherever it is back beyond the edge and hides it.
  void slideOut(std::function<void()> done);

  // 0 beyond the edge, 1 at rest.
  qreal progress() const { return progress_; }
  bool isOnHost() const { return onHost_; }
  QRect restingGeometry() const;
  QRect hiddenGeometry() const;

  // The banner got a new parent widget: follow it.
  void hostChanged();
  // Puts the banner where the current progress says.
  void place();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect geometryAt(qreal progress) const;
  void run(int ms, qreal from, qreal to, bool entering, std::function<void()> done);

  QWidget* banner_;
  QPointer<QWidget> host_;
  BannerPosition position_ = BannerPosition::Bottom;
  QMargins insets_;
  QMargins overhang_;
  qreal progress_ = 0;
  bool onHost_ = false;
  quint64 run_ = 0;  // the motion in progress; an older one's steps are ignored
  QPointer<QAbstractAnimation> animation_;
};

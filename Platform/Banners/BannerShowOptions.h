// How a floating banner is shown: where it joins its queue, at which edge and
// on which widget it appears, how far it stays from the edges, and its card
// and shadow geometry. Every field has a default, so callers set only theirs.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QWidget>

class BannerQueue;

enum class BannerQueuePosition { Back, Front };
enum class BannerPosition { Bottom, Top };

struct BannerShowOptions {
  BannerQueuePosition queuePosition = BannerQueuePosition::Back;
  BannerPosition bannerPosition = BannerPosition::Bottom;
  // The shared default queue when null.
  BannerQueue* queue = nullptr;
  // The widget to show on. When null, the banner's own parent if it had one
  // when shown; else the key window's top screen at the moment the banner
  // comes in. A banner moved onto a widget while it waits comes in there,
  // unless a screen presented meanwhile covers that widget.
  QWidget* host = nullptr;
  // The banner's distance from the host's edges once it is in.
  QMargins edgeInsets{8, 8, 8, 8};
  qreal cornerRadius = 10;
  QColor shadowColor = QColor(0, 0, 0, 60);
  qreal shadowOpacity = 1.0;
  qreal shadowBlurRadius = 6;
  // The shadow's shape: the banner's outline shrunk by the shadow edge
  // insets, with its own corner radius, moved by the offset.
  qreal shadowCornerRadius = 10;
  QPointF shadowOffset{0, 2};
  QMargins shadowEdgeInsets{0, 0, 0, 0};
};

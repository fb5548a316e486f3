/*
 * Stores a swipe action's parts; a background colour set explicitly wins over the style's default.
 */
#include "Table/SwipeAction.h"

SwipeAction::SwipeAction(Style style, QString title, Handler handler)
    : style_(style), title_(std::move(title)), handler_(std::move(handler)) {}

QColor SwipeAction::backgroundColor() const {
  if (background_) return *background_;
  return style_ == Style::Destructive ? QColor(255, 59, 48) : QColor(142, 142, 147);
}

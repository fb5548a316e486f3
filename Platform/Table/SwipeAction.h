// One action a table row reveals when it is swiped: its look (title,
// image, background colour) and the handler that runs it. The handler gets
// the action, the view it was started from and a completion, which it calls
// once with whether the action was performed.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class SwipeAction {
 public:
  // The values a phone's contextual-action style has.
  enum class Style { Normal = 0, Destructive = 1 };
  using Completion = std::function<void(bool performed)>;
  using Handler = std::function<void(const SwipeAction& action, QWidget* sourceView, const Completion& completion)>;

  SwipeAction(Style style, QString title, Handler handler);

  Style style() const { return style_; }
  QString title() const { return title_; }
  const Handler& handler() const { return handler_; }

  QIcon image() const { return image_; }
  void setImage(const QIcon& image) { image_ = image; }
  // Without one set: red for a destructive action, gray for a normal one.
  QColor backgroundColor() const;
  void setBackgroundColor(const QColor& color) { background_ = color; }
  bool hasBackgroundColor() const { return background_.has_value(); }

 private:
  Style style_;
  QString title_;
  Handler handler_;
  QIcon image_;
  std::optional<QColor> background_;
};

// Lets a screen's content scroll when the screen is shorter than its layout
// needs, as a phone's screens scroll on a small phone. The layout keeps the
// content's full height, shifted up by the scroll offset and clipped by the
// screen; a scroll bar at the right edge, the wheel and the keyboard focus
// move it. A screen that fits shows no bar. What a screen places itself
// (overlays, banners) stays where it is, over the content.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScrollBar>

class QWidget;

class ScreenScroller : public QObject {
  Q_OBJECT
 public:
  // Attached once per screen; it reports a minimum height of its own to the
  // layouts around it, so a tall screen no longer stretches its window.
  static ScreenScroller* attach(QWidget* screen);
  static ScreenScroller* of(const QWidget* screen);

  bool scrolls() const { return maximumOffset() > 0; }
  int offset() const { return offset_; }
  int maximumOffset() const;
  // The height the content is laid out at (the screen's, when it fits).
  int contentHeight() const { return content_; }
  void scrollTo(int offset);
  // Scrolls just enough to bring widget, which lies in the screen, into view.
  void ensureVisible(const QWidget* widget);
  QScrollBar* scrollBar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ScreenScroller(QWidget* screen);
  void relayout();

  QWidget* screen_;
  QPointer<QScrollBar> bar_;
  int offset_ = 0;
  int content_ = 0;
};

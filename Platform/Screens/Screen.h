// A screen: one page of the app with the load, appear, disappear and layout
// hooks a phone screen has, presentation of another screen over it, and
// outlets found by name in the widgets its interface file built.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class TabBarScreen;
class Window;

class Screen : public QWidget {
  Q_OBJECT
 public:
  enum class TransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
  enum class PresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, Custom = 4,
                                 OverFullScreen = 5 };

  explicit Screen(QWidget* parent = nullptr);
  ~Screen() override;

  // Builds the screen's widgets (loadView) and runs viewDidLoad, once.
  void loadViewIfNeeded();
  bool isViewLoaded() const { return loaded_; }
  // Builds the widgets ahead of time without running viewDidLoad, which
  // still comes with the first loadViewIfNeeded(). The launch uses this to
  // build the first screen during its pause.
  void prepareView();
  // Builds the view and those of the children that appear with it (without
  // viewDidLoad), lays it out at size and draws it once off screen, so the
  // first real frame finds its styles, glyphs and layouts ready.
  void prerender(const QSize& size);

  // Presents screen over this one (it takes ownership); cross-dissolves
  // when animated and the screen asks for it.
  void present(Screen* screen, bool animated, std::function<void()> completion = {});
  // Dismisses what this screen presents, or this screen when it presents nothing.
  void dismiss(bool animated, std::function<void()> completion = {});
  Screen* presentingScreen() const { return presenting_; }
  Screen* presentedScreen() const { return presented_; }

  TransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(TransitionStyle style) { transitionStyle_ = style; }
  PresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(PresentationStyle style) { presentationStyle_ = style; }

  // The tab bar this screen is a tab of, if any; its parent screen in general.
  TabBarScreen* tabBarScreen() const;
  Screen* parentScreen() const;
  Window* window() const;
  bool isOnScreen() const { return appeared_; }

  // Ends text editing anywhere in the screen (the keyboard would close).
  void endEditing();

  // The widget named name from the interface file; a missing or mistyped
  // outlet is a programming error and stops the process.
  template <class T>
  T* outlet(const char* name) const {
    T* found = findChild<T*>(QString::fromLatin1(name));
    if (!found) missingOutlet(name);
    return found;
  }

  // Runs the appearance hooks of this screen and of the screens it contains.
  void beginAppearance(bool appearing, bool animated);
  void endAppearance();

  // Asks for viewDidLayoutSubviews to run after the current event.
  void setNeedsLayout();
  void layoutIfNeeded();

 protected:
  // Builds the widgets; screens with an interface file call setupUi here.
  virtual void loadView() {}
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
  virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
  virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
  virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
  virtual void viewDidLayoutSubviews() {}
  // The contained screens that appear and disappear with this one.
  virtual QList<Screen*> appearanceChildren() const { return {}; }

  bool event(QEvent* event) override;
  // A screen in a window's stack, the root or one presented over it, paints
  // the window background itself: the screens beneath a presentation stay in
  // place and must not show through. A screen that lets them show (an
  // alert's dimming) sets Qt::WA_TranslucentBackground and paints its own.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // A click on the screen's background; ends editing by default.
  virtual void touchesBegan() { endEditing(); }

 private:
  [[noreturn]] void missingOutlet(const char* name) const;
  bool paintsWindowBackground() const;
  friend class Window;

  bool loaded_ = false;
  bool prepared_ = false;
  bool loading_ = false;
  bool appeared_ = false;
  bool appearing_ = false;
  bool inTransition_ = false;
  bool pendingAppearance_ = false;
  bool layoutPending_ = false;
  bool transitionAnimated_ = false;
  TransitionStyle transitionStyle_ = TransitionStyle::CoverVertical;
  PresentationStyle presentationStyle_ = PresentationStyle::FullScreen;
  QPointer<Screen> presenting_;
  QPointer<Screen> presented_;
};

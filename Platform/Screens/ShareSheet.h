// A share sheet: what a desktop user does with a text they want to pass on,
// offered on a card presented over a screen: copy it to the clipboard, mail
// it through the desktop's mail program, or save it as a text file. On the
// phone layout the card rises from the bottom of the window; on the tablet
// layout it is a popover that points at a place in a source view, or sits
// over the source view when no place is given. A click beside the card,
// Escape or Cancel closes it; what the user chose is not reported back.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>

#include "Screens/Screen.h"

class QAbstractButton;
class QLabel;

class ShareSheet : public Screen {
  Q_OBJECT
 public:
  // Kinds of activity. The sheet offers the first three; the others are
  // what a phone's sheet offers besides, so a caller's exclusions can name
  // them and still mean the same thing wherever it runs.
  inline static const QString CopyToClipboard = QStringLiteral("copyToClipboard");
  inline static const QString Mail = QStringLiteral("mail");
  inline static const QString SaveToFile = QStringLiteral("saveToFile");
  inline static const QString AssignToContact = QStringLiteral("assignToContact");
  inline static const QString MarkupAsPdf = QStringLiteral("markupAsPdf");
  inline static const QString OpenInBooks = QStringLiteral("openInBooks");
  inline static const QString AirDrop = QStringLiteral("airDrop");

  enum class Placement { BottomSheet, Popover, OverSourceView };

  // Where the tablet layout's popover points, as the presenter sets it.
  class PopoverAnchor {
   public:
    void setSourceView(QWidget* view) { sourceView_ = view; }
    QWidget* sourceView() const { return sourceView_; }
    // In the source view's coordinates; unset, the popover covers the view.
    void setSourceRect(const QRectF& rect) { sourceRect_ = rect; }
    std::optional<QRectF> sourceRect() const { return sourceRect_; }

   private:
    QPointer<QWidget> sourceView_;
    std::optional<QRectF> sourceRect_;
  };

  // Asks where to save; an empty answer means the user changed their mind.
  using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

  explicit ShareSheet(const QStringList& activityItems, QWidget* parent = nullptr);
  ~ShareSheet() override;

  QStringList activityItems() const { return items_; }
  // What every activity hands on: the items, one a line.
  QString sharedText() const;

  // Set before the sheet is presented.
  void setExcludedActivityTypes(const QStringList& types);
  QStringList excludedActivityTypes() const { return excluded_; }
  // The activities the card has a button for, in their order on it.
  QStringList offeredActivityTypes() const;

  // The tablet layout's popover; a phone's sheet has none.
  PopoverAnchor* popoverPresentation() { return hasPopover_ ? &popover_ : nullptr; }
  const PopoverAnchor* popoverPresentation() const { return hasPopover_ ? &popover_ : nullptr; }

  Placement placement() const;
  // Where the popover's arrow points, in the sheet's coordinates (a popover only).
  QPoint anchorPoint() const;
  QWidget* card() const { return card_; }
  QAbstractButton* button(const QString& activityType) const;

  // The file dialog by default.
  void setSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }

  // Runs an activity as its button does.
  void perform(const QString& activityType);

 protected:
  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // A click beside the card closes the sheet.
  void touchesBegan() override;

 private:
  // Dismisses the sheet, once, however many ways ask at the same time.
  void dismissSheet();
  void copyToClipboard();
  void mail();
  void saveToFile();
  void showProblem(const QString& text);
  void placeCard();
  QRect sourceRectInSheet() const;

  QStringList items_;
  QStringList excluded_;
  bool hasPopover_ = false;
  PopoverAnchor popover_;
  SavePathChooser chooseSavePath_;
  QWidget* card_ = nullptr;
  QLabel* problem_ = nullptr;
  QList<QPair<QString, QAbstractButton*>> buttons_;
  bool closing_ = false;
};

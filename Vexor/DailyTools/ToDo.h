// The to-do list screen: items typed into the entry field at the top, a tap
// marking one finished or not, a swipe to the left deleting it; deleting the
// fifth finished item earns award 22. The list comes from its file when the
// screen loads and goes back to it when the app enters the background.
//
// The file operations: where the list is kept ("alltodos.bin" in the app's
// data folder), loading it and saving it (ToDoFile.cpp).
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "AwardBannerDelegate.h"
#include "DailyTools/ToDoItem.h"
#include "Core/Error.h"
#include "Screens/Screen.h"
#include "Table/SwipeAction.h"
#include "Table/TableViewDataSource.h"
#include "Table/TableViewDelegate.h"

class QAbstractButton;
class TableView;
class TextField;

namespace Ui {
class ToDo;
}

class ToDo : public Screen, public TableViewDataSource, public TableViewDelegate, public AwardBannerDelegate {
  Q_OBJECT
 public:
  // Codes of the failures the file operations raise themselves, in the
  // domain named by the bundle identifier.
  enum FileErrorCode {
    NoSaveLocation = 10,  // save: the data folder cannot be found or made
    NotAToDoList = 11,    // load: the archive's root is missing or not a list of items
    NoLoadLocation = 12,  // load: the data folder cannot be found or made
  };

  static constexpr int kAwardNumber = 22;
  static constexpr int kDeletionsForAward = 5;

  explicit ToDo(QWidget* parent = nullptr);
  ~ToDo() override;

  // The file's path, making the folder when it is missing; none when the
  // folder cannot be found or made.
  static std::optional<QString> toDoItemsFileURL();
  // The list in the file, in its order. A file that is not there gives the
  // platform's FileReadNoSuchFile error (the usual state before the first
  // save); other read errors and the unarchiver's error come back unchanged.
  static std::optional<ToDoItemList> loadToDoItems(Error* error);
  // Writes the whole list, replacing the file in one step. Failures are only
  // reported on the console.
  static void saveToDoItems(const ToDoItemList& todoItems);

  // The items shown, one row each, in the order they were added.
  const ToDoItemList& todoItems() const { return todoItems_; }

  // The add action of the entry field and its button: the field's text,
  // untouched, becomes a new item unless it is only spaces and tabs.
  void addToDoTextfield();
  // Appends an item with that title and its row at the bottom, and empties the field.
  void addToDoItem(const QString& title);
  // The trailing swipe's handler, bound to the row it was asked for.
  void deleteToDoItem(const SwipeAction& action, QWidget* sourceView, const SwipeAction::Completion& completion,
                      int row, TableView* tableView);

  // The table's data source and delegate.
  int numberOfRows(TableView* tableView) override;
  TableViewCell* cellForRow(TableView* tableView, int row) override;
  void didSelectRow(TableView* tableView, int row) override;
  QList<SwipeAction> trailingSwipeActions(TableView* tableView, int row) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

  QPointer<QWidget> addToDoView;
  QPointer<TextField> addItemField;
  QPointer<QAbstractButton> addButton;
  QPointer<TableView> tableView;

 private:
  void applicationDidEnterBackground();
  void loadList();
  void writeList();

  ToDoItemList todoItems_;
  const QString bannerTitle;
  const QString bannerSubtitle;
  // Set while the list shown is the empty stand-in for a file that could
  // not be read: writing it back would wipe that file.
  bool keepsUnreadableFile_ = false;
  std::unique_ptr<Ui::ToDo> ui;
};

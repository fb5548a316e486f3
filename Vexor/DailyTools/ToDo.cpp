// The to-do list screen: its load, the add action, the table's cells,
// selections and swipes, and award 22. The file operations are in ToDoFile.cpp.
#include "DailyTools/ToDo.h"

#include <QAbstractButton>
#include <algorithm>

#include "Screens/AlertController.h"
#include "AppHandler.h"
#include "Core/Application.h"
#include "AwardBanner.h"
#include "CountUp.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/NotificationCenter.h"
#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewCellLabel.h"
#include "Controls/TextField.h"
#include "ui_ToDo.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cell-todos");

// The to-do screen whose list is the newest: the one loaded last. Home tab
// bars are built anew (a quick action, an award banner's tap), so a second
// screen can load while the first still holds changes the file has not seen.
QPointer<ToDo>& listHolder() {
  static QPointer<ToDo> holder;
  return holder;
}

// Spaces of every kind and the tab; line breaks are not trimmed.
bool isSpaceOrTab(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

bool isOnlySpacesAndTabs(const QString& text) { return std::all_of(text.begin(), text.end(), isSpaceOrTab); }

}  // namespace

ToDo::ToDo(QWidget* parent)
    : Screen(parent),
      bannerTitle(Bundle::localized(QStringLiteral("BannerTitle"))),
      bannerSubtitle(Bundle::localized(QStringLiteral("CompletedAwardDescription22"))) {
  setObjectName(QStringLiteral("ToDo"));
}

ToDo::~ToDo() {
  // The newest list would go with the screen (its window replaced by a
  // quick action, say) before the app next enters the background.
  if (listHolder() == this) {
    writeList();
    listHolder() = nullptr;
  }
}

void ToDo::loadView() {
  // The banner texts above loaded the string tables the generated code reads.
  ui = std::make_unique<Ui::ToDo>();
  ui->setupUi(this);
  addToDoView = outlet<QWidget>("addToDoView");
  addItemField = outlet<TextField>("addItemField");
  addButton = outlet<QAbstractButton>("addButton");
  tableView = outlet<TableView>("tableView");

  tableView->setDataSource(this);
  tableView->setDelegate(this);
  connect(addItemField, &QLineEdit::returnPressed, this, [this] { addToDoTextfield(); });
  connect(addButton, &QAbstractButton::clicked, this, [this] { addToDoTextfield(); });
}

void ToDo::viewDidLoad() {
  Screen::viewDidLoad();
  tableView->setRowHeight(TableView::automaticDimension);
  tableView->setEstimatedRowHeight(44);
  NotificationCenter::defaultCenter().addObserver(Application::didEnterBackgroundNotification, this,
                                                  [this] { applicationDidEnterBackground(); });
  // An older screen writes what it holds first, so this one reads it.
  if (ToDo* older = listHolder(); older && older != this) older->writeList();
  listHolder() = this;
  loadList();
}

void ToDo::loadList() {
  Error error;
  if (std::optional<ToDoItemList> items = loadToDoItems(&error)) {
    todoItems_ = *items;
    return;
  }
  if (error.is(Error::cocoaDomain(), Error::FileReadNoSuchFile)) {
    Console::print(QStringLiteral("No persistence file found, not necesserially an error..."));
    return;
  }
  keepsUnreadableFile_ = true;
  auto* alert = new AlertController(QStringLiteral("Error"), QStringLiteral("Could not load the to-do items!"),
                                    AlertController::Style::Alert);
  alert->addAction(AlertController::Action(QStringLiteral("OK"), AlertController::Action::Style::Default));
  present(alert, true);
  Console::print(QStringLiteral("Error loading from persistence: ") + error.description());
}

void ToDo::applicationDidEnterBackground() { writeList(); }

void ToDo::writeList() {
  // The empty list that stands in for an unreadable file is not the user's
  // list; it replaces the file only once the user has changed it.
  if (keepsUnreadableFile_) return;
  saveToDoItems(todoItems_);
}

// ---- adding ---------------------------------------------------------------------------------

void ToDo::addToDoTextfield() {
  // The field keeps the focus, so the next item can be typed at once.
  if (!addItemField) qFatal("ToDo: the entry field addItemField is missing");
  if (isOnlySpacesAndTabs(addItemField->text())) {
    addItemField->setText(QString());
    return;
  }
  addToDoItem(addItemField->text());
}

void ToDo::addToDoItem(const QString& title) {
  if (!tableView || !addItemField) qFatal("ToDo: an item was added before the screen loaded its table and field");
  const int row = int(todoItems_.size());
  todoItems_.append(std::make_shared<ToDoItem>(title));
  keepsUnreadableFile_ = false;
  tableView->insertRows({row}, TableView::RowAnimation::Top);
  addItemField->setText(QString());
}

// ---- the table ------------------------------------------------------------------------------

int ToDo::numberOfRows(TableView*) { return int(todoItems_.size()); }

TableViewCell* ToDo::cellForRow(TableView* table, int row) {
  TableViewCell* cell = table->dequeueReusableCell(kCellIdentifier, row);
  if (row < 0 || row >= todoItems_.size()) return cell;
  const ToDoItem& item = *todoItems_[row];
  TableViewCellLabel* label = cell->textLabel();
  if (label) label->setText(item.title());

  TableViewCellLabel::Attributes strikethrough;
  strikethrough.strikethroughStyle = TableViewCellLabel::StrikethroughStyle::Single;
  if (item.done()) {
    // The prototype carries no accessory; the checkmark (gray in the tint)
    // is how the table tells a screen reader that the item is finished.
    cell->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    cell->setTintColor(QColor(Qt::gray));
    if (label) {
      label->setTextColor(QColor(Qt::gray));
      label->setTextAlignment(Qt::AlignRight);
    }
    strikethrough.strikethroughColor = QColor(Qt::darkGray);
  } else {
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    if (label) {
      if (const auto color = Bundle::color(QStringLiteral("TextColor"))) label->setTextColor(*color);
      label->setTextAlignment(Qt::AlignLeft);
    }
    // Present but invisible, so both looks carry the same attributes.
    strikethrough.strikethroughColor = QColor(Qt::transparent);
  }
  if (label) label->setAttributedText(item.title(), strikethrough);
  // The strikethrough only shows; a screen reader says it.
  cell->setAccessibleDescription(item.done() ? Bundle::localized(QStringLiteral("ToDoItemDone")) : QString());
  return cell;
}

void ToDo::didSelectRow(TableView* table, int row) {
  table->deselectRow(row, true);
  if (row < 0 || row >= todoItems_.size()) return;
  ToDoItem& item = *todoItems_[row];
  item.setDone(!item.done());
  table->reloadRows({row}, TableView::RowAnimation::Automatic);
}

QList<SwipeAction> ToDo::trailingSwipeActions(TableView* table, int row) {
  QPointer<ToDo> self(this);
  QPointer<TableView> boundTable(table);
  SwipeAction action(SwipeAction::Style::Destructive, QString(),
                     [self, row, boundTable](const SwipeAction& performed, QWidget* sourceView,
                                             const SwipeAction::Completion& completion) {
                       if (self) self->deleteToDoItem(performed, sourceView, completion, row, boundTable);
                     });
  action.setImage(Bundle::icon(QStringLiteral("glyph-delete")));
  if (const auto color = Bundle::color(QStringLiteral("EraseData"))) action.setBackgroundColor(*color);
  return {action};
}

void ToDo::deleteToDoItem(const SwipeAction&, QWidget*, const SwipeAction::Completion& completion, int row,
                          TableView* table) {
  if (!table) qFatal("ToDo: the table of a deleted row is missing");
  if (row >= 0 && row < todoItems_.size()) {
    const bool wasDone = todoItems_[row]->done();
    todoItems_.removeAt(row);
    keepsUnreadableFile_ = false;
    table->deleteRows({row}, TableView::RowAnimation::Top);
    if (wasDone) {
      AppHandler& app = AppHandler::shared();
      countUp(app.CountDeletedToDo);
      app.saveCountDeletedToDo();
      if (app.CountDeletedToDo == kDeletionsForAward && app.award(kAwardNumber) != 1) {
        showAwardBanner(this, this, QStringLiteral("22-todo"), bannerTitle, bannerSubtitle,
                        AwardTapAction::OpenHomeScreen);
        app.award(kAwardNumber) = 1;
        app.saveAward22();
      }
    }
  }
  Console::print(QStringLiteral("Removed"));
  if (completion) completion(true);
}

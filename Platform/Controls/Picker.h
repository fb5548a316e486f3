// A small picker: one short scrolling list per component, side by side, the
// selected row of each kept in the middle. The app reads and sets the
// selected row of each component; a row the user picks (a click, the arrow
// keys, the wheel settling nowhere else) is reported to the delegate.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class PickerDataSource;
class PickerDelegate;
class QListWidget;

class Picker : public QWidget {
  Q_OBJECT
 public:
  explicit Picker(QWidget* parent = nullptr);
  ~Picker() override;

  void setDataSource(PickerDataSource* dataSource) { dataSource_ = dataSource; }
  void setDelegate(PickerDelegate* delegate) { delegate_ = delegate; }

  // Asks the data source and the delegate for every component and row anew;
  // the selected rows stay where they were, within the new lengths.
  void reloadAllComponents();
  int numberOfComponents() const { return int(lists_.size()); }
  int numberOfRows(int component) const;
  QString titleForRow(int row, int component) const;

  // -1 when the component has no rows (or does not exist).
  int selectedRow(int component) const;
  // Selects and scrolls to the row without telling the delegate. A row
  // outside the component is ignored.
  void selectRow(int row, int component, bool animated);

  // The list showing a component, for tests and accessibility tools.
  QListWidget* componentView(int component) const;

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void userSelected(int component, int row);
  void nameComponents();

  PickerDataSource* dataSource_ = nullptr;
  PickerDelegate* delegate_ = nullptr;
  QList<QListWidget*> lists_;
  bool selecting_ = false;
};

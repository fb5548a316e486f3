// One entry of the to-do list: its text exactly as the user typed it and
// whether it is finished. Items are shared by reference: the list holds them,
// and marking one done changes that object. Archived in the to-do file under
// the class name "Vexor.ToDoItem".
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "Archives/KeyedArchive.h"

class ToDoItem final : public KeyedArchive::Encodable {
 public:
  static constexpr const char* archivedClass = "Vexor.ToDoItem";

  // A new item is not done. There is no item without a title.
  explicit ToDoItem(QString title) : title_(std::move(title)) {}
  ToDoItem() = delete;

  const QString& title() const { return title_; }
  bool done() const { return done_; }
  void setDone(bool done) { done_ = done; }

  QByteArray archivedClassName() const override { return archivedClass; }
  // "ItemTitle" the title, then "Done" the flag.
  void encode(KeyedArchive::Encoder& coder) const override;
  // The item from its archived values; null (the item declines) when the
  // title is missing or no text, or when "Done" holds neither a Boolean nor
  // a number (whose truth value a number gives).
  static std::shared_ptr<ToDoItem> decode(KeyedArchive::Decoder& coder);

 private:
  QString title_;
  bool done_ = false;
};

using ToDoItemList = QList<std::shared_ptr<ToDoItem>>;

// The text label of a table cell: a wrapped text in one colour and
// alignment, plain or carrying a strikethrough with a colour of its own,
// which Qt's rich text cannot give a line. Its height follows the width.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

class TableViewCellLabel : public QWidget {
  Q_OBJECT
 public:
  // The values a phone's underline-style integer gives them.
  enum class StrikethroughStyle { None = 0, Single = 1, Thick = 2, Double = 9 };

  // The attributes of an attributed text. An invalid colour strikes in the
  // text's own colour; a transparent one leaves the line invisible.
  struct Attributes {
    StrikethroughStyle strikethroughStyle = StrikethroughStyle::None;
    QColor strikethroughColor;
    friend bool operator==(const Attributes&, const Attributes&) = default;
  };

  explicit TableViewCellLabel(QWidget* parent = nullptr);

  QString text() const { return text_; }
  // A plain text: whatever attributes the previous text carried go.
  void setText(const QString& text);
  void setAttributedText(const QString& text, const Attributes& attributes);
  const Attributes& attributes() const { return attributes_; }

  // An invalid colour means the palette's text colour.
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  // Horizontal only: left, centre or right.
  Qt::Alignment textAlignment() const { return alignment_; }
  void setTextAlignment(Qt::Alignment alignment);

  // The colour the text is drawn in and the one its strikethrough is drawn in.
  QColor effectiveTextColor() const;
  QColor effectiveStrikethroughColor() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void textChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Lays the text out in width and draws it when painter is given; returns
  // the height it takes.
  qreal layoutText(qreal width, QPainter* painter) const;
  void changed(bool textDiffers);

  QString text_;
  Attributes attributes_;
  QColor textColor_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

/*
 * Keeps the title from construction and builds its one centred label only when loadView runs, with
 * the layout filling the screen.
 */
#include "PlaceholderScreen.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString& title, QWidget* parent) : Screen(parent), title_(title) {
  setObjectName(QStringLiteral("placeholder"));
}

void PlaceholderScreen::loadView() {
  auto* column = new QVBoxLayout(this);
  auto* label = new QLabel(title_, this);
  label->setObjectName(QStringLiteral("titleLabel"));
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
}

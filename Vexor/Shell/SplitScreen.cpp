/*
 * Adopts two screens as child widgets and lays them in a gapless row.
 */
#include "SplitScreen.h"

#include <QHBoxLayout>

SplitScreen::SplitScreen(Screen* leading, Screen* trailing, int leadingStretch, int trailingStretch,
                         QWidget* parent)
    : Screen(parent),
      leading_(leading),
      trailing_(trailing),
      leadingStretch_(leadingStretch),
      trailingStretch_(trailingStretch) {
  // qFatal ends the program, so the setParent calls below never meet a null.
  if (!leading || !trailing) qFatal("SplitScreen: both screens are required");
  setObjectName(QStringLiteral("splitScreen"));
  leading->setParent(this);
  trailing->setParent(this);
}

void SplitScreen::loadView() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Each side loads before it first appears, as a tab's screen does.
  leading_->loadViewIfNeeded();
  trailing_->loadViewIfNeeded();
  // Stretches of 3 and 2 split a 1000-pixel row into 600 and 400, size limits permitting.
  row->addWidget(leading_, leadingStretch_);
  row->addWidget(trailing_, trailingStretch_);
}

QList<Screen*> SplitScreen::appearanceChildren() const {
  QList<Screen*> children;
  // A QPointer turns null once its screen is destroyed, so that side drops out.
  if (leading_) children.append(leading_);
  if (trailing_) children.append(trailing_);
  return children;
}

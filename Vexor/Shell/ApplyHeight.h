// Gives a widget a new height while keeping its centre where it was.
#pragma once

class QWidget;

void applyHeight(QWidget* widget, double height);

// Soft edges from Qt's own blur: the one place the platform reaches it, for
// shadows and frosted views.
#pragma once

#include <QColor>
#include <QImage>

// source blurred by radius logical pixels; same size and pixel ratio.
QImage blurredImage(const QImage& source, qreal radius);
// The shadow a shape casts: its coverage blurred by radius, filled with color.
QImage shadowImage(const QImage& shape, qreal radius, const QColor& color);

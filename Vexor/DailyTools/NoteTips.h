// The 13 tips, row by row: the name of each tip's picture and the string-table
// key of its text. The tips list shows them; the tip intent answers with one.
#pragma once

#include <QStringList>

namespace NoteTips {

constexpr int kCount = 13;

// "Note-1" .. "Note-13".
const QStringList& iconNames();
// "Note1" .. "Note13".
const QStringList& informationKeys();

}  // namespace NoteTips

/*
 * Keeps the start weight exactly as given, NaN included.
 */
#include "Male.h"

Male::Male(double startWeight) : weight(startWeight) {}

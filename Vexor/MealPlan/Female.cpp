/*
 * Starts the record at the given weight; NaN passes through unchecked.
 */
#include "Female.h"

Female::Female(double startWeight) : weight(startWeight) {}

/*
 * Holds two parallel lists, each built on its first call and returned by reference from then on.
 * Equal indexes belong together, row 0 pairing Note-1 with Note1, so an entry added or moved in
 * one needs the same change in the other, and kCount must follow.
 */
#include "DailyTools/NoteTips.h"

namespace NoteTips {

const QStringList& iconNames() {
  static const QStringList names = {
      QStringLiteral("Note-1"),  QStringLiteral("Note-2"),  QStringLiteral("Note-3"),  QStringLiteral("Note-4"),
      QStringLiteral("Note-5"),  QStringLiteral("Note-6"),  QStringLiteral("Note-7"),  QStringLiteral("Note-8"),
      QStringLiteral("Note-9"),  QStringLiteral("Note-10"), QStringLiteral("Note-11"), QStringLiteral("Note-12"),
      QStringLiteral("Note-13"),
  };
  return names;
}

const QStringList& informationKeys() {
  static const QStringList keys = {
      QStringLiteral("Note1"),  QStringLiteral("Note2"),  QStringLiteral("Note3"),  QStringLiteral("Note4"),
      QStringLiteral("Note5"),  QStringLiteral("Note6"),  QStringLiteral("Note7"),  QStringLiteral("Note8"),
      QStringLiteral("Note9"),  QStringLiteral("Note10"), QStringLiteral("Note11"), QStringLiteral("Note12"),
      QStringLiteral("Note13"),
  };
  return keys;
}

}  // namespace NoteTips

/*
 * Reads and writes the phrase, adopting a read one only from an intact stream.
 */
#include "Desktop/Intent.h"

#include <QDataStream>

Intent::Intent(QDataStream& coder) {
  QString phrase;
  coder >> phrase;
  if (coder.status() == QDataStream::Ok) suggestedInvocationPhrase_ = phrase;
}

void Intent::encode(QDataStream& coder) const { coder << suggestedInvocationPhrase_; }

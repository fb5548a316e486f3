// The record of the interactions the app has donated, kept where a desktop
// assistant can read it: "donated-interactions.json" in the app's data
// folder. It holds one entry per intent type, with the phrase the app
// suggests for it, when it was last donated and how often, so the file stays
// small however often the app donates. The whole file is replaced in one
// step on every change.
//
//   { "application": "<bundle identifier>",
//     "interactions": [ { "intent": "<type name>", "suggestedInvocationPhrase": "...",
//                         "lastDonation": "<ISO 8601 date and time>", "donations": <count> } ] }
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "Core/Error.h"

namespace DonationRecord {

struct Entry {
  QString intent;
  QString suggestedInvocationPhrase;
  QDateTime lastDonation;
  qint64 donations = 0;
};

QString fileName();

// The record's path, making the data folder when create is set; none, with
// error set, when there is no such folder.
std::optional<QString> path(bool create, Error* error);

// Counts one more donation of intentType at moment, with that phrase. A
// record that cannot be read (damaged, or from a newer app) is started
// anew: it only summarises donations, so nothing the user made is lost.
bool add(const QString& intentType, const QString& suggestedInvocationPhrase, const QDateTime& moment, Error* error);

// The entries in the file, in the order they were first donated; none when
// there is no record yet or it cannot be read.
QList<Entry> entries();

}  // namespace DonationRecord

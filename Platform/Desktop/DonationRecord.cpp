/*
 * Keeps one JSON entry per intent type and counts how often that type was donated. An add reads
 * the stored array back, rebuilds it with the matching entry updated, and replaces the file as a
 * whole, while entries() reads the same file without asking for the folder to be made. Both go
 * through storedInteractions, which turns an unreadable, oversized or malformed file into an empty
 * list, so the next add then writes a record with just its own entry. No entries are kept in
 * memory between calls.
 */
#include "Desktop/DonationRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Core/Bundle.h"
#include "Core/FileManager.h"

namespace {

// Far more than any number of intent types needs; a larger file is not ours.
constexpr qint64 kMaxRecordBytes = 1024 * 1024;

const QString kApplication = QStringLiteral("application");
const QString kInteractions = QStringLiteral("interactions");
const QString kIntent = QStringLiteral("intent");
const QString kPhrase = QStringLiteral("suggestedInvocationPhrase");
const QString kLastDonation = QStringLiteral("lastDonation");
const QString kDonations = QStringLiteral("donations");

QJsonArray storedInteractions(const QString& path) {
  Error ignored;
  // One byte beyond the limit is asked for so that the size check can tell a file of exactly
  // 1048576 bytes, which is accepted, from a longer one.
  const auto bytes = FileManager::contentsOfFile(path, kMaxRecordBytes + 1, &ignored);
  if (!bytes || bytes->size() > kMaxRecordBytes) return {};
  const QJsonDocument document = QJsonDocument::fromJson(*bytes);
  if (!document.isObject()) return {};
  const QJsonValue interactions = document.object().value(kInteractions);
  return interactions.isArray() ? interactions.toArray() : QJsonArray();
}

}  // namespace

namespace DonationRecord {

QString fileName() { return QStringLiteral("donated-interactions.json"); }

std::optional<QString> path(bool create, Error* error) {
  const QString folder = FileManager::applicationSupportDirectory(create, error);
  if (folder.isEmpty()) return std::nullopt;
  return folder + QLatin1Char('/') + fileName();
}

bool add(const QString& intentType, const QString& suggestedInvocationPhrase, const QDateTime& moment, Error* error) {
  const auto file = path(true, error);
  if (!file) return false;

  // The entry keeps its place, so the order stays the order of first donation.
  QJsonArray interactions;
  QJsonObject entry;
  qsizetype place = -1;
  for (const QJsonValue& value : storedInteractions(*file)) {
    const QJsonObject stored = value.toObject();
    // An element that is not an object converts to an empty one and is dropped here, so it is gone
    // from the file after this write.
    if (stored.isEmpty()) continue;
    if (stored.value(kIntent).toString() == intentType) {
      // A second entry of the same type (an edited file) folds into the first.
      if (place < 0) {
        entry = stored;
        // The index counts the rebuilt array, not the stored one. With A, B, C stored and B
        // donated, place is 1, the loop leaves A, C, and the insert at 1 gives A, B, C again.
        place = interactions.size();
      }
      continue;
    }
    interactions.append(stored);
  }
  if (place < 0) place = interactions.size();
  // Inserting replaces a value under the same key, so any other keys of a stored entry survive the
  // update.
  entry.insert(kIntent, intentType);
  entry.insert(kPhrase, suggestedInvocationPhrase);
  // A local time would be written without its offset; the fixed offset puts it into the text, so a
  // reader elsewhere gets the same instant.
  entry.insert(kLastDonation, moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODateWithMs));
  // A count that is absent or not an integer reads as 0, so a first donation writes 1.
  entry.insert(kDonations, qint64(entry.value(kDonations).toInteger(0)) + 1);
  interactions.insert(place, entry);

  QJsonObject root;
  root.insert(kApplication, Bundle::identifier());
  root.insert(kInteractions, interactions);
  return FileManager::writeFileAtomically(*file, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

QList<Entry> entries() {
  Error ignored;
  const auto file = path(false, &ignored);
  if (!file) return {};
  QList<Entry> out;
  for (const QJsonValue& value : storedInteractions(*file)) {
    const QJsonObject stored = value.toObject();
    if (stored.isEmpty()) continue;
    out.append({stored.value(kIntent).toString(), stored.value(kPhrase).toString(),
                QDateTime::fromString(stored.value(kLastDonation).toString(), Qt::ISODateWithMs),
                qint64(stored.value(kDonations).toInteger(0))});
  }
  return out;
}

}  // namespace DonationRecord

// A failure handed from a platform service or from the app to its caller: an
// error domain, a code within that domain, and the standard description that
// names both. A value type; a default-constructed Error means "no error".
#pragma once

#include <QString>
#include <utility>

class Error {
 public:
  // The platform's own domain and the codes of it that our services raise.
  static QString cocoaDomain() { return QStringLiteral("NSCocoaErrorDomain"); }
  enum CocoaCode {
    FileNoSuchFile = 4,           // a folder that is not there and could not be made
    FileReadUnknown = 256,        // reading failed for another reason
    FileReadNoPermission = 257,   // the file may not be read
    FileReadNoSuchFile = 260,     // the file to read does not exist
    FileWriteUnknown = 512,       // writing failed for another reason (disk full, I/O error)
    FileWriteNoPermission = 513,  // the file or its folder may not be written
    CoderReadCorrupt = 4864,      // the data is not a readable archive
    CoderInvalidValue = 4866,     // a value cannot be archived
  };

  Error() = default;
  Error(QString domain, int code) : domain_(std::move(domain)), code_(code) {}
  static Error cocoa(CocoaCode code) { return Error(cocoaDomain(), code); }

  bool isNull() const { return domain_.isEmpty(); }
  const QString& domain() const { return domain_; }
  int code() const { return code_; }
  bool is(const QString& domain, int code) const { return code_ == code && domain_ == domain; }

  // The same wording for every domain, so a log line always tells where a
  // failure came from.
  QString description() const {
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(domain_).arg(code_);
  }

  friend bool operator==(const Error& a, const Error& b) { return a.code_ == b.code_ && a.domain_ == b.domain_; }

 private:
  QString domain_;
  int code_ = 0;
};

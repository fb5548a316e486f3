// The base of the requests an app lets a voice assistant or another desktop
// tool make of it. A subclass names its type, which the donation record and
// the handlers know it by; the suggested invocation phrase is what the
// assistant offers the user to say.
#pragma once

#include <QString>

class QDataStream;

class Intent {
 public:
  Intent() = default;
  // Decodes what encode() wrote; a stream that ends early or holds something
  // else leaves the intent as a plain one.
  explicit Intent(QDataStream& coder);
  virtual ~Intent() = default;

  virtual QString typeName() const = 0;

  QString suggestedInvocationPhrase() const { return suggestedInvocationPhrase_; }
  void setSuggestedInvocationPhrase(const QString& phrase) { suggestedInvocationPhrase_ = phrase; }

  void encode(QDataStream& coder) const;

 protected:
  Intent(const Intent&) = default;
  Intent& operator=(const Intent&) = default;

 private:
  QString suggestedInvocationPhrase_;
};

#pragma once
// The preview records of a label's last save, kept by the label with the fingerprint of what that
// save wrote before them. A preview is drawn from nothing but what the label saves, the page and side
// on show and how variables are shown, so a save that writes the same bytes in the same state writes
// the kept records again instead of painting the label.

#include "platform/ByteStream.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <memory>
#include <vector>

class TLabel;

// Fingerprints the streams of one save of the label's body.
class SaveFingerprint {
public:
  // The stream, wrapped so that what goes through it counts (a rewind starts its count over).
  std::unique_ptr<ByteOutput> Watch(std::unique_ptr<ByteOutput> stream);
  // The fingerprint of every watched stream, in the order they were watched.
  QByteArray Result() const;

private:
  std::vector<std::unique_ptr<QCryptographicHash>> hashes_;
};

class SavedPreviews {
public:
  struct Records {
    QByteArray small, big;
  };
  // The label's.
  static SavedPreviews& Of(TLabel& label);

  // The fingerprint of the body the save writing the previews next wrote (empty: not known).
  QByteArray body;
  // The records kept for that key, or null; an empty key matches nothing.
  const Records* Find(const QByteArray& key) const;
  void Keep(QByteArray key, Records records);

private:
  QByteArray key_;
  Records records_;
};

#pragma once
// The preview records of a label's last save, kept by the label with the body that save wrote
// before them. A preview is drawn from nothing but what the label saves, the page and side on show
// and how variables are shown, so a save that writes the same bytes in the same state writes the
// kept records again instead of painting the label.

#include <QByteArray>
#include <QByteArrayList>

class TLabel;

class SavedPreviews {
public:
  struct Records {
    QByteArray small, big;
  };
  // What a save's previews are drawn from: the streams of the body it wrote, as the storage holds
  // them (shared, not copied), and the state the label is shown in.
  struct Key {
    QByteArrayList body;
    QByteArray state;
    bool operator==(const Key&) const = default;
  };
  // The label's.
  static SavedPreviews& Of(TLabel& label);

  // The streams of the body the save writing the previews next wrote (empty: not known).
  QByteArrayList body;
  // The records kept for that key, or null; a key without a body matches nothing.
  const Records* Find(const Key& key) const;
  void Keep(Key key, Records records);

private:
  Key key_;
  Records records_;
};

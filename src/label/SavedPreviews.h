#pragma once
// The preview records of a label's last save, kept by the label with what that save wrote before
// them. A preview is drawn from nothing but what the label saves, the page and side on show and how
// variables are shown, so a save that writes the same bytes in the same state writes the kept
// records again instead of painting the label; one whose bytes differ in object records only paints
// the kept picture again where the objects whose records differ, came or went are drawn.

#include "outside/common/TIO.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QRect>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class TLabel;
struct TLabelPrivate;
class TObject;

// What a binary save wrote of its objects: where their section stands in each numbered stream
// (from, to), and the objects' records one after the other as TIO's record tap gives them (without
// their places in the list), with the object and the end of each, in the order written.
struct SavedObjects {
  bool known = false;
  std::array<std::pair<qint64, qint64>, TIO::kStreamCount> spans{};
  QByteArray records;
  std::vector<std::pair<const TObject*, qsizetype>> ends;
};

class SavedPreviews {
public:
  struct Records {
    QByteArray small, big;
  };
  // What a save's previews are drawn from: the streams of the body it wrote by their numbers, as the
  // storage holds them (shared, not copied), and the state the label is shown in.
  struct Key {
    QByteArrayList body;
    QByteArray state;
    bool operator==(const Key&) const = default;
  };
  // The label's.
  static SavedPreviews& Of(TLabel& label);

  // The body and the objects the save writing the previews next wrote (empty: not known).
  QByteArrayList body;
  SavedObjects objects;
  // The records for the key: those kept for it, or those of the picture painted (again where the
  // kept one allows) and kept with it. A key without a body matches nothing and keeps nothing.
  Records Recorded(TLabel& label, Key key);

private:
  // An object in the kept picture: where its record stands in the records, its place among the
  // label's objects (which go in order of area) and where it may draw.
  struct Drawn {
    const TObject* object;
    qsizetype from, to;
    int areaPlace;
    std::optional<QRect> rect;
  };
  // The label's objects in z-order with their records; none where a record is not known.
  static std::optional<std::vector<Drawn>> listed(const TLabelPrivate& d, const SavedObjects& saved);
  // The body outside the object section is the kept one's.
  bool sameOutsideObjects(const Key& key, const SavedObjects& saved) const;
  // The kept picture painted again where drawn differs from the kept objects, that area in changed
  // (empty: the kept picture as it is); null where the kept picture does not serve (another state
  // or body, or kept objects in another order).
  QImage repainted(TLabelPrivate& d, const Key& key, const SavedObjects& saved, std::vector<Drawn>& drawn,
                   QRect& changed) const;
  static void measure(TLabelPrivate& d, std::vector<Drawn>& drawn);

  Key key_;
  Records records_;
  QImage picture_;
  std::array<std::pair<qint64, qint64>, TIO::kStreamCount> spans_{};
  QByteArray objectRecords_;
  std::vector<Drawn> drawn_;
};

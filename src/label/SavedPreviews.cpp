/*
 * Keeps the last preview picture with its records, the bytes it was made from and the place of
 * each object on it, so that a later save can reuse or partly repaint it. Recorded first compares
 * keys, then has listed match the saved records to the label's objects, and repainted redraw just
 * the area that differs. Where that is not possible, the whole picture is made anew. The kept
 * members describe one and the same save and are replaced together at the end of Recorded.
 */
#include "label/SavedPreviews.h"

#include "core/TDeskTop.h"
#include "label/TLabelPrivate.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Pairs of an object and a value, sorted by the object for lookups.
template <typename T>
class ByObject {
public:
  // Sorted by address, which find's binary search relies on. The pointers find returns point into
  // pairs_ and last as long as this object.
  explicit ByObject(std::vector<std::pair<const TObject*, T>> pairs) : pairs_(std::move(pairs)) {
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const T* find(const TObject* object) const {
    auto at = std::lower_bound(pairs_.begin(), pairs_.end(), object,
                               [](const auto& pair, const TObject* o) { return pair.first < o; });
    return at != pairs_.end() && at->first == object ? &at->second : nullptr;
  }

private:
  std::vector<std::pair<const TObject*, T>> pairs_;
};

}  // namespace

SavedPreviews& SavedPreviews::Of(TLabel& label) { return TLabelPrivate::of(label).Previews; }

SavedPreviews::Records SavedPreviews::Recorded(TLabel& label, Key key) {
  TLabelPrivate& d = TLabelPrivate::of(label);
  // Takes the saved objects and leaves an empty set behind, so what one save noted cannot be used
  // for the next, even when the key matches and the records are returned at once.
  const SavedObjects saved = std::exchange(objects, {});
  if (!key.body.isEmpty() && key == key_)
    return records_;
  std::optional<std::vector<Drawn>> drawn = key.body.isEmpty() ? std::nullopt : listed(d, saved);
  QImage picture;
  QRect changed;
  if (DeskTop.bSavePreview && drawn)
    picture = repainted(d, key, saved, *drawn, changed);
  if (!picture.isNull()) {
    // An empty area means the picture is unchanged and its records still hold. QRect's bottom is
    // the last row inside: rows 10 to 14 are passed as 10 and 15.
    records_ = changed.isEmpty() ? records_ : d.previewRecords(picture, records_, changed.top(), changed.bottom() + 1);
  } else {
    picture = DeskTop.bSavePreview ? d.savedPreview() : QImage();
    records_ = d.previewRecords(picture);
  }
  // The key may be replaced only now, since repainted compares the new one with the old key_.
  key_ = std::move(key);
  // Only a picture whose objects are all known can be painted again.
  picture_ = drawn ? picture : QImage();
  spans_ = saved.spans;
  objectRecords_ = saved.records;
  drawn_ = drawn ? std::move(*drawn) : std::vector<Drawn>();
  // Fills in the rectangles still missing, so that while picture_ is set every entry of drawn_ has
  // one; repainted reads them without a test.
  if (!picture_.isNull())
    measure(d, drawn_);
  return records_;
}

// Gives the objects in z-order, each with its byte range in the saved records and its place in
// Objects. Each record begins where the one before ends: ends of 40 and 100 give 0 to 40 and 40 to
// 100. Gives nothing when the counts differ or an object has no record.
std::optional<std::vector<SavedPreviews::Drawn>> SavedPreviews::listed(const TLabelPrivate& d, const SavedObjects& saved) {
  if (!saved.known || saved.ends.size() != d.Objects.size() || d.ZOrderList.size() != d.Objects.size())
    return std::nullopt;
  std::vector<std::pair<const TObject*, std::pair<qsizetype, qsizetype>>> spans;
  spans.reserve(saved.ends.size());
  qsizetype from = 0;
  for (const auto& [object, end] : saved.ends) {
    spans.emplace_back(object, std::pair(from, end));
    from = end;
  }
  const ByObject<std::pair<qsizetype, qsizetype>> records(std::move(spans));
  std::vector<std::pair<const TObject*, int>> places;
  places.reserve(d.Objects.size());
  for (size_t i = 0; i < d.Objects.size(); ++i)
    places.emplace_back(d.Objects[i], static_cast<int>(i));
  const ByObject<int> areaPlaces(std::move(places));
  std::vector<Drawn> drawn;
  drawn.reserve(d.ZOrderList.size());
  for (const TObject* object : d.ZOrderList) {
    const auto* record = records.find(object);
    const int* place = areaPlaces.find(object);
    if (!record || !place)
      return std::nullopt;
    drawn.push_back({object, record->first, record->second, *place, std::nullopt});
  }
  return drawn;
}

// True when the two saves differ at most inside the object spans. The spans may change length:
// with 100 bytes and a span of 20 to 60 before, 110 bytes and a span of 20 to 70 now still leave
// 20 bytes in front and 40 behind to compare.
bool SavedPreviews::sameOutsideObjects(const Key& key, const SavedObjects& saved) const {
  if (key.state != key_.state || key.body.size() != key_.body.size() || key.body.size() > TIO::kStreamCount)
    return false;
  for (qsizetype n = 0; n < key.body.size(); ++n) {
    const QByteArrayView before = key_.body[n];
    const QByteArrayView now = key.body[n];
    const auto [from, to] = saved.spans[n];
    const auto [keptFrom, keptTo] = spans_[n];
    if (from < 0 || to < from || to > now.size() || keptFrom < 0 || keptTo < keptFrom || keptTo > before.size())
      return false;
    if (from != keptFrom || now.size() - to != before.size() - keptTo)
      return false;
    if (now.first(from) != before.first(keptFrom) || now.sliced(to) != before.sliced(keptTo))
      return false;
  }
  return true;
}

// A null picture means that a full one is needed; the kept picture with an empty changed area
// means that nothing visible differs.
QImage SavedPreviews::repainted(TLabelPrivate& d, const Key& key, const SavedObjects& saved, std::vector<Drawn>& drawn,
                                QRect& changed) const {
  if (picture_.isNull() || key_.body.isEmpty() || !sameOutsideObjects(key, saved))
    return {};
  std::vector<std::pair<const TObject*, size_t>> places;
  places.reserve(drawn_.size());
  for (size_t i = 0; i < drawn_.size(); ++i)
    places.emplace_back(drawn_[i].object, i);
  const ByObject<size_t> kept(std::move(places));
  // The objects kept must stand in the same order, in z-order and in order of area; those whose
  // records differ, that came and that went are painted again where they are drawn or were.
  changed = QRect();
  std::vector<bool> stays(drawn_.size());
  std::vector<std::pair<int, int>> areaPlaces;
  size_t below = 0;
  for (Drawn& now : drawn) {
    const size_t* at = kept.find(now.object);
    // A new object keeps no rectangle and so counts as moved below.
    if (!at)
      continue;
    // The kept objects' old z-order positions must rise strictly. The first one is exempt, as its
    // position may be 0, the starting value of below.
    if (!areaPlaces.empty() && *at <= below)
      return {};
    below = *at;
    stays[*at] = true;
    const Drawn& before = drawn_[*at];
    areaPlaces.emplace_back(now.areaPlace, before.areaPlace);
    // Equal bytes mean the object draws where it did, so its rectangle is taken over. Otherwise
    // its old area must be painted again, and the missing rectangle has its new area measured.
    if (QByteArrayView(objectRecords_).sliced(before.from, before.to - before.from) ==
        QByteArrayView(saved.records).sliced(now.from, now.to - now.from))
      now.rect = before.rect;
    else
      changed |= *before.rect;
  }
  // Sorted by the new places in Objects, the old places must rise too; otherwise two kept objects
  // have changed their order.
  std::sort(areaPlaces.begin(), areaPlaces.end());
  if (!std::is_sorted(areaPlaces.begin(), areaPlaces.end(),
                      [](const auto& a, const auto& b) { return a.second < b.second; }))
    return {};
  for (size_t i = 0; i < drawn_.size(); ++i)
    if (!stays[i])
      changed |= *drawn_[i].rect;
  // Gathered before measure, which fills every missing rectangle and so removes the mark that
  // tells these objects apart.
  std::vector<const Drawn*> moved;
  for (const Drawn& now : drawn)
    if (!now.rect)
      moved.push_back(&now);
  measure(d, drawn);
  for (const Drawn* now : moved)
    changed |= *now->rect;
  changed &= picture_.rect();
  if (changed.isEmpty())
    return picture_;
  // Unchanged objects that reach into the area are included, because they have to be drawn again
  // there along with the changed ones.
  std::unordered_set<const TObject*> meeting;
  for (const Drawn& now : drawn)
    if (now.rect->intersects(changed))
      meeting.insert(now.object);
  return d.repaintedPreview(picture_, changed, meeting);
}

// Where the objects not measured yet may draw.
void SavedPreviews::measure(TLabelPrivate& d, std::vector<Drawn>& drawn) {
  std::vector<const TObject*> objects;
  for (const Drawn& object : drawn)
    if (!object.rect)
      objects.push_back(object.object);
  if (objects.empty())
    return;
  const std::vector<QRect> rects = d.drawnInSavedPreview(objects);
  // The rectangles come in the order the objects were passed, so this loop must skip the same
  // entries as the one that gathered them.
  auto rect = rects.begin();
  for (Drawn& object : drawn)
    if (!object.rect)
      object.rect = *rect++;
}

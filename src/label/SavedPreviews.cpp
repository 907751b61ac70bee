#include "label/SavedPreviews.h"

#include "core/TDeskTop.h"
#include "label/TLabelPrivate.h"

#include <algorithm>
#include <unordered_set>

SavedPreviews& SavedPreviews::Of(TLabel& label) { return TLabelPrivate::of(label).Previews; }

SavedPreviews::Records SavedPreviews::Recorded(TLabel& label, Key key) {
  TLabelPrivate& d = TLabelPrivate::of(label);
  Objects saved = std::exchange(objects, {});
  if (!key.body.isEmpty() && key == key_)
    return records_;
  std::optional<std::vector<Drawn>> drawn =
      key.body.isEmpty() || !saved.known ? std::nullopt : listed(d, std::move(saved.records));
  QImage picture;
  if (DeskTop.bSavePreview) {
    if (drawn)
      picture = repainted(d, key, saved, *drawn);
    if (picture.isNull())
      picture = d.savedPreview();
  }
  records_ = d.previewRecords(picture);
  key_ = std::move(key);
  // Only a picture whose objects are all known can be painted again.
  picture_ = drawn ? picture : QImage();
  spans_ = saved.spans;
  drawn_ = drawn ? std::move(*drawn) : std::vector<Drawn>();
  if (!picture_.isNull())
    measure(d, drawn_);
  return records_;
}

std::optional<std::vector<SavedPreviews::Drawn>> SavedPreviews::listed(const TLabelPrivate& d, ObjectRecords records) {
  if (records.size() != d.Objects.size() || d.ZOrderList.size() != d.Objects.size())
    return std::nullopt;
  std::unordered_map<const TObject*, int> areaPlaces;
  for (size_t i = 0; i < d.Objects.size(); ++i)
    areaPlaces.emplace(d.Objects[i], static_cast<int>(i));
  std::vector<Drawn> drawn;
  drawn.reserve(d.ZOrderList.size());
  for (const TObject* object : d.ZOrderList) {
    auto record = records.find(object);
    auto place = areaPlaces.find(object);
    if (record == records.end() || place == areaPlaces.end())
      return std::nullopt;
    drawn.push_back({object, std::move(record->second), place->second, std::nullopt});
  }
  return drawn;
}

bool SavedPreviews::sameOutsideObjects(const Key& key, const Objects& saved) const {
  if (key.state != key_.state || key.body.size() != key_.body.size())
    return false;
  for (qsizetype n = 0; n < key.body.size(); ++n) {
    const QByteArray& before = key_.body[n];
    const QByteArray& now = key.body[n];
    const auto [from, to] = n < TIO::kStreamCount ? saved.spans[n] : std::pair<qint64, qint64>();
    const auto [keptFrom, keptTo] = n < TIO::kStreamCount ? spans_[n] : std::pair<qint64, qint64>();
    if (from < 0 || to < from || to > now.size() || keptFrom < 0 || keptTo < keptFrom || keptTo > before.size())
      return false;
    if (from != keptFrom || now.size() - to != before.size() - keptTo)
      return false;
    if (QByteArrayView(now).first(from) != QByteArrayView(before).first(keptFrom) ||
        QByteArrayView(now).sliced(to) != QByteArrayView(before).sliced(keptTo))
      return false;
  }
  return true;
}

QImage SavedPreviews::repainted(TLabelPrivate& d, const Key& key, const Objects& saved, std::vector<Drawn>& drawn) const {
  if (picture_.isNull() || key_.body.isEmpty() || !sameOutsideObjects(key, saved))
    return {};
  std::unordered_map<const TObject*, size_t> kept;
  for (size_t i = 0; i < drawn_.size(); ++i)
    kept.emplace(drawn_[i].object, i);
  // The objects kept must stand in the same order, in z-order and in order of area; those whose
  // records differ, that came and that went are painted again where they are drawn or were.
  QRect changed;
  std::vector<bool> stays(drawn_.size());
  std::vector<std::pair<int, int>> areaPlaces;
  size_t below = 0;
  for (Drawn& now : drawn) {
    auto at = kept.find(now.object);
    if (at == kept.end())
      continue;
    const size_t i = at->second;
    if (!areaPlaces.empty() && i <= below)
      return {};
    below = i;
    stays[i] = true;
    const Drawn& before = drawn_[i];
    areaPlaces.emplace_back(now.areaPlace, before.areaPlace);
    if (before.record == now.record)
      now.rect = before.rect;
    else
      changed |= *before.rect;
  }
  std::sort(areaPlaces.begin(), areaPlaces.end());
  if (!std::is_sorted(areaPlaces.begin(), areaPlaces.end(),
                      [](const auto& a, const auto& b) { return a.second < b.second; }))
    return {};
  for (size_t i = 0; i < drawn_.size(); ++i)
    if (!stays[i])
      changed |= *drawn_[i].rect;
  std::vector<Drawn*> moved;
  for (Drawn& now : drawn)
    if (!now.rect)
      moved.push_back(&now);
  measure(d, drawn);
  for (const Drawn* now : moved)
    changed |= *now->rect;
  changed &= picture_.rect();
  if (changed.isEmpty())
    return picture_;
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
  auto rect = rects.begin();
  for (Drawn& object : drawn)
    if (!object.rect)
      object.rect = *rect++;
}

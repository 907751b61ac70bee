#include "label/SavedPreviews.h"

#include "label/TLabelPrivate.h"

const SavedPreviews::Records* SavedPreviews::Find(const Key& key) const {
  return !key.body.isEmpty() && key == key_ ? &records_ : nullptr;
}

void SavedPreviews::Keep(Key key, Records records) {
  key_ = std::move(key);
  records_ = std::move(records);
}

SavedPreviews& SavedPreviews::Of(TLabel& label) { return TLabelPrivate::of(label).Previews; }

/*
 * Maintains the fields and column widths of the wizard's state. In a delimited file a column
 * number picks the field and its width; otherwise the position identifies a field, and the list
 * stays sorted by it.
 */
#include "servers/textsource/MorvaneProps.h"

#include <algorithm>

void TMorvaneProps::AddField(int position, int length, const QString& name, int column, quint8 skip) {
  if (delimited && column >= 1) {
    // One call adds at most one field, so columns must arrive in order from 1, as SplitLine passes
    // them.
    if (fields.size() < size_t(column))
      fields.push_back(TDataField{0, 0, QString(), skip});
    // Fields read from a schema come without widths.
    if (widths.size() < size_t(column))
      widths.resize(size_t(column), 0);
    int& width = widths[size_t(column) - 1];
    // Texts of 4 and 7 characters leave a width of 8.
    width = std::max(width, length + 1);
    return;
  }
  const auto taken = [position](const TDataField& field) { return field.position == position; };
  if (std::any_of(fields.begin(), fields.end(), taken))
    return;
  fields.push_back(TDataField{position, length, name, skip});
  std::stable_sort(fields.begin(), fields.end(),
                   [](const TDataField& a, const TDataField& b) { return a.position < b.position; });
}

void TMorvaneProps::DeleteFieldAt(int position) {
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [position](const TDataField& field) { return field.position == position; });
  if (found != fields.end())
    fields.erase(found);
}

void TMorvaneProps::ClearFields() {
  fields.clear();
  widths.clear();
}

void TMorvaneProps::FreeWizardLists() {
  lines.clear();
  previewLines.clear();
  ClearFields();
  items.clear();
}

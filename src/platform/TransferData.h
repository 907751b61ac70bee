#pragma once
// The data a dialog's list controls exchange with their owner: the strings with a value per
// string and the selection. Plain structures, so that the owner fills and reads them without a
// window.

#include <QString>

#include <cstdint>
#include <vector>

// A combo box: strings, a 32-bit item value per string, the selected index (-1: none).
struct TComboBoxData {
  std::vector<QString> Strings;
  std::vector<std::int32_t> ItemDatas;
  int Selection = -1;

  void AddString(const QString& text, std::int32_t itemData = 0, bool select = false) {
    Strings.push_back(text);
    ItemDatas.push_back(itemData);
    if (select)
      Selection = static_cast<int>(Strings.size()) - 1;
  }
  void Clear() {
    Strings.clear();
    ItemDatas.clear();
    Selection = -1;
  }
  int GetCount() const { return static_cast<int>(Strings.size()); }
  bool HasSelection() const { return Selection >= 0 && Selection < GetCount(); }
  QString GetSelString() const { return HasSelection() ? Strings[static_cast<size_t>(Selection)] : QString(); }
  // The selected entry's item value, or fallback when nothing is selected.
  std::int32_t GetSelItemData(std::int32_t fallback = -1) const {
    return HasSelection() ? ItemDatas[static_cast<size_t>(Selection)] : fallback;
  }
  // Selects the first entry with that item value; false (selection unchanged) when there is none.
  bool SelectItemData(std::int32_t itemData) {
    for (int i = 0; i < GetCount(); ++i) {
      if (ItemDatas[static_cast<size_t>(i)] == itemData) {
        Selection = i;
        return true;
      }
    }
    return false;
  }
  // Selects the first entry equal to the text; false (selection unchanged) when there is none.
  bool SelectString(const QString& text) {
    for (int i = 0; i < GetCount(); ++i) {
      if (Strings[static_cast<size_t>(i)] == text) {
        Selection = i;
        return true;
      }
    }
    return false;
  }
};

// A list box: strings and the selected indices.
struct TListBoxData {
  std::vector<QString> Strings;
  std::vector<int> SelIndices;

  void AddString(const QString& text, bool select = false) {
    Strings.push_back(text);
    if (select)
      SelIndices.push_back(static_cast<int>(Strings.size()) - 1);
  }
  void Clear() {
    Strings.clear();
    SelIndices.clear();
  }
};

// A check box or radio button: 1 checked, 0 clear.
using TCheckState = std::uint16_t;

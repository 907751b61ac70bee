/*
 * Fills list and combo boxes and copies their contents to and from transfer data. In each
 * Transfer, get replaces the data with the box's items and selection, and otherwise the box is
 * cleared and refilled from the data. The combo boxes share TransferComboBox; ids travel as user
 * data on the items.
 */
#include "outside/common/ui/TListBoxes.h"

#include "platform/TModule.h"

#include <algorithm>

TSAListBox::TSAListBox(QWidget* parent, int id) : QListWidget(parent) { setObjectName(QString::number(id)); }

void TSAListBox::Transfer(TListBoxData& data, bool get) {
  if (get) {
    data.Strings.clear();
    data.SelIndices.clear();
    for (int i = 0; i < count(); ++i) {
      data.Strings.push_back(item(i)->text());
      if (item(i)->isSelected())
        data.SelIndices.push_back(i);
    }
    return;
  }
  clear();
  for (const QString& text : data.Strings)
    addItem(text);
  // Selection follows the items because it needs them to exist; indices outside the list are
  // skipped.
  for (int index : data.SelIndices)
    if (index >= 0 && index < count())
      item(index)->setSelected(true);
}

int TIDListBox::AddString(const QString& text, std::int32_t id) {
  // Constructing the item with the box as parent appends it and gives the box ownership, so row
  // can find it.
  auto* added = new QListWidgetItem(text, this);
  added->setData(Qt::UserRole, id);
  return row(added);
}

std::int32_t TIDListBox::GetItemID(int index) const {
  return index >= 0 && index < count() ? item(index)->data(Qt::UserRole).toInt() : -1;
}

void TransferComboBox(QComboBox& box, TComboBoxData& data, bool get) {
  if (get) {
    data.Clear();
    for (int i = 0; i < box.count(); ++i)
      data.AddString(box.itemText(i), box.itemData(i).toInt());
    data.Selection = box.currentIndex();
    return;
  }
  box.clear();
  for (int i = 0; i < data.GetCount(); ++i)
    box.addItem(data.Strings[size_t(i)], data.ItemDatas[size_t(i)]);
  // Needed even without a selection, because adding to an empty combo box makes its first item
  // current.
  box.setCurrentIndex(data.HasSelection() ? data.Selection : -1);
}

TSortedComboBox::TSortedComboBox(QWidget* parent, int id) : QComboBox(parent) { setObjectName(QString::number(id)); }

int TSortedComboBox::AddString(const QString& text, std::int32_t itemData) {
  int index = 0;
  // Equal texts count as smaller, so a new one goes behind them: "b" added to "A", "B", "C" gets
  // index 2. The items must already be in order.
  while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
    ++index;
  insertItem(index, text, itemData);
  return index;
}

void TSortedComboBox::Transfer(TComboBoxData& data, bool get) { TransferComboBox(*this, data, get); }

TExactComboBox::TExactComboBox(QWidget* parent, int id) : QComboBox(parent) { setObjectName(QString::number(id)); }

bool TExactComboBox::SelectExact(const QString& text) {
  const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // findText gives -1 when nothing matches, and that clears the selection.
  setCurrentIndex(index);
  return index >= 0;
}

void TExactComboBox::Transfer(TComboBoxData& data, bool get) { TransferComboBox(*this, data, get); }

TTrComboBox::TTrComboBox(QWidget* parent, int id, const TModule* textModule) : QComboBox(parent), module(textModule) {
  setObjectName(QString::number(id));
}

int TTrComboBox::AddText(int textId) {
  // Without a module the item has an empty text but still carries its id.
  addItem(module ? module->LoadString(textId) : QString(), textId);
  return count() - 1;
}

int TTrComboBox::GetSelTextId() const { return currentIndex() >= 0 ? currentData().toInt() : -1; }

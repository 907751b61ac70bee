#pragma once
// The list and combo boxes of the common library, with the members the program calls. Each carries
// its id as its object name and moves its items and selection to and from the class library's
// transfer data (platform/TransferData.h).
//
// TSAListBox: a list box. TIDListBox: a list box whose items carry an id. TSortedComboBox: a combo
// box that keeps its items in order, without regard to case, and gives the place an item went to.
// TExactComboBox: a combo box that selects only an item equal to the text asked for.
// TTrComboBox: a combo box of texts of the language module, each carrying its text id.

#include "platform/TransferData.h"

#include <QComboBox>
#include <QListWidget>

class TModule;

class TSAListBox : public QListWidget {
  Q_OBJECT
public:
  TSAListBox(QWidget* parent, int id);
  // Items and the selected ones into data (get) or onto the box.
  void Transfer(TListBoxData& data, bool get);
};

class TIDListBox : public TSAListBox {
  Q_OBJECT
public:
  using TSAListBox::TSAListBox;
  int AddString(const QString& text, std::int32_t id);
  // The id of the item; -1 outside the items.
  std::int32_t GetItemID(int index) const;
};

class TSortedComboBox : public QComboBox {
  Q_OBJECT
public:
  TSortedComboBox(QWidget* parent, int id);
  // Inserts the text at its place in the order; gives the place.
  int AddString(const QString& text, std::int32_t itemData = 0);
  void Transfer(TComboBoxData& data, bool get);
};

class TExactComboBox : public QComboBox {
  Q_OBJECT
public:
  TExactComboBox(QWidget* parent, int id);
  // Selects the item equal to the text; false, and nothing selected, when there is none.
  bool SelectExact(const QString& text);
  void Transfer(TComboBoxData& data, bool get);
};

class TTrComboBox : public QComboBox {
  Q_OBJECT
public:
  TTrComboBox(QWidget* parent, int id, const TModule* module);
  // Adds the module's text of textId; the item carries the id.
  int AddText(int textId);
  // The text id of the selected item; -1 without a selection.
  int GetSelTextId() const;

private:
  const TModule* module;
};

// The combo boxes' shared transfer: the items with their data and the selection.
void TransferComboBox(QComboBox& box, TComboBoxData& data, bool get);

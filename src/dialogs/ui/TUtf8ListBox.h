#pragma once
// List and combo boxes whose item texts are UTF-8 bytes. Each keeps a copy of its items' bytes,
// index for index with the control's items, and paints every item from the copy (PaintUtf8Item);
// GetString gives the bytes whole. TUtf8ListBox and TUtf8IDListBox stand on the common library's
// list boxes, TUtf8SortedComboBox and TUtf8ExactComboBox on its combo boxes.
//
// With tab stops an item is up to three columns split at its tabs: the first drawn from UTF-8, the
// other two, as stored bytes in the ANSI code page, at 80 and 95 dialog units. At most 255 bytes of
// the first column are drawn, cut before a character that does not fit whole.
//
// The horizontal extent: TUtf8ListBox widens it for each added item; a deletion sets it to the
// widest remaining item (so it may shrink); clearing the list leaves it.

#include "outside/common/ui/TListBoxes.h"

#include <QByteArray>
#include <QStyledItemDelegate>

#include <type_traits>
#include <utility>
#include <vector>

// The first bytes of a UTF-8 text, at most limit of them, ending with a whole character.
QByteArray Utf8Prefix(const QByteArray& text, int limit);
// The horizontal dialog base unit of a font, in pixels.
int DialogBaseUnitX(const QFont& font);

// What the painting needs of a box.
class Utf8ItemSource {
public:
  static constexpr int kSecondColumn = 80, kThirdColumn = 95;
  static constexpr int kDrawnBytes = 255;

  virtual ~Utf8ItemSource() = default;
  virtual QByteArray ItemText(int index) const = 0;
  virtual bool UsesTabStops() const = 0;
  virtual int GetHorizontalExtent() const = 0;
};

// Draws one item: its background, its columns, the selection colours and the focus rectangle.
void PaintUtf8Item(QPainter& painter, const QStyleOptionViewItem& option, const QWidget& control, int item,
                   const QByteArray& text, bool tabColumns);

class Utf8ItemDelegate : public QStyledItemDelegate {
public:
  Utf8ItemDelegate(QObject* parent, const QWidget& control, const Utf8ItemSource& source)
      : QStyledItemDelegate(parent), control(control), source(source) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  const QWidget& control;
  const Utf8ItemSource& source;
};

template <class Base>
class Utf8Items : public Base, public Utf8ItemSource {
public:
  static constexpr bool kComboBox = std::is_base_of_v<QComboBox, Base>;

  template <class... Args>
  explicit Utf8Items(Args&&... args) : Base(std::forward<Args>(args)...) {
    auto* delegate = new Utf8ItemDelegate(this, *this, *this);
    Base::setItemDelegate(delegate);
  }

  // Adds or inserts through the control and puts the bytes at the index it gives; a negative
  // index, and the copy unchanged, when the control refuses.
  int AddString(const QByteArray& text) { return InsertString(text, -1); }
  int InsertString(const QByteArray& text, int index);
  int DeleteString(int index);
  void ClearList() {
    Base::clear();
    Items.clear();
  }
  // The whole bytes of the item into text and their length; -1 (text untouched) for a bad index.
  int GetString(QByteArray& text, int index) const {
    if (index < 0 || index >= int(Items.size()))
      return -1;
    text = Items[size_t(index)];
    return int(text.size());
  }
  int GetCount() const { return int(Items.size()); }

  void SetUseTabStops(bool use) { bTabStops = use; }
  QByteArray ItemText(int index) const override {
    QByteArray text;
    GetString(text, index);
    return text;
  }
  bool UsesTabStops() const override { return bTabStops; }
  int GetHorizontalExtent() const override { return HorizontalExtent; }

protected:
  // Widens the extent for the text.
  void UpdateWidth(const QByteArray& text) { HorizontalExtent = std::max(HorizontalExtent, measure(text)); }

private:
  int measure(const QByteArray& text) const;
  int controlInsert(const QByteArray& text, int index);
  void controlDelete(int index);

  std::vector<QByteArray> Items;
  bool bTabStops = false;
  int HorizontalExtent = 0;
};

class TUtf8ListBox : public Utf8Items<TSAListBox> {
public:
  using Utf8Items::Utf8Items;
  int AddString(const QByteArray& text) { return InsertString(text, -1); }
  int InsertString(const QByteArray& text, int index) {
    const int at = Utf8Items::InsertString(text, index);
    if (at >= 0)
      UpdateWidth(text);
    return at;
  }
};

using TUtf8IDListBox = Utf8Items<TIDListBox>;
using TUtf8SortedComboBox = Utf8Items<TSortedComboBox>;
using TUtf8ExactComboBox = Utf8Items<TExactComboBox>;

// Measures the bytes as narrow text in the box's font, with the margin.
int Utf8ItemWidth(const QWidget& box, const QByteArray& text);

template <class Base>
int Utf8Items<Base>::measure(const QByteArray& text) const {
  return Utf8ItemWidth(*this, text);
}

template <class Base>
int Utf8Items<Base>::controlInsert(const QByteArray& text, int index) {
  const QString shown = QString::fromUtf8(text);
  if constexpr (std::is_base_of_v<TSortedComboBox, Base>) {
    return Base::AddString(shown);  // the order decides the place
  } else if constexpr (kComboBox) {
    const int at = index < 0 ? Base::count() : index;
    Base::insertItem(at, shown);
    return at;
  } else {
    auto* item = new QListWidgetItem(shown);
    Base::insertItem(index < 0 ? Base::count() : index, item);
    return Base::row(item);
  }
}

template <class Base>
int Utf8Items<Base>::InsertString(const QByteArray& text, int index) {
  if (index > int(Items.size()))
    return -1;
  const int at = controlInsert(text, index);
  if (at >= 0)
    Items.insert(Items.begin() + at, text);
  return at;
}

template <class Base>
void Utf8Items<Base>::controlDelete(int index) {
  if constexpr (kComboBox)
    Base::removeItem(index);
  else
    delete Base::takeItem(index);
}

template <class Base>
int Utf8Items<Base>::DeleteString(int index) {
  if (index < 0 || index >= int(Items.size()))
    return -1;
  controlDelete(index);
  Items.erase(Items.begin() + index);
  HorizontalExtent = 0;
  for (const QByteArray& text : Items)
    HorizontalExtent = std::max(HorizontalExtent, measure(text));
  return int(Items.size());
}

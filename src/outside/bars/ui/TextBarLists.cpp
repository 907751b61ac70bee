#include "outside/bars/ui/TextBarLists.h"

#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

namespace {

void PostToTextBar(int command) {
  BarsMessage::Post(reinterpret_cast<QObject*>(ToolbarLibrary().TextBarTarget()), BarsMessage::kCommand,
                    static_cast<quintptr>(command));
}

}  // namespace

TextBarList::TextBarList(Kind kind, QWidget* parent) : QComboBox(parent), ListKind(kind) {
  setObjectName(kind == Fonts ? QStringLiteral("FontList") : QStringLiteral("SizeList"));
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMinimumContentsLength(kind == Fonts ? 16 : 4);
  Refill();
  connect(this, &QComboBox::activated, this, &TextBarList::Chosen);
  connect(lineEdit(), &QLineEdit::returnPressed, this, &TextBarList::Typed);
  // A size typed and left without Enter is taken as on Enter, where a size the list lacks was dropped
  // while the box went on showing it; a box left untouched changes nothing.
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (lineEdit()->isModified())
      Typed();
  });
  Listener = ToolbarLibrary().AddListener([this] { Refill(); });
}

TextBarList::~TextBarList() { ToolbarLibrary().RemoveListener(Listener); }

void TextBarList::Refill() {
  const QSignalBlocker blocker(this);
  const VBarsLibrary& library = ToolbarLibrary();
  QStringList entries;
  if (ListKind == Fonts)
    for (const VBarsLibrary::FontEntry& entry : library.FontList())
      entries << entry.name;
  else
    for (const QString& size : library.SizeList())
      entries << size;
  // The library tells of every change of the bars (a button enabled after a save, for one): a
  // list that shows its entries already is not filled again, nor its text set again.
  if (entries != Shown) {
    clear();
    addItems(entries);
    Shown = std::move(entries);
  }
  const int selected =
      static_cast<int>(ListKind == Fonts ? library.TextBarGetFontSelIndex() : library.TextBarGetSizeSelIndex());
  if (selected != currentIndex())
    setCurrentIndex(selected);
  const QString text = ListKind == Fonts ? library.TextBarFontText() : library.TextBarGetSizeText();
  if (text != currentText())
    setEditText(text);
}

void TextBarList::Chosen(int index) {
  VBarsLibrary& library = ToolbarLibrary();
  if (ListKind == Fonts) {
    library.TextBarSetFontSelIndex(index);
    PostToTextBar(kFontCommand);
  } else {
    library.TextBarSetSizeSelIndex(index);
    PostToTextBar(kSizeCommand);
  }
}

// A typed size that is listed selects its entry; any other stays the edit text.
void TextBarList::Typed() {
  if (ListKind != Sizes)
    return;
  lineEdit()->setModified(false);
  VBarsLibrary& library = ToolbarLibrary();
  const QString text = currentText();
  const long index = library.TextBarGetSizeIndex(text);
  if (index >= 0)
    library.TextBarSetSizeSelIndex(static_cast<int>(index));
  else
    library.TextBarSetSizeText(text);
  PostToTextBar(kSizeCommand);
}

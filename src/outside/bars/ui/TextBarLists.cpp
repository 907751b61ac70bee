#include "outside/bars/ui/TextBarLists.h"

#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"

#include <QLineEdit>
#include <QSignalBlocker>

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
  clear();
  addItems(entries);
  const long selected = ListKind == Fonts ? library.TextBarGetFontSelIndex() : library.TextBarGetSizeSelIndex();
  setCurrentIndex(static_cast<int>(selected));
  setEditText(ListKind == Fonts ? library.TextBarFontText() : library.TextBarGetSizeText());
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
  VBarsLibrary& library = ToolbarLibrary();
  const QString text = currentText();
  const long index = library.TextBarGetSizeIndex(text);
  if (index >= 0)
    library.TextBarSetSizeSelIndex(static_cast<int>(index));
  else
    library.TextBarSetSizeText(text);
  PostToTextBar(kSizeCommand);
}

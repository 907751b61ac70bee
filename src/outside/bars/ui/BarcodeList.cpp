/*
 * Keeps a drop-down button in step with the toolbar library. The constructor fills the menu once
 * and registers Refill as a listener, so later changes in the library reach the button through the
 * same path. A chosen entry changes nothing here: it only posts its type to the target.
 */
#include "outside/bars/ui/BarcodeList.h"

#include "outside/bars/ShippedPictures.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

QIcon KindPicture(bool twoDimensional) {
  return QIcon(ShippedPicturePath(QLatin1String(twoDimensional ? "barcode-2d" : "tool-barcode")));
}

}  // namespace

BarcodeList::BarcodeList(QObject* target, const QString& hint, QWidget* parent)
    : QToolButton(parent), Target(target) {
  setObjectName(QStringLiteral("BarcodeList"));
  setIcon(KindPicture(false));
  setToolTip(hint);
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setMenu(new QMenu(this));
  // Needs the menu set above, which Refill clears and fills.
  Refill();
  Listener = ToolbarLibrary().AddListener([this] { Refill(); });
}

// The listener holds this object's pointer, so it must go before the object does.
BarcodeList::~BarcodeList() { ToolbarLibrary().RemoveListener(Listener); }

QAction* BarcodeList::EntryOf(int type) const {
  for (QAction* entry : menu()->actions())
    if (entry->data().toInt() == type)
      return entry;
  return nullptr;
}

// The menu is made again only when the list changes.
void BarcodeList::Refill() {
  const VBarsLibrary& library = ToolbarLibrary();
  // Set before the early return below, because the tool's state can change while the list stays
  // the same.
  setEnabled(library.StateOf(kBarcodeTool).enabled);
  QStringList entries;
  for (const VBarsLibrary::BarcodeDescription& barcode : library.BarcodeList())
    entries << QStringLiteral("%1 %2 %3").arg(barcode.type).arg(barcode.twoDimensional).arg(barcode.name);
  if (entries == Shown)
    return;
  Shown = entries;
  menu()->clear();
  for (const VBarsLibrary::BarcodeDescription& barcode : library.BarcodeList()) {
    QAction* entry = menu()->addAction(KindPicture(barcode.twoDimensional), barcode.name);
    entry->setData(barcode.type);
    const int type = barcode.type;
    connect(entry, &QAction::triggered, this,
            [this, type] { BarsMessage::Post(Target, BarsMessage::kSidebarNewBarcode, static_cast<quintptr>(type)); });
  }
}

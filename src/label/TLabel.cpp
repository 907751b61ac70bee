#include "label/TLabel.h"
#include "label/TLabelPrivate.h"
#include "label/LabelContents.h"
#include "label/TUndoData.h"

#include "database/TVoraDatabase.h"
#include "core/TDeskTop.h"
#include "core/Globals.h"
#include "core/TExportDef.h"
#include "core/TProdInfo.h"
#include "functions/TOperator.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/TPrintDC.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"
#include "platform/DevMode.h"
#include "platform/TDocManager.h"
#include "platform/TDocument.h"
#include "core/RunLog.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "text/TOnScreenEdit.h"
#include "text/TVoraRichEdit.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

TLabel::TLabel(bool stock)
    : Variables(this), d(std::make_unique<TLabelPrivate>(*this)), Operators(this), Supervisor(std::make_unique<TSVisor>()) {
  Settings.OwnerLabel = this;
  LabelColor = DeskTop.clrLabel;
  CurrUnit = DeskTop.nCurrentUnit;
  bStock = stock;
  // A stock takes the orientation of its printer, portrait while the printer has no DEVMODE yet.
  if (bStock) {
    const DevMode* devMode = Printer.GetSetup().GetDevMode();
    Orientation = static_cast<short>(devMode ? devMode->orientation() : DevMode::DMORIENT_PORTRAIT);
  }
  if (BarServerBase)
    BarServer = std::make_unique<TLabelBarServer>(BarServerBase.get());
  UpdateFormats();
  ScreenXY.SetupRes(96, 96);
  PrinterXY.SetupRes(ResX, ResY);
  BitmapXY.SetupRes(ResX, ResY);
  LoadDefaults();
  // A stock fits as many labels across and down as the page holds.
  if (bStock)
    Settings.WebX = Settings.WebY = -1;
  // A label about to be read from its file binds the file's printer: the default printer, which may
  // be the spooler's to ask, is bound only when the file's cannot be (LoadPrinterBinding).
  if (!TDocManager::MakingDocumentToOpen())
    d->bindDefaultPrinter();
  WriteLog("TLabel Constructor \r\n");
}

void TLabelPrivate::bindDefaultPrinter() {
  try {
    q.Printer.SetVoraPrinter(GetDefaultCXPrinter());
  } catch (const TXOwl&) {
    return;  // no printer bound; printer binding reports it later
  }
  if (!q.BarServer)
    return;
  try {
    q.BarServer->SetPrinterA(&q.Printer, q.Settings.bUseLabelDriver);
  } catch (const std::exception&) {
    // the barcode engine finds its printer again at the next printer change
  }
}

void TLabel::SetPrnDC(std::unique_ptr<TPrintDC> dc) { PrnDC = std::move(dc); }

QString TLabel::GetDocPath() const { return Document ? Document->GetDocPath() : QString(); }

bool TLabel::IsDirty() const { return Document && Document->IsDirty(); }

void TLabel::SetDirty(bool dirty) {
  if (Document)
    Document->SetDirty(dirty);
}

TLabel::~TLabel() {
  WriteLog("TLabel Destructor \r\n");
  BgPicture.reset();
  // Lookups of the data view hold their cursors and connections until closed.
  EndDataView();
  StockLink.RemoveTempStockFiles();
  // A text being typed goes back on the label first, and is deleted with the rest.
  EndOnScreenEdit();
  // The rich-text editor refers to its object.
  RichEdit.reset();
  PrnDC.reset();
  d->ExportDef.reset();
  // Undo copies and objects refer to variables and formats, so they go before them.
  UndoRing.Clear();
  d->clearContents();
  // The formats are the program's (GlobFormats): the list lets them go without deleting them.
  Formats.clear();
  BarServer.reset();
}

TLabelPrivate::TLabelPrivate(TLabel& label) : q(label) {}

TLabelPrivate::~TLabelPrivate() = default;

void TLabelPrivate::clearContents() {
  q.Selection.clear();
  q.ZOrderList.clear();
  FreeContents(q.Objects, q.Operators, q.Variables);
  q.Databases.clear();
  q.ObjectCount = 1;
}

void TLabel::SetStock() {
  bStock = true;
  d->clearContents();
  Formats.clear();
}

TObject* TLabel::FindObject(const QByteArray& name) const {
  auto found = std::find_if(Objects.begin(), Objects.end(), [&](const TObject* o) { return o->Name == name; });
  return found == Objects.end() ? nullptr : *found;
}

TObject* TLabel::FindObject(int id) const {
  auto found = std::find_if(Objects.begin(), Objects.end(), [id](const TObject* o) { return o->ID == id; });
  return found == Objects.end() ? nullptr : *found;
}

void TLabel::Select(TObject* object, bool on) {
  object->SelState = on ? TObject::Selected : TObject::NotSelected;
  const bool listed = std::find(Selection.begin(), Selection.end(), object) != Selection.end();
  if (on && !listed)
    TLabelPrivate::insertByArea(Selection, object);
  if (!on)
    std::erase(Selection, object);
}

void TLabel::Unselect() {
  // Groups last, so that a group sees its members already deselected.
  std::stable_partition(Selection.begin(), Selection.end(),
                        [](const TObject* o) { return o->Kind != TObject::KindGroup; });
  for (TObject* object : Selection)
    object->SelState = TObject::NotSelected;
  Selection.clear();
}

int TLabel::NumOfSelectedObjects(int kind) const {
  return static_cast<int>(std::count_if(Selection.begin(), Selection.end(),
                                        [kind](const TObject* o) { return o->Kind == kind; }));
}

void TLabel::RebuildGroups() {
  std::vector<TGroup*> groups;
  for (TObject* object : Objects)
    if (auto* group = dynamic_cast<TGroup*>(object))
      groups.push_back(group);
  for (TGroup* group : groups) {
    if (!group->TakeMembersFromNames()) {
      DetachObject(group, true);
      continue;
    }
    // Its size changes with its members: it takes its place in the objects list again.
    DetachObject(group, false);
    group->Update();
    AttachObject(group);
  }
}

void TLabel::SetSize(int32_t width, int32_t height) {
  Settings.LabelSizeX = width;
  Settings.LabelSizeY = height;
}

void TLabel::SetBands(bool multiband, int count, int32_t gap) {
  bMultiband = multiband;
  nBands = count;
  BandGap = gap;
}

void TLabel::SetRes(int x, int y) {
  ResX = x;
  ResY = y;
  PrinterXY.SetupRes(x, y);
  BitmapXY.SetupRes(x, y);
}

bool TLabel::TakeSuppressDefaults() {
  const bool was = bSuppressDefaults;
  bSuppressDefaults = false;
  return was;
}

void TLabel::UpdateFormats() {
  for (const auto& format : GlobFormats) {
    if (!FindFormat(format->ID)) {
      auto at = std::upper_bound(Formats.begin(), Formats.end(), format->ID,
                                 [](int id, const TFormat* f) { return id < f->ID; });
      Formats.insert(at, format.get());
    }
  }
  for (TVar* var : Variables)
    var->ResolveFormat();
}

TFormat* TLabel::FindFormat(int id) const {
  auto found = std::find_if(Formats.begin(), Formats.end(), [id](const TFormat* f) { return f->ID == id; });
  return found == Formats.end() ? nullptr : *found;
}

TExportDef* TLabel::GetExportDef() {
  if (!d->ExportDef) {
    TExportDriver driver{[this] { return Supervisor->GetGeneralData(); }, [this] { return Supervisor->GetExportQuery(); }};
    d->ExportDef = std::make_unique<TExportDef>(std::move(driver), DeskTop.sSystemDir);
    if (!d->ExportDef->ReadConfigFile())
      d->ExportDef->AllowAll();
  }
  return d->ExportDef.get();
}

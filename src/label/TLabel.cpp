/*
 * Builds and tears down a label and gives access to the state it keeps in its private part, d.
 * Construction sets up settings, transforms, formats and defaults before a printer is bound;
 * destruction releases what refers to other parts before those parts go, and shares its emptying
 * step with the conversion to a stock. Selection steps keep an object's own state and the
 * selection list in agreement, and the format list borrows its entries from GlobFormats, sorted by
 * ID. The plain setters towards the end only store a value: no layout, redrawing or dirty mark
 * follows from them.
 */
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

// The order counts: the two -1 values are set after LoadDefaults so that nothing read there
// replaces them, and the barcode server exists before the default printer is bound, because
// bindDefaultPrinter hands the printer on to it.
TLabel::TLabel(bool stock, bool toBeLoaded)
    : d(std::make_unique<TLabelPrivate>(*this)) {
  d->Settings.OwnerLabel = this;
  d->LabelColor = DeskTop.clrLabel;
  d->CurrUnit = DeskTop.nCurrentUnit;
  d->bStock = stock;
  // A stock takes the orientation of its printer, portrait while the printer has no DEVMODE yet.
  if (d->bStock) {
    const DevMode* devMode = d->Printer.GetSetup().GetDevMode();
    d->Orientation = static_cast<short>(devMode ? devMode->orientation() : DevMode::DMORIENT_PORTRAIT);
  }
  if (BarServerBase)
    d->BarServer = std::make_unique<TLabelBarServer>(BarServerBase.get());
  UpdateFormats();
  // The screen transform is fixed at 96 dots per inch; the printer and bitmap ones start at the
  // resolution in d and follow it later through SetRes.
  ScreenXY.SetupRes(96, 96);
  PrinterXY.SetupRes(d->ResX, d->ResY);
  BitmapXY.SetupRes(d->ResX, d->ResY);
  LoadDefaults();
  // A stock fits as many labels across and down as the page holds.
  if (d->bStock)
    d->Settings.WebX = d->Settings.WebY = -1;
  if (!toBeLoaded)
    d->bindDefaultPrinter();
  WriteLog("TLabel Constructor \r\n");
}

// The two failures are kept apart. Without a default printer the barcode server is not told of one
// either; when only the barcode engine fails, the printer stays bound. Neither stops the label
// from being constructed.
void TLabelPrivate::bindDefaultPrinter() {
  try {
    Printer.SetVoraPrinter(GetDefaultCXPrinter());
  } catch (const TXOwl&) {
    return;  // no printer bound; printer binding reports it later
  }
  if (!BarServer)
    return;
  try {
    BarServer->SetPrinterA(&Printer, Settings.bUseLabelDriver);
  } catch (const std::exception&) {
    // the barcode engine finds its printer again at the next printer change
  }
}

// Replacing the context destroys the previous one, so a pointer obtained earlier from GetPrnDC
// must not be used after this call.
void TLabel::SetPrnDC(std::unique_ptr<TPrintDC> dc) { d->PrnDC = std::move(dc); }

QString TLabel::GetDocPath() const { return d->Document ? d->Document->GetDocPath() : QString(); }

bool TLabel::IsDirty() const { return d->Document && d->Document->IsDirty(); }

void TLabel::SetDirty(bool dirty) {
  if (d->Document)
    d->Document->SetDirty(dirty);
}

TLabel::~TLabel() {
  WriteLog("TLabel Destructor \r\n");
  BgPicture.reset();
  // Lookups of the data view hold their cursors and connections until closed.
  EndDataView();
  d->StockLink.RemoveTempStockFiles();
  // A text being typed goes back on the label first, and is deleted with the rest.
  EndOnScreenEdit();
  // The rich-text editor refers to its object.
  d->RichEdit.reset();
  d->PrnDC.reset();
  // The export definition's callbacks capture this label and read its supervisor, so it goes while
  // d is still whole.
  d->ExportDef.reset();
  // Undo copies and objects refer to variables and formats, so they go before them.
  d->UndoRing.Clear();
  d->clearContents();
  // The formats are the program's (GlobFormats): the list lets them go without deleting them.
  d->Formats.clear();
  // The server may have been given the address of d's printer, so it is released here, before d
  // and the printer in it are destroyed.
  d->BarServer.reset();
}

// Runs while the label's own d is still being initialised: the lists may keep the label's address,
// but nothing built here may call a label member that goes through d.
TLabelPrivate::TLabelPrivate(TLabel& label)
    : label_(label), Variables(&label), Operators(&label), Supervisor(std::make_unique<TSVisor>()) {}

// Defaulted here rather than in the header because deleting what a unique_ptr holds, such as the
// supervisor, needs its complete type.
TLabelPrivate::~TLabelPrivate() = default;

// The selection, z-order and name index refer to objects without owning them, so they are emptied
// before FreeContents takes the objects themselves. ObjectCount restarts at 1, not 0, so it is not
// the length of the list.
void TLabelPrivate::clearContents() {
  Selection.clear();
  ZOrderList.clear();
  KindCounts.clear();
  NameIndex.reset();
  FreeContents(Objects, Operators, Variables);
  Databases.clear();
  ObjectCount = 1;
}

void TLabel::SetStock() {
  d->bStock = true;
  d->clearContents();
  // Drops only the borrowed pointers. FindFormat answers null for any ID until UpdateFormats fills
  // the list again.
  d->Formats.clear();
}

// The object must not be null. Selecting twice leaves one entry, since a duplicate would make
// counts and walks meet the object twice; deselecting an unlisted object changes only its state.
void TLabel::Select(TObject* object, bool on) {
  object->SelState = on ? TObject::Selected : TObject::NotSelected;
  const bool listed = std::find(d->Selection.begin(), d->Selection.end(), object) != d->Selection.end();
  if (on && !listed)
    TLabelPrivate::insertByArea(d->Selection, object);
  if (!on)
    std::erase(d->Selection, object);
}

void TLabel::Unselect() {
  // Groups last, so that a group sees its members already deselected.
  std::stable_partition(d->Selection.begin(), d->Selection.end(),
                        [](const TObject* o) { return o->Kind != TObject::KindGroup; });
  // States are set directly, because Select(object, false) would erase from the list being walked.
  for (TObject* object : d->Selection)
    object->SelState = TObject::NotSelected;
  d->Selection.clear();
}

int TLabel::NumOfSelectedObjects(int kind) const {
  return static_cast<int>(std::count_if(d->Selection.begin(), d->Selection.end(),
                                        [kind](const TObject* o) { return o->Kind == kind; }));
}

// The groups are collected first because detaching and attaching change the objects list, which
// would upset a walk over it. Each group is resized only while off the list, whose order depends
// on area.
void TLabel::RebuildGroups() {
  std::vector<TGroup*> groups;
  for (TObject* object : d->Objects)
    if (auto* group = dynamic_cast<TGroup*>(object))
      groups.push_back(group);
  for (TGroup* group : groups) {
    if (!group->TakeMembersFromNames()) {
      // The group is deleted here, so the loop goes on without touching the pointer again.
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
  d->Settings.LabelSizeX = width;
  d->Settings.LabelSizeY = height;
}

void TLabel::SetBands(bool multiband, int count, int32_t gap) {
  d->bMultiband = multiband;
  d->nBands = count;
  d->BandGap = gap;
}

// Change the resolution through here: writing ResX or ResY alone would leave both transforms
// converting at the old one.
void TLabel::SetRes(int x, int y) {
  d->ResX = x;
  d->ResY = y;
  PrinterXY.SetupRes(x, y);
  BitmapXY.SetupRes(x, y);
}

bool TLabel::TakeSuppressDefaults() {
  const bool was = d->bSuppressDefaults;
  d->bSuppressDefaults = false;
  return was;
}

// Adds the formats whose ID is missing and removes none, so a repeated call adds nothing and an
// entry already holding an ID keeps it.
void TLabel::UpdateFormats() {
  for (const auto& format : GlobFormats) {
    if (!FindFormat(format->ID)) {
      // Finds the first entry with a larger ID: with 1, 3 and 7 listed, a new 5 goes in before 7.
      // This relies on the list being sorted already.
      auto at = std::upper_bound(d->Formats.begin(), d->Formats.end(), format->ID,
                                 [](int id, const TFormat* f) { return id < f->ID; });
      d->Formats.insert(at, format.get());
    }
  }
  // Takes the label's own list, not GetVariables, so variables of a running paste are left alone.
  for (TVar* var : d->Variables)
    var->ResolveFormat();
}

TFormat* TLabel::FindFormat(int id) const {
  auto found = std::find_if(d->Formats.begin(), d->Formats.end(), [id](const TFormat* f) { return f->ID == id; });
  return found == d->Formats.end() ? nullptr : *found;
}

TExportDef* TLabel::GetExportDef() {
  if (!d->ExportDef) {
    // The callbacks look the supervisor up at each call instead of keeping its address.
    TExportDriver driver{[this] { return d->Supervisor->GetGeneralData(); }, [this] { return d->Supervisor->GetExportQuery(); }};
    d->ExportDef = std::make_unique<TExportDef>(std::move(driver), DeskTop.sSystemDir);
    // Tried once: after a failed read the allow-all definition stays for the life of the label.
    if (!d->ExportDef->ReadConfigFile())
      d->ExportDef->AllowAll();
  }
  return d->ExportDef.get();
}

// While a paste is under way callers are sent to its list; code here that must reach the label's
// own variables uses d->Variables.
TVars& TLabel::GetVariables() { return d->PasteVariables ? *d->PasteVariables : d->Variables; }

TOperators& TLabel::GetOperators() { return d->Operators; }

const TOperators& TLabel::GetOperators() const { return d->Operators; }

int TLabel::GetCurrentPage() const { return d->Settings.CurrentPart; }

void TLabel::SetCurrentPage(int page) { d->Settings.CurrentPart = page; }

int TLabel::GetCurrentSide() const { return d->Settings.CurrentSide; }

void TLabel::SetCurrentSide(int side) { d->Settings.CurrentSide = side; }

int32_t TLabel::GetWidth() const { return d->Settings.LabelSizeX; }

int32_t TLabel::GetHeight() const { return d->Settings.LabelSizeY; }

bool TLabel::IsVariableLength() const { return d->Settings.bVariableLabelSize; }

void TLabel::SetVariableLength(bool on) { d->Settings.bVariableLabelSize = on; }

int32_t TLabel::GetDefaultQuantity() const { return d->Settings.DefaultQuantity; }

void TLabel::SetDefaultQuantity(int32_t quantity) { d->Settings.DefaultQuantity = quantity; }

bool TLabel::IsLandscape() const { return d->bLandscape; }

void TLabel::SetLandscape(bool on) { d->bLandscape = on; }

bool TLabel::IsMultiband() const { return d->bMultiband; }

int TLabel::GetBandCount() const { return d->nBands; }

int32_t TLabel::GetBandGap() const { return d->BandGap; }

int TLabel::GetUnit() const { return d->Settings.LabelDimensions; }

// The unit of the values is the label's current unit too, the one its record keeps as "CurrUnit".
void TLabel::SetUnit(int unit) {
  d->Settings.LabelDimensions = unit;
  d->CurrUnit = unit;
}

int TLabel::GetResX() const { return d->ResX; }

int TLabel::GetResY() const { return d->ResY; }

void TLabel::SetSuppressDefaults(bool on) { d->bSuppressDefaults = on; }


void TLabel::SetUnresolvedVariables(bool on) { d->bUnresolvedVariables = on; }

// The list can be changed through this reference; whoever inserts must keep it sorted by ID for
// UpdateFormats.
std::vector<TFormat*>& TLabel::GetFormats() { return d->Formats; }

std::vector<std::unique_ptr<TVoraDatabase>>& TLabel::GetDatabases() { return d->Databases; }

bool TLabel::GetTextForm() const { return d->bTextForm; }

void TLabel::SetTextForm(bool on) { d->bTextForm = on; }

HWND TLabel::GetParent() const { return d->ParentWindow; }

void TLabel::SetParent(HWND window) { d->ParentWindow = window; }

TDocument* TLabel::GetDocument() const { return d->Document; }

void TLabel::SetDocument(TDocument* document) { d->Document = document; }

bool TLabel::IsStock() const { return d->bStock; }

short TLabel::GetOrientation() const { return d->Orientation; }

bool TLabel::IsNewLabel() const { return d->bNewLabel; }

void TLabel::SetNewLabel(bool on) { d->bNewLabel = on; }

// Writing the unit through this reference bypasses SetUnit and leaves CurrUnit behind.
TLabelSettings& TLabel::GetSettings() { return d->Settings; }

const TLabelSettings& TLabel::GetSettings() const { return d->Settings; }

TVoraPrinter& TLabel::GetPrinter() { return d->Printer; }

const TVoraPrinter& TLabel::GetPrinter() const { return d->Printer; }

TRFIDTag& TLabel::GetRFIDTag() { return d->RFIDTag; }

TKestraWrapper& TLabel::GetKestraWrapper() { return d->KestraWrapper; }

const TKestraWrapper& TLabel::GetKestraWrapper() const { return d->KestraWrapper; }

int TLabel::GetVersion() const { return d->Version; }

void TLabel::SetVersion(int version) { d->Version = version; }

int TLabel::GetWriterGeneration() const { return d->WriterGeneration; }

void TLabel::SetWriterGeneration(int generation) { d->WriterGeneration = generation; }

bool TLabel::GetUpdateFlag() const { return d->bUpdate; }

void TLabel::SetUpdateFlag(bool on) { d->bUpdate = on; }

bool TLabel::GetDataViewFlag() const { return d->bDataView; }

void TLabel::SetDataViewFlag(bool on) { d->bDataView = on; }

bool TLabel::GetPreviewFlag() const { return d->bPreview; }

void TLabel::SetPreviewFlag(bool on) { d->bPreview = on; }

bool TLabel::Get_LocalActiveX() const { return d->bLocalActiveX; }

void TLabel::Set_LocalActiveX(bool on) { d->bLocalActiveX = on; }

// A const label still hands out a changeable supervisor, because the constness of d stops at the
// pointer that holds it.
TSVisor& TLabel::GetSupervisor() const { return *d->Supervisor; }

TPrintDC* TLabel::GetPrnDC() const { return d->PrnDC.get(); }

bool TLabel::IsCopying() const { return d->bCopying; }

void TLabel::SetCopying(bool copying) { d->bCopying = copying; }


TLabelBarServer* TLabel::GetBarServer() const { return d->BarServer.get(); }

LabelStockLayout& TLabel::GetStockLayout() { return d->StockLayout; }

const LabelStockLayout& TLabel::GetStockLayout() const { return d->StockLayout; }

LabelStockLink& TLabel::GetStockLink() { return d->StockLink; }

const LabelStockLink& TLabel::GetStockLink() const { return d->StockLink; }

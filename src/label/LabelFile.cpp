// The label record as a whole: the header of each form (the binary label's signature and
// versions, a stock's inline preview, the text form's "GENERAL" section), the settings record, the
// printer binding and the body sections. The tail of numbered streams is in LabelFileTail.cpp, the
// fix-ups after reading the body in LabelFileFixUps.cpp; docs/label-document.md gives the rows.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "database/TVoraDatabase.h"
#include "functions/TOperator.h"
#include "functions/TSeekOperator.h"
#include "objects/TGraphics.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "variables/TVar.h"

namespace {

constexpr const char* kLabelFileSignature = "Quintaral";
constexpr int kLabelFileSignatureSize = 10;
constexpr const char* kLabelFileProductName = "Corvane";
constexpr int kLabelFileProductNameSize = 20;
constexpr const char* kLabelFileProfileIOFailedText = "Error creating profile IO. Please report error to Quendal";
constexpr int kLabelFileLabelLevelStream = 5;
// Versions that brought parts of the record.
constexpr int kLabelFileFirstVersionWithPreview = 21;
constexpr int kLabelFileFirstVersionWithVariables = 3;
constexpr int kLabelFileFirstVersionWithFunctions = 4;
constexpr int kLabelFileFirstVersionWithDatabases = 6;
constexpr int kLabelFileLastVersionWithDatabases = 24;
// A text-form label without a version is of this one.
constexpr int kLabelFileUnversionedTextForm = 24;
// The label shows data-view values ("Variable View Mode" 1).
constexpr int kLabelFileDataView = 1;
// The printer object's error of a label without a default printer of its own.
constexpr int kLabelFileNoDefaultPrinter = 4104;

// A label that shows data-view values writes its placeholders: the values are recomputed without
// the data view for the save (the preference itself is kept), and again with it afterwards.
class LabelFileDataViewPause {
public:
  explicit LabelFileDataViewPause(TLabel& label) : label_(label), active_(label.GetLastDataViewMode() == kLabelFileDataView) {
    if (!active_)
      return;
    const int saved = DeskTop.nVariableViewMode;
    DeskTop.nVariableViewMode = 0;
    label_.UpdateUnknownValues(nullptr, true, true);
    DeskTop.nVariableViewMode = saved;
  }
  ~LabelFileDataViewPause() {
    if (active_)
      label_.UpdateUnknownValues(nullptr, true, true);
  }
  LabelFileDataViewPause(const LabelFileDataViewPause&) = delete;
  LabelFileDataViewPause& operator=(const LabelFileDataViewPause&) = delete;

private:
  TLabel& label_;
  bool active_;
};

}  // namespace

std::unique_ptr<TProfileIO> TLabel::MakeProfileIO(const QString& path) {
  try {
    return std::make_unique<TProfileIO>(path);
  } catch (const TIOError&) {
    throw TXOwl(QString::fromLatin1(kLabelFileProfileIOFailedText));
  }
}

int TLabelPrivate::tailStream(int n) const {
  const bool inMain = n == 15 || n == 17 || n == 19 || n == 20;
  return bStock && inMain ? 0 : n;
}

bool TLabel::SkipPreview(TIO& io) {
  unsigned long size = 0;
  io.Read(size);
  ReadRawBytes(io, static_cast<qint64>(size));
  return true;
}

// --- Saving --------------------------------------------------------------------------------------

bool TLabel::Save(TIO& io) {
  d->Settings.ProgramVersion = TLabelSettings::kProgramVersion;
  d->Settings.LabelLevelVersion = QByteArray::number(TLabelSettings::kLabelLevelVersion);
  d->Settings.NewerFeaturesText.clear();
  bool saved = false;
  {
    LabelFileDataViewPause pause(*this);
    d->saveHeader(io);
    d->Settings.Save(io, this);
    SavePrinterBinding(io);
    saved = d->saveBody(io);
  }
  if (!saved)
    return false;
  d->saveTail(io);
  SaveDynamicValues();
  return true;
}

void TLabelPrivate::saveHeader(TIO& io) {
  if (bTextForm) {
    auto& text = dynamic_cast<TProfileIO&>(io);
    text.SetSection("GENERAL", "label");
    text.SetVersion(Version);
    io.Write(kLabelFileProductName, "Magic", 1);
    io.Write(Version, "Version");
    return;
  }
  io.Restart();
  io.Empty();
  io.Write(kLabelFileSignature, "Signature", 1);
  io.Write(Version, "Version");
  if (bStock) {
    if (Version >= kLabelFileFirstVersionWithPreview)
      q().SavePreview(io);  // the stock's inline preview
    return;
  }
  io.SetCurrentStream(kLabelFileLabelLevelStream);
  io.Write(TLabelSettings::kLabelLevelVersion, "LabelLevelVersion");
  io.ResetCurrentStream();
}

bool TLabelPrivate::saveBody(TIO& io) {
  if (Version <= kLabelFileLastVersionWithDatabases && !q().SaveDatabases(io, false))
    return false;
  q().SaveVars(io);
  q().SaveOperators(Operators, io, false);
  q().ReZOrder();
  // What the previews of the binary form may be painted again from.
  if (bTextForm) {
    q().SaveObjects(Objects, io, false);
    return true;
  }
  SavedObjects written;
  written.ends.reserve(Objects.size());
  for (int n = 0; n < TIO::kStreamCount; ++n)
    written.spans[n].first = io.Written(n);
  q().SaveObjects(Objects, io, false, &written);
  for (int n = 0; n < TIO::kStreamCount; ++n)
    written.spans[n].second = io.Written(n);
  written.known = true;
  Previews.objects = std::move(written);
  return true;
}

// --- Loading -------------------------------------------------------------------------------------

bool TLabel::Load(TIO& io, const QString& printerOverride) {
  d->bLoadingLabel = true;
  d->bNewLabel = false;
  if (!d->loadHeader(io))
    return false;
  d->Settings.Load(io, this);
  d->StockLink.TakeStockGeometry();
  if (d->Settings.bUseDefaultPrinter && d->Printer.GetError() == kLabelFileNoDefaultPrinter) {
    d->Printer.ClearError();
    d->StockLink.RemoveTempStockFiles();
  }
  if (!LoadPrinterBinding(io, printerOverride))
    return false;
  try {
    if (!d->loadBody(io)) {
      d->StockLink.RemoveTempStockFiles();
      return false;
    }
  } catch (const TIOError&) {
    d->StockLink.RemoveTempStockFiles();
    throw;
  }
  d->tiePromptedVariables();
  d->Version = kCurrentVersion;
  d->Supervisor->SetupHWIncrement(*this, true, false);
  d->dropUnusedRichTextVariables();
  d->bFirstSetup = false;
  d->loadTail(io);
  if (d->bTextForm && d->LabelColor == TColor::Black)
    d->LabelColor = DeskTop.clrLabel;
  LoadDynamicValues();
  return true;
}

bool TLabelPrivate::loadHeader(TIO& io) {
  if (bTextForm) {
    auto& text = dynamic_cast<TProfileIO&>(io);
    text.SetSection("GENERAL", "label");
    char product[kLabelFileProductNameSize] = {};
    io.Read(product, kLabelFileProductNameSize);
    int version = 0;
    io.Read(version);
    Version = version == 0 ? kLabelFileUnversionedTextForm : version;
    text.SetVersion(Version);
    return true;
  }
  io.Restart();
  char signature[kLabelFileSignatureSize] = {};
  try {
    io.Read(signature, kLabelFileSignatureSize);
  } catch (const TIOError&) {
    // A file without signature starts with the settings record.
  }
  Version = 0;
  if (qstrcmp(signature, kLabelFileSignature) == 0)
    io.Read(Version);
  else
    io.Restart();
  if (Version > TLabel::kCurrentVersion) {
    ErrorHandler(TLabel::kFileTooNew, ParentWindow);
    return false;
  }
  if (bStock) {
    if (Version >= kLabelFileFirstVersionWithPreview)
      q().SkipPreview(io);
    return true;
  }
  int level = 0;
  try {
    io.SetCurrentStream(kLabelFileLabelLevelStream);
    io.Read(level);
  } catch (const TIOError&) {
    level = 0;  // a file before the label level
  }
  io.ResetCurrentStream();
  if (level > TLabelSettings::kLabelLevelVersion)
    ErrorHandler(TLabel::kNewerLabelLevel);
  Settings.LabelLevelVersion = QByteArray::number(level);
  return true;
}

bool TLabelPrivate::loadBody(TIO& io) {
  // A label read again (a revert) frees what it held and numbers its objects as at the first read.
  clearContents();
  if (Version >= kLabelFileFirstVersionWithDatabases && Version <= kLabelFileLastVersionWithDatabases &&
      !q().LoadDatabases(Databases, io, false))
    return false;
  if (Version >= kLabelFileFirstVersionWithVariables) {
    if (!q().LoadVars(io))
      return false;
    // Before the objects give the variables that they show their names.
    DynamicNames.clear();
    noteDynamicNames();
    if (Version >= kLabelFileFirstVersionWithFunctions) {
      q().LoadOperators(Operators, io, false);
    } else {
      int ignored = 0;
      io.Read(ignored);
    }
    Databases.clear();
  }
  return q().LoadObjects(io);
}

// The file checks of the document layer.
bool TLabel::GoodForTextForm() const {
  for (const TObject* object : d->Objects) {
    if (object->Kind == TObject::KindOle)
      return false;
    const auto* picture = dynamic_cast<const TGraphics*>(object);
    if (object->Kind == TObject::KindPicture && picture && picture->FileName.IsEmpty())
      return false;
  }
  return true;
}

int TLabel::GetFileCandidates() const {
  int count = d->Settings.FormFileName.isEmpty() ? 0 : 1;
  for (const TObject* object : d->Objects) {
    const auto* picture = dynamic_cast<const TGraphics*>(object);
    if (object->Kind == TObject::KindPicture && picture && !picture->FileName.IsEmpty() && !object->GetVariable() &&
        !picture->bMemoryCard)
      ++count;
  }
  for (const TOperator* op : d->Operators) {
    const auto* lookup = dynamic_cast<const TSeekOperator*>(op);
    if (lookup && lookup->Database && lookup->Database->IsBrowsable())
      ++count;
  }
  return count;
}

void TLabel::SetOrientation(short orientation) { d->Orientation = orientation; }

bool TLabel::GetRFIDRead() const { return d->bRFIDRead; }

void TLabel::SetRFIDRead(bool on) { d->bRFIDRead = on; }

bool TLabel::GetUseRFTagInLabel() const { return d->bUseRFTagInLabel; }

void TLabel::SetUseRFTagInLabel(bool on) { d->bUseRFTagInLabel = on; }

const TVoraContents& TLabel::GetRFIDUniqueID() const { return d->RFIDUniqueID; }

void TLabel::SetRFIDUniqueID(const TVoraContents& id) { d->RFIDUniqueID = id; }

bool TLabel::GetAspectRatio() const { return d->bAspectRatio; }

void TLabel::SetAspectRatio(bool on) { d->bAspectRatio = on; }

const std::string& TLabel::GetKeptText(int n) const { return d->KeptTexts[n]; }

void TLabel::SetKeptText(int n, const std::string& text) { d->KeptTexts[n] = text; }

bool TLabel::GetSynchPrint() const { return d->bSynchPrint; }

void TLabel::SetSynchPrint(bool on) { d->bSynchPrint = on; }

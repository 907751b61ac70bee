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
  return q.bStock && inMain ? 0 : n;
}

bool TLabel::SkipPreview(TIO& io) {
  unsigned long size = 0;
  io.Read(size);
  ReadRawBytes(io, static_cast<qint64>(size));
  return true;
}

// --- Saving --------------------------------------------------------------------------------------

bool TLabel::Save(TIO& io) {
  Settings.ProgramVersion = TLabelSettings::kProgramVersion;
  Settings.LabelLevelVersion = QByteArray::number(TLabelSettings::kLabelLevelVersion);
  Settings.NewerFeaturesText.clear();
  bool saved = false;
  {
    LabelFileDataViewPause pause(*this);
    d->saveHeader(io);
    Settings.Save(io, this);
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
  if (q.bTextForm) {
    auto& text = dynamic_cast<TProfileIO&>(io);
    text.SetSection("GENERAL", "label");
    text.SetVersion(q.Version);
    io.Write(kLabelFileProductName, "Magic", 1);
    io.Write(q.Version, "Version");
    return;
  }
  io.Restart();
  io.Empty();
  io.Write(kLabelFileSignature, "Signature", 1);
  io.Write(q.Version, "Version");
  if (q.bStock) {
    if (q.Version >= kLabelFileFirstVersionWithPreview)
      q.SavePreview(io);  // the stock's inline preview
    return;
  }
  io.SetCurrentStream(kLabelFileLabelLevelStream);
  io.Write(TLabelSettings::kLabelLevelVersion, "LabelLevelVersion");
  io.ResetCurrentStream();
}

bool TLabelPrivate::saveBody(TIO& io) {
  if (q.Version <= kLabelFileLastVersionWithDatabases && !q.SaveDatabases(io, false))
    return false;
  q.SaveVars(io);
  q.SaveOperators(q.Operators, io, false);
  q.ReZOrder();
  q.SaveObjects(q.Objects, io, false);
  return true;
}

// --- Loading -------------------------------------------------------------------------------------

bool TLabel::Load(TIO& io, const QString& printerOverride) {
  bLoadingLabel = true;
  bNewLabel = false;
  bRecheck = false;
  if (!d->loadHeader(io))
    return false;
  Settings.Load(io, this);
  StockLink.TakeStockGeometry();
  if (Settings.bUseDefaultPrinter && Printer.GetError() == kLabelFileNoDefaultPrinter) {
    Printer.ClearError();
    StockLink.RemoveTempStockFiles();
  }
  if (!LoadPrinterBinding(io, printerOverride))
    return false;
  try {
    if (!d->loadBody(io)) {
      StockLink.RemoveTempStockFiles();
      return false;
    }
  } catch (const TIOError&) {
    StockLink.RemoveTempStockFiles();
    throw;
  }
  d->tiePromptedVariables();
  Version = kCurrentVersion;
  Supervisor->SetupHWIncrement(*this, true, false);
  d->dropUnusedRichTextVariables();
  bFirstSetup = false;
  d->loadTail(io);
  if (bTextForm && LabelColor == TColor::Black)
    LabelColor = DeskTop.clrLabel;
  LoadDynamicValues();
  return true;
}

bool TLabelPrivate::loadHeader(TIO& io) {
  if (q.bTextForm) {
    auto& text = dynamic_cast<TProfileIO&>(io);
    text.SetSection("GENERAL", "label");
    char product[kLabelFileProductNameSize] = {};
    io.Read(product, kLabelFileProductNameSize);
    int version = 0;
    io.Read(version);
    q.Version = version == 0 ? kLabelFileUnversionedTextForm : version;
    text.SetVersion(q.Version);
    return true;
  }
  io.Restart();
  char signature[kLabelFileSignatureSize] = {};
  try {
    io.Read(signature, kLabelFileSignatureSize);
  } catch (const TIOError&) {
    // A file without signature starts with the settings record.
  }
  q.Version = 0;
  if (qstrcmp(signature, kLabelFileSignature) == 0)
    io.Read(q.Version);
  else
    io.Restart();
  if (q.Version > TLabel::kCurrentVersion) {
    ErrorHandler(TLabel::kFileTooNew, q.ParentWindow);
    return false;
  }
  if (q.bStock) {
    if (q.Version >= kLabelFileFirstVersionWithPreview)
      q.SkipPreview(io);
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
  q.Settings.LabelLevelVersion = QByteArray::number(level);
  return true;
}

bool TLabelPrivate::loadBody(TIO& io) {
  // A label read again (a revert) frees what it held and numbers its objects as at the first read.
  clearContents();
  if (q.Version >= kLabelFileFirstVersionWithDatabases && q.Version <= kLabelFileLastVersionWithDatabases &&
      !q.LoadDatabases(q.Databases, io, false))
    return false;
  if (q.Version >= kLabelFileFirstVersionWithVariables) {
    if (!q.LoadVars(io))
      return false;
    if (q.Version >= kLabelFileFirstVersionWithFunctions) {
      q.LoadOperators(q.Operators, io, false);
    } else {
      int ignored = 0;
      io.Read(ignored);
    }
    q.Databases.clear();
  }
  return q.LoadObjects(io);
}

// The file checks of the document layer.
bool TLabel::GoodForTextForm() const {
  for (const TObject* object : Objects) {
    if (object->Kind == TObject::KindOle)
      return false;
    const auto* picture = dynamic_cast<const TGraphics*>(object);
    if (object->Kind == TObject::KindPicture && picture && picture->FileName.IsEmpty())
      return false;
  }
  return true;
}

int TLabel::GetFileCandidates() const {
  int count = Settings.FormFileName.isEmpty() ? 0 : 1;
  for (const TObject* object : Objects) {
    const auto* picture = dynamic_cast<const TGraphics*>(object);
    if (object->Kind == TObject::KindPicture && picture && !picture->FileName.IsEmpty() && !object->GetVariable() &&
        !picture->bMemoryCard)
      ++count;
  }
  for (const TOperator* op : Operators) {
    const auto* lookup = dynamic_cast<const TSeekOperator*>(op);
    if (lookup && lookup->Database && lookup->Database->IsBrowsable())
      ++count;
  }
  return count;
}

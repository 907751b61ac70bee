/*
 * Carries out the label operations that reach beyond the label itself: exports, dependent files,
 * preview pictures, printing, object visibility and the local automation mode. The functions take
 * the label and get its document, view or settings from it. Several of them switch shared state
 * for the length of one call, namely the silent error flag, the print type and mode or the shown
 * part, and put it back afterwards. Failures come back as false, a text or -1, in some cases with
 * an error reported as well.
 */
#include "automation/LabelExports.h"

#include "core/ErrorHandler.h"
#include "core/FilePaths.h"
#include "core/PictureWrappers.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TVoraProfile.h"
#include "core/TextQuoting.h"
#include "database/TVoraDatabase.h"
#include "functions/TEan128Operator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "platform/TWindow.h"
#include "objects/TGraphics.h"
#include "platform/TDib.h"
#include "printing/voraClient.h"
#include "printing/voraPrintView.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "variables/SilentReport.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFileInfo>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSet>
#include <QStringList>
#include <optional>

namespace labelexports {
namespace {

constexpr int kFormFiles = 1;
constexpr int kPictureFiles = 2;
constexpr int kDatabaseFiles = 3;
constexpr int kMainPart = 1;
constexpr int kHeaderPart = 2;
constexpr int kTailPart = 3;

// Null when the label has no document or one of another type, so callers must test the result.
voraDocument* LabelDocument(const TLabel& label) { return dynamic_cast<voraDocument*>(label.GetDocument()); }

QString Quoted(const QString& text) {
  TVoraContents quoted(text);
  CommaText(quoted);
  return quoted.GetWide();
}

// A missing key counts as NO, and the case of the value does not matter: "yes" and "Yes" both
// switch the option on.
bool YesIn(TVoraProfile& profile, const char* key) { return profile.GetString(key, "NO").toUpper() == "YES"; }

// The second-chance place of a database file that is not where its lookup names it; empty when
// it is nowhere.
QString ExistingDatabaseFile(const TLabel& label, const QString& named) {
  if (QFileInfo::exists(named))
    return named;
  // Only tried when the named file does not exist. The result is tested again, because the second
  // name is merely a candidate.
  const QString second = Get2ndFileName(named, label.GetDocPath(), QStringLiteral("database"), DeskTop.sDatabaseDir);
  return QFileInfo::exists(second) ? second : QString();
}

// The file of a lookup's database as the database session names it by driver type.
QString DatabaseFileOf(const TSeekOperator& lookup) {
  const TVoraDatabase& database = *lookup.Database;
  const QString alias = TVoraContents(database.Get_Alias()).GetWide();
  const QByteArray& driver = database.Get_DriverType();
  // For this driver the alias is already the file; for the others it is the folder, and the table
  // name gives the file name.
  if (driver == "MSACCESS")
    return alias;
  // The extension for drivers not named below. TEXT takes it from the file mask without its first
  // character, at most nine characters, so "*.csv" gives ".csv". With DBASE, the alias "C:\data"
  // and the table "items" give "C:\data\items.DBF".
  QString extension = QStringLiteral(".DB");
  if (driver == "DBASE")
    extension = QStringLiteral(".DBF");
  else if (driver == "ASCIIDRV")
    extension = QStringLiteral(".TXT");
  else if (driver == "TEXT")
    extension = TVoraContents(database.FileMask.mid(1, 9)).GetWide();
  const QString separator = alias.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\");
  return alias + separator + TVoraContents(lookup.Get_Table()).GetWide() + extension;
}

class FileList {
public:
  // A name listed before is not listed again, except that the form file is not remembered.
  void Add(const QString& name, bool remember = true) {
    // Names are compared exactly, so two spellings that differ only in case are both listed.
    if (remember && listed_.contains(name))
      return;
    if (remember)
      listed_.insert(name);
    text_ += Quoted(name) + QLatin1Char(',');
  }
  const QString& Text() const { return text_; }

private:
  QSet<QString> listed_;
  QString text_;
};

// The label part and side a preview shows; none when the layout lacks them.
std::optional<std::pair<int, int>> PreviewPart(const TLabelSettings& settings, int kind, int side) {
  if (side > 1)
    return std::nullopt;
  // On a one-sided label the back exists only as the second of two pages. That page is kept as the
  // header part, so side 1 becomes the header part with side 0, whatever kind was asked for.
  if (side == 1 && !settings.bDoubleSided) {
    if (settings.nLabelParts == 2 && !settings.bHeaderLabel && !settings.bTailLabel)
      return std::pair(kHeaderPart, 0);
    return std::nullopt;
  }
  // The main part needs no setting, while header and tail count only when the layout has them. A
  // kind outside 1 to 3 gives none.
  const bool exists = kind == kMainPart || (kind == kHeaderPart && settings.bHeaderLabel) ||
                      (kind == kTailPart && settings.bTailLabel);
  return exists ? std::optional(std::pair(kind, side)) : std::nullopt;
}

void DrawBorder(TDib& dib) {
  // Converted first because QPainter cannot draw on images with a colour table.
  QImage image = dib.ToImage().convertToFormat(QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  // A one pixel pen draws the right and bottom edges at x + width and y + height, hence the minus
  // one: a picture 100 pixels wide gets its edges in columns 0 and 99.
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
  painter.end();
  dib = TDib::FromImage(image);
}

}  // namespace

bool GeneralExport(TLabel& label, const QString& directory) {
  voraDocument* document = LabelDocument(label);
  if (!document)
    return false;
  const QScopedValueRollback<bool> silent(bSilentError, true);
  return document->GeneralExport(directory) != 0;
}

// Reads the parameters as INI text, sets the label up for recall or normal printing, runs the
// general export and then puts back the print type and mode read at the start.
bool GeneralExportEx(TLabel& label, const QString& directory, const QString& parameters) {
  const QByteArray text = TVoraContents(parameters).GetNarrow();
  TVoraProfile profile(text.constData());
  const int printType = label.GetCurrentPrintType();
  const int printMode = label.GetPrintMode();
  const bool available = label.IsStoreRecallAvailable();
  // A label already set to the store print type takes this branch too, even when the parameters do
  // not ask for recall printing.
  if (YesIn(profile, "RecallPrinting") || printType == TLabel::kStorePrintType) {
    // This refusal comes before anything on the label is changed, so returning here leaves nothing
    // to put back.
    if (!available) {
      const QScopedValueRollback<bool> silent(bSilentError, true);
      label.StoreRecallErrors();
      return false;
    }
    label.SetPrintMode(TLabel::kRecallPrintMode);
    if (YesIn(profile, "RecallPrinting")) {
      label.SetCurrentPrintType(TLabel::kStorePrintType);
      const QByteArray location = profile.GetString("StoreLocation", "");
      // An empty location gives -1 without asking the label. With a negative variant the label
      // keeps the print slot and store variant it had.
      const int variant = location.isEmpty() ? -1 : label.PrintSlotToPrintVariant(location);
      if (variant >= 0) {
        label.SetCurrentPrintSlot(location);
        label.SetCurrentStoreVariant(variant);
      }
    }
  }
  // Comes after the recall settings and so overrides them when both options are YES. The
  // availability test above has already been applied in that case.
  if (YesIn(profile, "NormalPrinting")) {
    label.SetCurrentPrintType(0);
    label.SetPrintMode(0);
    label.SetCurrentStoreVariant(-1);
    label.ClearCurrentPrintSlot();
  }
  const bool exported = GeneralExport(label, directory);
  label.SetCurrentPrintType(printType);
  label.SetPrintMode(printMode);
  return exported;
}

// Checks the document, the view and the print client, then whether the label's objects can go to a
// form, and only then lets the document run the print silently. The result is carried out of the
// callback in a local variable.
bool ExportToPrinter(TLabel& label, int variant, const QString& file, bool createLVR) {
  const QScopedValueRollback<bool> silent(bSilentError, true);
  voraDocument* document = LabelDocument(label);
  auto* view = dynamic_cast<voraPrintView*>(label.GetParentWindow());
  voraClient* client = AppServices().GetPrintClient();
  if (!document || !view || !client)
    return false;
  try {
    if (const int error = label.CheckTerminalExport(voraClient::kFormExport)) {
      ErrorHandler(error, 0);
      return false;
    }
    // Starts as false, so a silent print that does not reach the callback counts as not exported.
    bool exported = false;
    document->SilentPrint([&](voraClient& printClient) { exported = printClient.DoExportToForm(view, variant, file, createLVR); });
    // A form that was not printed is a failure also when nothing was reported on the way.
    return exported && SilentError.nErrorID == 0;
  } catch (const std::exception&) {
    // An error recorded before the exception is kept, as it says more than the general one.
    if (SilentError.nErrorID == 0)
      ErrorHandler(kExportRaised, 0);
    return false;
  }
}

// The type tests exclude the other kinds instead of naming the wanted one. That is why type 0 or 7
// passes all three and gives the full list.
QString GetDependantFilesList(TLabel& label, int listType) {
  FileList files;
  const QByteArray& form = label.GetSettings().FormFileName;
  if (listType != kPictureFiles && listType != kDatabaseFiles && !form.isEmpty())
    files.Add(TVoraContents(form).GetWide(), false);
  if (listType != kFormFiles && listType != kDatabaseFiles)
    for (const TObject* object : label.GetObjects()) {
      const auto* picture = dynamic_cast<const TGraphics*>(object);
      // Only pictures with a fixed file count: one on a memory card, filled by a variable or
      // without a file name is left out.
      if (object->Get_Kind() == TObject::KindPicture && picture && !picture->bMemoryCard && !object->GetVariable() &&
          !picture->FileName.IsEmpty())
        files.Add(picture->FileName.GetWide());
    }
  if (listType != kFormFiles && listType != kPictureFiles)
    for (TOperator* op : label.GetOperators()) {
      auto* lookup = dynamic_cast<TSeekOperator*>(op);
      if (!lookup || op->Get_Kind() != OperatorLookup || !lookup->Database || !lookup->Database->IsBrowsable())
        continue;
      // A database file found in neither place is left out of the list without an error.
      const QString file = ExistingDatabaseFile(label, DatabaseFileOf(*lookup));
      if (!file.isEmpty())
        files.Add(file);
    }
  return files.Text();
}

// The preview draws the part and side that the settings name as current, so these are switched for
// the drawing and switched back.
bool GetLabelPreviewEx(TLabel& label, const QString& file, int width, int height, int kind, int side, bool border) {
  TLabelSettings& settings = label.GetSettings();
  const std::optional<std::pair<int, int>> part = PreviewPart(settings, kind, side);
  if (!part)
    return false;
  const int shownPart = settings.CurrentPart;
  const int shownSide = settings.CurrentSide;
  settings.CurrentPart = part->first;
  settings.CurrentSide = part->second;
  std::unique_ptr<TDib> picture = label.GetPreviewDib(width, height, true, true);
  // Put back before the picture is tested, so that a refused preview also leaves the label on the
  // part it showed.
  settings.CurrentPart = shownPart;
  settings.CurrentSide = shownSide;
  if (!picture)
    return false;
  if (border)
    DrawBorder(*picture);
  return dibSaveReplacing(*picture, file);
}

QString PrintAndGetJobID(TLabel& label, const QString& quantity) {
  voraDocument* document = LabelDocument(label);
  if (document && !document->Print(quantity))
    return QStringLiteral("Print Failed");
  return QStringLiteral("Logging Disabled");
}

QString ReasonForUnavailableStoreRecall(const TLabel& label) {
  QString reasons;
  label.StoreRcallErrorParameters(reasons);
  // The reasons are put in by hand: they are no format of their own.
  QString text = ResourceText(kStoreRecallReasonsText);
  // Fills at most two places, and a text with fewer ends the loop early. Formatting functions are
  // avoided because a percent sign in the reasons would be read as a format.
  for (int i = 0; i < 2; ++i) {
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at < 0)
      break;
    text.replace(at, 2, reasons);
  }
  // Caps the answer at 511 characters, so long reasons are cut at the end.
  return text.left(511);
}

bool SetObjectVisible(TLabel& label, const QString& name, bool visible) {
  TObject* object = label.FindObject(TVoraContents(name).GetNarrow());
  if (!object) {
    ReportSilently(kNoSuchObject, TVoraContents(name).GetNarrow());
    return false;
  }
  // Only the valid and the not showing status may be exchanged. An object in any other status is
  // refused, since the assignment below would overwrite that status.
  if (object->Status != TObject::kStatusValid && object->Status != TObject::kStatusNotShowing) {
    ReportSilently(kVisibilityFixed, TVoraContents(name).GetNarrow());
    return false;
  }
  object->Status = visible ? TObject::kStatusValid : TObject::kStatusNotShowing;
  return true;
}

void SetLocalActiveX(TLabel& label, bool on) {
  // Must be read before the mode is set. Only the change from off to on undefines the variables;
  // setting the mode again while it is on leaves the clients' values alone.
  const bool switchedOn = on && !label.Get_LocalActiveX();
  label.Set_LocalActiveX(on);
  if (!switchedOn)
    return;
  for (TVar* var : label.GetVariables())
    var->Undefine();
}

int GetGenVariableForFunction(const TLabel& label, int function) {
  for (const TOperator* op : label.GetOperators()) {
    const auto* gs1 = dynamic_cast<const TEan128Operator*>(op);
    // The ID alone is not enough, the function must also be of the GS1-128 type. One without a
    // data variable answers -1 as well.
    if (op->Get_ID() == function && gs1)
      return gs1->OutGen ? gs1->OutGen->ID : -1;
  }
  return -1;
}

}  // namespace labelexports

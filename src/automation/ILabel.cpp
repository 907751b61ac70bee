/*
 * Builds the automation interface of a label from eight groups of members, which the constructor
 * registers one after the other. Most handlers act on the label at the time of the call, through
 * the local helpers, the labelexports and labelprintparams functions, or the label's document,
 * printer and parent window. A few answer a fixed value. Ids are written by hand and the groups
 * interleave, so a new member needs a number that no group uses.
 */
#include "automation/ILabel.h"

#include "automation/AutoValues.h"
#include "automation/IDatabaseList.h"
#include "automation/IFunctionList.h"
#include "automation/ILabelSettings.h"
#include "automation/IObjectList.h"
#include "automation/LabelExports.h"
#include "automation/LabelPrintParams.h"
#include "core/DelimitedField.h"
#include "core/ErrorHandler.h"
#include "core/TProdInfo.h"
#include "core/TSilentError.h"
#include "label/LabelWindowRequests.h"
#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "platform/TWindow.h"
#include "printer/PrinterChoice.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "printing/TProduction.h"
#include "printing/voraClient.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "variables/TOperators.h"
#include "variables/TVars.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace autovalues;

namespace {

AutoParam Text(const char* name) { return AutoIn(AutoType::String, QString::fromLatin1(name)); }
AutoParam Number(const char* name) { return AutoIn(AutoType::Long, QString::fromLatin1(name)); }
AutoParam Truth(const char* name) { return AutoIn(AutoType::Bool, QString::fromLatin1(name)); }

// Sends an answer through AnsiText, the same conversion the handlers apply to incoming texts.
AutoVariant AnsiResult(const QString& text) { return AutoVariant(AnsiText(text)); }

// Null when the label has no document or one of another type, so callers must test the result.
voraDocument* LabelDocument(const TLabel& label) { return dynamic_cast<voraDocument*>(label.GetDocument()); }

// The first field of the last revision record, as a number; 0 without one.
long LastRevisionID(const TLabel& label) {
  const std::vector<QByteArray>& revisions = label.GetSettings().RevisionHistory;
  if (revisions.empty())
    return 0;
  // A record starting with 12 and a comma gives the field "12" and so the number 12. atol answers
  // 0 for a field that does not start with a number, so 0 does not prove that there are no
  // records.
  const std::string first = GetDelimitedField(revisions.back().toStdString(), 1, '"', ',');
  return std::atol(first.c_str());
}

// 0 without a print run; 1 for a print run, 3 when it belongs to a parent job; 2 for a simulation.
long CurrentState(const TLabel& label) {
  const TProduction* run = label.GetProduction();
  if (!run)
    return 0;
  // The type is tested before the session switch, so a simulation answers 2 even while
  // bSessionState is set.
  const TPrintType type = run->GetPrintType();
  if (type != PrintInteractive && type != PrintAutomatic)
    return 2;
  return AppServices().GetMacroSwitches().bSessionState ? 3 : 1;
}

// During a session print the printer is fixed: its current name is accepted silently, any other
// name raises kPrinterInSession, and neither reaches SetPrinterA.
void SetPrinterName(TLabel& label, const QString& name) {
  TVoraPrinter& printer = label.GetPrinter();
  if (printer.IsSessionPrint()) {
    if (name != printer.GetSetup().GetDeviceName())
      ErrorHandler(ILabel::kPrinterInSession, 0);
    return;
  }
  // Cleared first, so that an error number left by an earlier call is not taken for a result of
  // this change.
  SilentError.nErrorID = 0;
  label.SetPrinterA(name);
}

// Without support from the supervisor, a put of either value stores false and raises
// kNoSynchronizedPrinting.
void SetSynchronizedPrinting(TLabel& label, bool on) {
  if (label.GetSupervisor().IsSynchPrintSupported()) {
    label.SetSynchPrint(on);
    return;
  }
  label.SetSynchPrint(false);
  ErrorHandler(ILabel::kNoSynchronizedPrinting, 0);
}

// The request is passed on only when the parent window also implements LabelWindowRequests. With
// no window, or one of another kind, the cast gives null and the client reads 0.
bool TakeRequest(const TLabel& label, LabelWindowRequests::Request request, int id) {
  auto* window = dynamic_cast<LabelWindowRequests*>(label.GetParentWindow());
  return window && window->TakeRequest(request, id);
}

}  // namespace

ILabel::ILabel(TLabel& label) : ModelInterface(label, "ILabel") {
  AddCollections(label);
  AddPrinterBinding(label);
  AddLabelState(label);
  AddWindowRequests(label);
  AddPrintParameters(label);
  AddDocumentMembers(label);
  AddPrintJobMembers(label);
  AddIdleMembers();
}

// The list and settings interfaces are made anew at each get and refer to the label's data, so two
// of them show the same state. Functions and Databases start from the same operators;
// IDatabaseList narrows them to lookups.
void ILabel::AddCollections(TLabel& label) {
  TLabel& l = label;
  AddGet("Objects", 1, [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IObjectList>(l))); });
  AddGet("Variables", 2, [&l](AutoArgs&) { return AutoVariant(l.GetVariables().GetUnknown()); });
  AddGet("Functions", 3,
         [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IFunctionList>(l.GetOperators()))); });
  AddGet("Databases", 4,
         [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IDatabaseList>(l.GetOperators()))); });
  // Answers the empty value for any label; the handler captures nothing.
  AddGet("GlobalVariables", 7, [](AutoArgs&) { return AutoVariant(); });
  AddGet("LabelSettings", 30,
         [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<ILabelSettings>(l))); });
}

void ILabel::AddPrinterBinding(TLabel& label) {
  TLabel& l = label;
  // The put goes through SetPrinterName, so it can leave the printer unchanged during a session
  // print.
  AddText("PrinterName", 5, [&l] { return AnsiText(l.GetPrinter().GetSetup().GetDeviceName()); },
          [&l](const QString& name) { SetPrinterName(l, AnsiText(name)); });
  AddText("PrinterPort", 33, [&l] { return AnsiText(l.GetPort()); },
          [&l](const QString& port) { l.SetPortA(AnsiText(port)); });
  AddLong("ResX", 34, [&l] { return static_cast<long>(l.GetResX()); });
  AddLong("ResY", 35, [&l] { return static_cast<long>(l.GetResY()); });
  AddMethod("GetPrintersList", 46, {}, [](AutoArgs&) { return AnsiResult(GetCXPrintersList()); });
  // A client that puts true should read the value back, because SetSynchronizedPrinting stores
  // false when the supervisor lacks support.
  AddGet("SynchronizedPrinting", 59, [&l](AutoArgs&) { return AutoVariant(l.GetSynchPrint()); });
  AddPut("SynchronizedPrinting", 59, AutoType::Bool, [&l](AutoArgs& a) {
    SetSynchronizedPrinting(l, a[0].ToBool());
    return AutoVariant();
  });
  AddText("SavedPrinterName", 75, [&l] { return AnsiText(l.GetSavedPrinterName()); });
}

void ILabel::AddLabelState(TLabel& label) {
  TLabel& l = label;
  AddLong("CurrUnit", 6, [&l] { return static_cast<long>(l.GetCurrUnit()); });
  AddLong("LastRevisionID", 24, [&l] { return LastRevisionID(l); });
  AddText("StockType", 25, [&l] { return TVoraContents(l.GetSettings().StockType).GetWide(); });
  AddText("StockName", 26, [&l] { return TVoraContents(l.GetSettings().StockName).GetWide(); });
  AddFlag("IsLinkedToStock", 27, [&l] { return l.GetSettings().bLinkedToStock; });
  // A label without a document reports 0, since the test asks for a document that exists and
  // cannot be written.
  AddFlag("IsLabelReadOnly", 28, [&l] { return l.GetDocument() && !l.GetDocument()->CanWrite(); });
  AddFlag("AspectRatio", 39, [&l] { return l.GetAspectRatio(); }, [&l](long on) { l.SetAspectRatio(on != 0); });
  // Without a voraDocument the flag is dropped, and the client gets the same empty value as after
  // a change.
  AddMethod("SetDirty", 40, {Truth("flag")}, [&l](AutoArgs& a) {
    if (voraDocument* document = LabelDocument(l))
      document->SetDirty(a[0].ToBool());
    return AutoVariant();
  });
  // The flags come from a TProdInfo built for this call, not from the label.
  AddMethod("GetProdInfoFlags", 45, {}, [](AutoArgs&) { return Long(static_cast<int>(TProdInfo().SetupFlags)); });
  AddMethod("GetCurrentState", 48, {}, [&l](AutoArgs&) { return Long(static_cast<int>(CurrentState(l))); });
  AddLong("PrintType", 66, [&l] { return static_cast<long>(l.GetCurrentPrintType()); });
}

void ILabel::AddWindowRequests(TLabel& label) {
  TLabel& l = label;
  // There is no ID parameter here, so the request carries 0 in its place.
  AddMethod("NewFunction", 9, {},
            [&l](AutoArgs&) { return Flag(TakeRequest(l, LabelWindowRequests::kNewFunction, 0)); });
  // The request code is captured by value, because the helper's parameter is gone by the time a
  // client calls. The ids 10, 12, 14 and 16 lying between these members are registered in
  // AddIdleMembers.
  const auto request = [this, &l](const char* name, int id, LabelWindowRequests::Request what) {
    AddMethod(QString::fromLatin1(name), id, {Number("ID")},
              [&l, what](AutoArgs& a) { return Flag(TakeRequest(l, what, a[0].ToLong())); });
  };
  request("ObjectProperties", 11, LabelWindowRequests::kObjectProperties);
  request("FunctionProperties", 13, LabelWindowRequests::kFunctionProperties);
  request("DeleteObject", 15, LabelWindowRequests::kDeleteObject);
  request("DeleteFunction", 17, LabelWindowRequests::kDeleteFunction);
}

void ILabel::AddPrintParameters(TLabel& label) {
  using namespace labelprintparams;
  TLabel& l = label;
  AddMethod("GetPrintParam", 31, {Text("Name")},
            [&l](AutoArgs& a) { return AnsiResult(GetPrintParam(l, AnsiText(a[0]))); });
  AddMethod("SetPrintParam", 32, {Text("Name"), Text("Value")},
            [&l](AutoArgs& a) { return Flag(SetPrintParam(l, AnsiText(a[0]), AnsiText(a[1]))); });
  // The std::function parameter lets the helper take both plain functions, as for
  // GetPrinterSpeedUnit, and lambdas that fill in an extra argument. The printer is the one the
  // client names, which need not be the label's own.
  const auto byPrinter = [this, &l](const char* name, int id, std::function<QString(TLabel&, const QString&)> ask) {
    AddMethod(QString::fromLatin1(name), id, {Text("PrinterName")},
              [&l, ask](AutoArgs& a) { return AnsiResult(ask(l, AnsiText(a[0]))); });
  };
  // The last argument separates two members that share one function: 1 here, 0 for
  // GetPrinterSpeedListValues. The two darkness lists differ in the same way.
  byPrinter("GetPrinterSpeedList", 36, [](TLabel& t, const QString& p) { return GetSpeedList(t, p, 1); });
  byPrinter("GetPrinterSpeedUnit", 37, GetPrinterSpeedUnit);
  byPrinter("GetPrinterDarknessList", 38, [](TLabel& t, const QString& p) { return GetDarknessList(t, p, 1); });
  byPrinter("GetPrinterSpeedListValues", 50, [](TLabel& t, const QString& p) { return GetSpeedList(t, p, 0); });
  byPrinter("GetPrinterDarknessListValues", 51, [](TLabel& t, const QString& p) { return GetDarknessList(t, p, 0); });
  AddMethod("GetPrintParamList", 56, {Text("PrinterName"), Text("ParamName"), Number("DataType")}, [&l](AutoArgs& a) {
    return AnsiResult(GetPrintParamList(l, AnsiText(a[0]), AnsiText(a[1]), a[2].ToLong()));
  });
  AddMethod("GetPrintParamEx", 57, {Text("PrinterName"), Text("ParamName")},
            [&l](AutoArgs& a) { return AnsiResult(GetPrintParamEx(l, AnsiText(a[0]), AnsiText(a[1]))); });
  // This asks the label's own printer and supervisor. When the printer is not in Vora mode the
  // answer is an empty text and the supervisor is not queried.
  AddMethod("GetDownloadLocationsList", 63, {}, [&l](AutoArgs&) {
    return AnsiResult(l.GetPrinter().GetVoraMode() ? TSVisor::StoreVariantNames(l.GetSupervisor().GetExportQuery())
                                                   : QString());
  });
  byPrinter("GetDownloadLocationsListForPrinter", 64, GetDownloadLocationsForPrinter);
}

void ILabel::AddDocumentMembers(TLabel& label) {
  using namespace labelexports;
  TLabel& l = label;
  AddMethod("GeneralExport", 23, {Text("ExportDir")},
            [&l](AutoArgs& a) { return Flag(GeneralExport(l, AnsiText(a[0]))); });
  AddMethod("GetDependantFilesList", 29, {Number("ListType")},
            [&l](AutoArgs& a) { return AnsiResult(GetDependantFilesList(l, a[0].ToLong())); });
  // The four DEVMODE members look the document up at each call and do not keep it. Without one,
  // opening answers an empty text, updating and closing answer false, and the size is 0.
  AddMethod("OpenDEVMODE", 41, {}, [&l](AutoArgs&) {
    voraDocument* document = LabelDocument(l);
    return AutoVariant(document ? document->OpenDEVMODE() : QString());
  });
  AddMethod("UpdateDEVMODE", 42, {}, [&l](AutoArgs&) {
    voraDocument* document = LabelDocument(l);
    return AutoVariant(document && document->UpdateDEVMODE());
  });
  AddLong("DEVMODESize", 43, [&l] {
    voraDocument* document = LabelDocument(l);
    return document ? static_cast<long>(document->GetDEVMODESize()) : 0L;
  });
  AddMethod("CloseDEVMODE", 44, {}, [&l](AutoArgs&) {
    voraDocument* document = LabelDocument(l);
    return AutoVariant(document && document->CloseDEVMODE());
  });
  // The handler reads arguments by position, so the parameter list and the indices must change
  // together: 0 is the file name, 1 to 4 are the numbers and 5 is the border flag.
  AddMethod("GetLabelPreviewEx", 47,
            {Text("FileName"), Number("Width"), Number("Height"), Number("LabelKind"), Number("LabelSide"),
             Truth("HasBorder")},
            [&l](AutoArgs& a) {
              return AutoVariant(GetLabelPreviewEx(l, AnsiText(a[0]), a[1].ToLong(), a[2].ToLong(), a[3].ToLong(),
                                                   a[4].ToLong(), a[5].ToBool()));
            });
  AddMethod("ExportToPrinter", 49, {Number("ExportVariant"), Text("ExportFile"), Truth("CreateLVR")}, [&l](AutoArgs& a) {
    return Flag(ExportToPrinter(l, a[0].ToLong(), AnsiText(a[1]), a[2].ToBool()));
  });
  // Answers 0 whatever the arguments are, and nothing is exported.
  AddMethod("CustomExport", 58, {Text("ExportName"), Text("ExportDir")}, [](AutoArgs&) { return Flag(false); });
  AddMethod("DownloadVariablesList", 60, {}, [](AutoArgs&) { return AutoVariant(); });
  AddMethod("DownloadToPrinter", 61, {}, [](AutoArgs&) { return Flag(false); });
  // Both conditions must hold. The supervisor is asked first, and the label is not asked when the
  // supervisor says no.
  AddFlag("IsStoreRecallPrintingAvailable", 65,
          [&l] { return l.GetSupervisor().IsStoreRecallSupported() && l.IsStoreRecallAvailable(); });
  AddFlag("IsStoreRecallSupported", 67, [] { return false; });
  AddText("ReasonForUnavailableStoreRecall", 68, [&l] { return AnsiText(ReasonForUnavailableStoreRecall(l)); });
  AddMethod("SetObjectVisible", 69, {Text("ObjectName"), Truth("Visible")},
            [&l](AutoArgs& a) { return Flag(SetObjectVisible(l, AnsiText(a[0]), a[1].ToBool())); });
  AddMethod("GeneralExportEx", 71, {Text("ExportDir"), Text("Parameters")},
            [&l](AutoArgs& a) { return Flag(GeneralExportEx(l, AnsiText(a[0]), AnsiText(a[1]))); });
  // The get reads the label directly, while the put goes through SetLocalActiveX with the number
  // reduced to a truth value.
  AddFlag("LocalActiveX", 72, [&l] { return l.Get_LocalActiveX(); }, [&l](long on) { SetLocalActiveX(l, on != 0); });
  AddMethod("UpdateVariableData", 73, {Number("ID"), Number("Identifier"), Text("Data")},
            [](AutoArgs&) { return Flag(false); });
  AddMethod("GetGenVariableForFunction", 74, {Number("Function")},
            [&l](AutoArgs& a) { return Long(GetGenVariableForFunction(l, a[0].ToLong())); });
}

void ILabel::AddPrintJobMembers(TLabel& label) {
  TLabel& l = label;
  // A reference to the record inside the label, so what a client puts here is seen by other code
  // that reads the label's original print job. A copy would keep the values in this method only.
  TLabel::TOriginalPrintJob& job = l.GetOriginalPrintJob();
  // The handler captures no label: PrintJobName is shared, so a name set through one label
  // replaces the one set through another.
  AddMethod("SetPrintJobName", 52, {Text("JobName")}, [](AutoArgs& a) {
    PrintJobName = AnsiText(a[0]);
    return Flag(true);
  });
  // Only the quantity is passed on, still as text; AdditionalParams has no effect on the call.
  AddMethod("PrintAndGetJobID", 53, {Text("Quantity"), Text("AdditionalParams")},
            [&l](AutoArgs& a) { return AutoVariant(labelexports::PrintAndGetJobID(l, AnsiText(a[0]))); });
  // bIDSet tells an ID that was put, even an empty one, from none at all. Until the first put the
  // get answers an empty text whatever ID holds. The owner, workstation and printer name below
  // have no such flag and are read back as stored.
  AddText("OriginalPrintID", 54, [&job] { return job.bIDSet ? job.ID : QString(); },
          [&job](const QString& id) {
            job.ID = AnsiText(id);
            job.bIDSet = true;
          });
  AddText("OriginalPrintJobOwner", 55, [&job] { return job.Owner; },
          [&job](const QString& owner) { job.Owner = AnsiText(owner); });
  AddText("OriginalPrintJobWorkstation", 62, [&job] { return job.Workstation; },
          [&job](const QString& workstation) { job.Workstation = AnsiText(workstation); });
  AddText("OriginalPrinterName", 70, [&job] { return job.PrinterName; },
          [&job](const QString& printer) { job.PrinterName = AnsiText(printer); });
}

// These names and ids resolve like those of other members, but their handlers do nothing and
// answer 0, so the method needs no label.
void ILabel::AddIdleMembers() {
  // Writing std::pair on the first entry fixes the element type as a character pointer and an int.
  // The braced entries after it convert to that type but could not supply it themselves, so an
  // entry moved to the front needs the std::pair too.
  for (const auto& [name, id] : {std::pair("NewVariable", 8), {"NewDatabase", 10}, {"NewVariableWiz", 21},
                                 {"NewDatabaseWiz", 22}})
    AddMethod(QString::fromLatin1(name), id, {}, [](AutoArgs&) { return Flag(false); });
  // An ID is declared, as for ObjectProperties and its neighbours, but the handler does not look
  // at it.
  for (const auto& [name, id] : {std::pair("VariableProperties", 12), {"DatabaseProperties", 14},
                                 {"DeleteVariable", 16}, {"DeleteDatabase", 18}, {"SelectVariable", 19},
                                 {"SelectDatabase", 20}})
    AddMethod(QString::fromLatin1(name), id, {Number("ID")}, [](AutoArgs&) { return Flag(false); });
}

#pragma once
// ILabel: the automation interface of a label, which IVoraLabel offers after its own members and
// plug-in providers receive. Its 75 members have their places in the member table as ids, from 1:
// - the collections: Objects, Variables, Functions, Databases (a new IDatabaseList at every call
//   that the client owns), LabelSettings; GlobalVariables is always the empty value;
// - the printer binding: PrinterName (a put during a session print of another printer is refused
//   with 1663), PrinterPort (an empty put is ignored), ResX, ResY, GetPrintersList (the usable
//   installed printers) and SynchronizedPrinting (a printer without it refuses with 1601);
// - the label's state: unit, stock link, last revision, read-only state, aspect ratio, changed mark,
//   print state and print type, and the printer name the file stored;
// - the window requests (NewFunction, ObjectProperties, FunctionProperties, DeleteObject,
//   DeleteFunction): true only when the label's window took the request;
// - the print parameters (LabelPrintParams.h), the exports, previews and the rest (LabelExports.h),
//   the shared DEVMODE of the label's document and what a client tells of an earlier print job;
// - members that do nothing and answer false.
// Truth values go out as the longs 0 and 1, except UpdateDEVMODE, CloseDEVMODE, GetLabelPreviewEx
// and SynchronizedPrinting, which answer booleans. Texts cross through the ANSI code page, except
// UpdateVariableData's data. Once the label is gone every call answers the empty value.

#include "automation/ModelInterface.h"

class TLabel;

class ILabel : public ModelInterface {
public:
  // Errors: a printer change during a session print; a printer without synchronized printing.
  static constexpr int kPrinterInSession = 1663;
  static constexpr int kNoSynchronizedPrinting = 1601;

  explicit ILabel(TLabel& label);

private:
  void AddCollections(TLabel& label);
  void AddPrinterBinding(TLabel& label);
  void AddLabelState(TLabel& label);
  void AddWindowRequests(TLabel& label);
  void AddPrintParameters(TLabel& label);
  void AddDocumentMembers(TLabel& label);
  void AddPrintJobMembers(TLabel& label);
  void AddIdleMembers();
};

#pragma once
// What ILabel offers besides the label's state and its print parameters: exports, the files the
// label depends on, preview pictures, printing with a job identifier, the reasons why the label
// cannot be stored in the printer, object visibility, the local automation mode of the variables
// and the data variable of a GS1-128 function.

#include <QString>

class TLabel;

namespace labelexports {

// Errors: no object of that name; the object's visibility cannot be changed; an export raised.
inline constexpr int kNoSuchObject = 1610;
inline constexpr int kVisibilityFixed = 1611;
inline constexpr int kExportRaised = 32742;
// The text that gives the reasons why the label cannot be stored in the printer.
inline constexpr int kStoreRecallReasonsText = 9243;

// The general exports answer false: the document's general export exports nothing. The extended
// one reads its parameters ("RecallPrinting", "StoreLocation", "NormalPrinting", INI lines) and
// leaves the label's print type and print mode as they were.
bool GeneralExport(TLabel& label, const QString& directory);
bool GeneralExportEx(TLabel& label, const QString& directory, const QString& parameters);

// Prints the label of a design view as a stored form of the driver's export variant into the file
// (and the label's variables beside the label file with createLVR), with silent errors. False
// without a label document or design view, when an object cannot go to a form (its error
// reported), or when the form was not printed (the error in SilentError). The silent switches are
// as they were afterwards.
bool ExportToPrinter(TLabel& label, int variant, const QString& file, bool createLVR);

// The files the label depends on, each quoted for a comma list and followed by ",": list type 1
// the form file, 2 the fixed pictures' files, 3 the files of the browsable databases of its
// lookups, any other type all of them in that order. A name is listed once.
QString GetDependantFilesList(TLabel& label, int listType);

// Saves a picture of one part of the label that fits width x height pixels, with the variables'
// sample values and a frame when border is set. kind: 1 main, 2 header, 3 tail label; side 0
// front, 1 back. Side 1 of a one-sided label of two pages without header and tail label shows
// its second page. False for a part the layout lacks, a size the preview refuses or a file that
// cannot be written; the label shows the part it showed before in every case.
bool GetLabelPreviewEx(TLabel& label, const QString& file, int width, int height, int kind, int side, bool border);

// Prints the label document with the print text of IVoraLabel.Print: "Logging Disabled" when it
// printed (no job identifiers are kept), "Print Failed" when not.
QString PrintAndGetJobID(TLabel& label, const QString& quantity);

// Text 9243 with the reasons why the label cannot be stored in the printer.
QString ReasonForUnavailableStoreRecall(const TLabel& label);

// Shows (status 0) or hides (status 2) the first object of exactly that name; errors 1610 and
// 1611, reported silently.
bool SetObjectVisible(TLabel& label, const QString& name, bool visible);

// Switching the local automation mode on gives every variable that a client's value overloaded
// back its own kind and lifetime.
void SetLocalActiveX(TLabel& label, bool on);

// The ID of the data variable of the GS1-128 function of that ID; -1 for any other function.
int GetGenVariableForFunction(const TLabel& label, int function);

}  // namespace labelexports

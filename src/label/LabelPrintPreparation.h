#pragma once
// What the label tells a print run before it starts: its driver's store/recall variants and what
// keeps it from being stored in the printer, the variables that storing and recalling take part in,
// the quick-print dialog over its prompted variables, and the label-dependent values of a print job.
// The label is built on this part, which keeps no state of its own; the steps are in
// LabelPrintPreparation.cpp.

#include <QByteArray>
#include <QString>

class TVars;
struct TProdInfo;

class LabelPrintPreparation {
public:
  // The first of the driver's store/recall variants named so (exactly), -1 when none is.
  int PrintSlotToPrintVariant(const QByteArray& name) const;
  // The name of store/recall variant i; empty when i is no store/recall variant of the driver.
  QByteArray PrintVariantToPrintSlot(int variant) const;
  // Appends the reasons why the label cannot be stored in the printer, separated by ", ".
  void StoreRcallErrorParameters(QString& text) const;
  // Append the variables that take part in storing or recalling the label (the list refers).
  void FillStoreVariableList(TVars& list) const;
  void FillRecallVariableList(TVars& list) const;
  // The quick-print dialog of the outside server "VUtilities5.QuickPrintDialog" over the job text
  // and the prompted variables: confirmed (1 or 2), every variable of the list is resolved at the
  // start of the run (its earlier kind kept) and the edited job text comes back. 0 when cancelled,
  // when the server is missing (a run-log entry) or the document or list has no automation object.
  int InitializePromptVariables(TVars& prompted, int storeRecall, QString* jobText = nullptr, bool exporting = false);
  // Sets the job's label-dependent flags (never clears one) and copies print type and slot.
  void PrepareProdInfo(TProdInfo& job) const;
  // The kept quick-print data still fit: same flags and print type, as many lookups as then.
  bool CompareProdInfo(TProdInfo a, TProdInfo b) const;
  // "name|input type," for every variable not disabled and not rich text; always true.
  bool GetVariableListForCP(QString& list) const;
  int GetUsedVariableCount() const;

protected:
  LabelPrintPreparation() = default;
  ~LabelPrintPreparation() = default;
};

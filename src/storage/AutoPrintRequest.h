#pragma once
// The print text an automation client hands to a label document's Print: up to five
// comma-separated fields, quantity, skip, copies, label sets and options. The options field is
// everything after the fourth comma; its tokens are separated by commas and compared in upper case
// without blanks: SIMULATE (a run without printed output), DISABLERFID, STOPUPDATES,
// RECALLPRINTING, NORMALPRINTING, PUREPRINT, and after RECALLPRINTING "STORELOCATION=<text>" (the
// key as written), whose text is kept as written. Quantities and numbers read as in macro lines. The request turns into the print client's
// arguments and its option text of "Key=Value" lines ended by CR LF.

#include "core/TPrintType.h"

#include <QString>

struct AutoPrintRequest {
  int Quantity = 0;
  int Skip = 0;
  int Copies = 1;
  int LabelSets = 1;
  TPrintType PrintType = PrintAutomatic;
  bool bStopUpdates = false;
  QString JobOptions;

  static AutoPrintRequest FromText(const QString& text);
  // The quantity asks for labels: 1 or more, or -1 (UNLIMITED) or -2 (VARIABLE).
  bool PrintsLabels() const { return Quantity >= 1 || Quantity == -1 || Quantity == -2; }
};

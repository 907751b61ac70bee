#pragma once
// What the wizard's pages do to the wizard state, apart from their windows: reading the data file,
// choosing the data type and the first data row, and measuring a delimited file's columns. The page
// windows (ui/) call these; so do tests that walk the wizard without them.

#include "servers/textsource/MorvaneProps.h"
#include "servers/textsource/TdmData.h"

namespace WizardSteps {

// Reads the data file into the lines with the state's encoding; on success the preview lines are a
// copy of them. A read error is reported as 100005 with the reason, and the preview lines stay.
bool LoadFileLines(TMorvaneProps& props, TdmData& dm);

// Entering the data-type page: the file read again, the longest line measured and, once per run,
// the type detected. False when the file cannot be read.
bool EnterDataType(TMorvaneProps& props, TdmData& dm);

// The 1-based row of the first line with text; 0 when every line is empty (or there is none).
int FirstDataRow(const TMorvaneProps& props);
// The data-type page's first start row: the state's, else the first row with text, else 1 (a file of
// empty lines has no data, and the page then lets nobody go on).
int ProposedStartRow(const TMorvaneProps& props);
// The data-type page's answers: the preview lines become all lines with a header row, else those from
// the start row; a changed type clears the fields.
void LeaveDataType(TMorvaneProps& props, int startRow, bool delimited, bool useHeaderRow, bool typeChanged);

// Measures the columns of the preview lines from firstLine on with the state's separator and
// qualifier; the first line with text when that gives no column. The longest line becomes the sum
// of the widths.
void MeasureColumns(TMorvaneProps& props, int firstLine);
// Leaving the delimited page: each field starts at the sum of the widths before it, and the last one
// without a length gets its width.
void LeaveDelimited(TMorvaneProps& props);

}  // namespace WizardSteps

/*
 * Carries out the state changes behind the wizard's pages on the shared properties. The file is
 * loaded first, and the data-type answers then decide which lines the preview holds. For a
 * delimited file MeasureColumns must run before LeaveDelimited, which turns the measured widths
 * into field positions.
 */
#include "servers/textsource/WizardSteps.h"

#include "servers/textsource/FileStructure.h"
#include "servers/textsource/TextFileLines.h"

#include <algorithm>
#include <numeric>

namespace WizardSteps {

bool LoadFileLines(TMorvaneProps& props, TdmData& dm) {
  QString error;
  std::optional<QStringList> lines = TextFileLines::Read(props.dataFile, props.encoding, error);
  if (!lines) {
    dm.ShowError(0, TdmData::kFileUnreadable, QString(), error);
    return false;
  }
  props.lines = std::move(*lines);
  props.previewLines = props.lines;
  return true;
}

bool EnterDataType(TMorvaneProps& props, TdmData& dm) {
  if (!LoadFileLines(props, dm))
    return false;
  props.longestLine = TextFileLines::LongestLineLength(props.lines);
  if (!props.detectionDone)
    DetectFileType(props);
  return true;
}

int FirstDataRow(const TMorvaneProps& props) {
  // Rows count from 1: the lines "", "", "a" give 3.
  for (qsizetype i = 0; i < props.lines.size(); ++i)
    if (!props.lines[i].isEmpty())
      return int(i + 1);
  return 0;
}

int ProposedStartRow(const TMorvaneProps& props) {
  if (props.startRow != TMorvaneProps::kNotChosen)
    return props.startRow;
  return std::max(1, FirstDataRow(props));
}

void LeaveDataType(TMorvaneProps& props, int startRow, bool delimited, bool useHeaderRow, bool typeChanged) {
  props.startRow = startRow;
  props.delimited = delimited;
  props.useHeaderRow = useHeaderRow;
  // Start row 3 drops the first two lines; 0 and 1 drop none. With a header row all lines stay, so
  // the preview still has the line with the names.
  props.previewLines = useHeaderRow ? props.lines : props.lines.mid(std::max(0, startRow - 1));
  if (typeChanged)
    props.ClearFields();
}

void MeasureColumns(TMorvaneProps& props, int firstLine) {
  props.ClearFields();
  for (qsizetype i = std::max(0, firstLine); i < props.previewLines.size(); ++i)
    SplitLine(props, SplitMode::Widths, props.previewLines[i]);
  // This happens, for instance, when firstLine skips the header and no other line follows; the
  // header then supplies the columns.
  if (props.widths.empty()) {
    const auto withText = std::find_if(props.previewLines.begin(), props.previewLines.end(),
                                       [](const QString& line) { return !line.isEmpty(); });
    if (withText != props.previewLines.end())
      SplitLine(props, SplitMode::Widths, *withText);
  }
  // The pages size their horizontal scroll range by longestLine, which for a delimited file must
  // span the columns laid side by side.
  props.longestLine = std::accumulate(props.widths.begin(), props.widths.end(), 0);
}

void LeaveDelimited(TMorvaneProps& props) {
  // Fields kept from a schema have no measured columns to place them by.
  if (props.widths.size() < props.fields.size())
    return;
  // Widths 5, 8 and 3 give positions 0, 5 and 13. A last field of length 0 then gets 3, while a
  // length it already has is kept.
  int position = 0;
  for (size_t i = 0; i < props.fields.size(); ++i) {
    props.fields[i].position = position;
    position += props.widths.at(i);
  }
  if (!props.fields.empty() && props.fields.back().length == 0)
    props.fields.back().length = props.widths.at(props.fields.size() - 1);
}

}  // namespace WizardSteps

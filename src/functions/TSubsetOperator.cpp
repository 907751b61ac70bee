/*
 * Cuts one piece out of a single input value and puts it into the output variable. The Delimited
 * setting picks the way to cut, a character range or a numbered field, and evaluation, output
 * sizing and the printer command each branch on it. LoadOwnValues reads in the order DoSave
 * writes, so the two must change together.
 */
#include "functions/TSubsetOperator.h"

#include "core/DelimitedField.h"
#include "core/TDeskTop.h"
#include "functions/RecordValues.h"
#include "variables/TVar.h"

namespace {

constexpr int kDelimitedStream = 4;

}  // namespace

TSubsetOperator::TSubsetOperator(TLabel* label, int id, TVars& variables, bool makeOutput) : TOperator(label, id) {
  Kind = OperatorSubset;
  if (makeOutput)
    makeOutputVar(variables, "Subset");
}

TSubsetOperator::TSubsetOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorSubset; }

void TSubsetOperator::setDelimitedDefaults() {
  Delimited = false;
  Delimiter = '"';
  Separator = ',';
  FieldNumber = 1;
}

bool TSubsetOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  Offset = ReadInt(io);
  Length = ReadInt(io);
  // A record without this substream gets the default field settings, which also switches Delimited
  // off, so the range read above applies.
  const bool read = ReadSubStream(io, kDelimitedStream, [&] {
    Delimited = ReadBool(io);
    io.Read(Delimiter);
    io.Read(Separator);
    FieldNumber = ReadInt(io);
  });
  if (!read)
    setDelimitedDefaults();
  return true;
}

bool TSubsetOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  io.Write(Offset, "Offset");
  io.Write(Length, "Length");
  WriteSubStream(io, kDelimitedStream, [&] {
    io.Write(Delimited, "Delimited");
    io.Write(Delimiter, "Delimiter");
    io.Write(Separator, "Separator");
    io.Write(FieldNumber, "FieldNumber");
  });
  return true;
}

TSubsetOperator& TSubsetOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  // Set again so that the kind is Subset whatever the source's kind was.
  Kind = OperatorSubset;
  // A source of another class hands over its base part only; the range and field settings here
  // then stay as they were.
  if (const auto* subset = dynamic_cast<const TSubsetOperator*>(&source); subset && subset != this) {
    Offset = subset->Offset;
    Length = subset->Length;
    Delimited = subset->Delimited;
    Delimiter = subset->Delimiter;
    Separator = subset->Separator;
    FieldNumber = subset->FieldNumber;
  }
  return *this;
}

void TSubsetOperator::SetupOutputVars() {
  TVar* output = firstOutput();
  if (!output)
    return;
  // A field's length is not known before evaluation, so only a range fixes the output's length.
  if (!Delimited)
    output->Length = Length;
  UpdateObjectsOfOutputVar(output);
}

int TSubsetOperator::F() {
  TVar* output = nullptr;
  TVoraContents value;
  if (const int missing = readSingleInput(output, value))
    return missing;
  // Stays empty when Offset lies outside the value: with 5 characters, Offset 4 still cuts, Offset
  // 5 does not.
  TVoraContents result;
  if (Delimited)
    result = GetDelimitedField(value, FieldNumber, Delimiter, Separator);
  else if (Offset >= 0 && Offset < value.Length())
    result = value.Mid(Offset, Length);
  return takeResult(*output, output->SetCurrentValue(result));
}

ExportText TSubsetOperator::exportText() const {
  ExportText text;
  if (!startExport(text, "NSBO", DeskTop.bExportingToTerminal))
    return text;
  text.Command("O");
  if (Delimited)
    text.Command("V").Data(QByteArray(1, Delimiter)).Data(QByteArray(1, Separator)).Number(FieldNumber);
  else
    text.Command("F").Number(Offset).Number(Length);
  return text.Command("I").Number(firstInputID());
}

bool TSubsetOperator::CanBeExported(int exportType) const {
  return exportAllowed(exportType) && exportText().IsSound();
}

void TSubsetOperator::GetVCForExport(TVoraContents& out) { out = TVoraContents(exportText().Finish()); }

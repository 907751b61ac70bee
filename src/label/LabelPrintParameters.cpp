// Print parameters and variable values set on a label just before it prints (macro lines, job
// files, automation), and the checks the print path and the exports ask first.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TExtVoraError.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "platform/ByteRecord.h"
#include "platform/Spooler.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TIncStep.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {
// A TPromptVar with this DefaultType counts in CanEasyProd as one that needs no text object to
// show it.
constexpr int kParameterFixedDefault = 2;
constexpr int kParamsBufferSize = 10240;

// The value paired with the name in a list "value|name|value|name..."; none when it is not there.
std::optional<int32_t> NamedValue(const QByteArray& list, const QByteArray& name) {
  // Values stand before their names: in "3|Slow|5|Fast" the name "fast" is found at i = 2 and
  // gives 5. An item left over without a partner at the end is not looked at.
  const QList<QByteArray> items = list.split('|');
  for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
    bool number = false;
    const int32_t value = items[i].trimmed().toInt(&number);
    // A pair whose first half is no whole number is passed over, so a later pair of the same name
    // can still answer.
    if (number && items[i + 1].trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
      return value;
  }
  return std::nullopt;
}

// The buffer starts as zeros and is read back up to the first zero, so the queued error carries
// just the text that PrepareParams wrote.
void QueueValueError(TVar& var) {
  QByteArray params(kParamsBufferSize, '\0');
  var.PrepareParams(params.data(), kParamsBufferSize, false);
  ExtVoraError.AddError(TLabel::kVariableValueError, TVoraContents(QByteArray(params.constData())));
}
}  // namespace

// Sends a parameter down one of three ways: the paper bin and the driver parameters change the
// printer's DEVMODE, while the two offsets stay with the label in its print job state.
int LabelPrintParameters::OverLoadPrintParam(const QByteArray& name, const QByteArray& value) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const QByteArray key = name.trimmed().toUpper();
  if (key == "PAPERBIN")
    return d.choosePaperBin(value);
  if (key == "PRINTOFFSETX" || key == "PRINTOFFSETY") {
    const int offset = value.trimmed().toInt();
    // The adjustment is read first and one axis replaced, so setting PRINTOFFSETX leaves an
    // earlier PRINTOFFSETY as it was. An empty value puts the axis back to 0.
    TSize adjust = d.q().GetPrnOffsetAdjust();
    if (key == "PRINTOFFSETX")
      adjust.cx = offset;
    else
      adjust.cy = offset;
    d.q().SetPrnOffsetAdjust(adjust);
    return 0;
  }
  const int id = GetParamID(key);
  // The rotation is no list of named values: it is set through the supervisor.
  return id != -1 && id != kRotationParameter ? d.setDriverParameter(id, value) : kNoSuchPrintParameter;
}

int LabelPrintParameters::GetParamID(const QByteArray& name) {
  // Built once, on the first call. The name is upper-cased here but not trimmed, so a caller must
  // take off surrounding blanks itself, as OverLoadPrintParam does.
  static const QHash<QByteArray, int> ids = {
      {"PRINTSPEED", 309},     {"PRINTDARKNESS", 308},  {"PRINTDARKNESS1", 370}, {"PRINTDARKNESS2", 371},
      {"PRINTDARKNESS3", 372}, {"PRINTDARKNESS4", 373}, {"PRINTDARKNESS5", 383}, {"PRINTROTATION", kRotationParameter}};
  return ids.value(name.toUpper(), -1);
}

// Asks the driver for its bin names and bin codes, finds the name, and writes the code at the same
// index into the DEVMODE. Without a printer or a DEVMODE there is nothing to write to, and the
// answer is the same as for an unknown bin.
int TLabelPrivate::choosePaperBin(const QByteArray& binName) {
  TVoraBasePrinter* printer = Supervisor->GetPrinter();
  if (!printer || !printer->GetSetup().GetDevMode())
    return TLabel::kNoSuchPaperBin;
  TPrintSetup& setup = printer->GetSetup();
  QByteArray names, codes;
  const int count = Spooler::DeviceCapabilities(setup.GetDeviceName(), Spooler::DC_BINNAMES, &names, setup.GetDevMode());
  // Names and codes are matched by index alone, so both queries must report the same number of
  // bins. A count of 0 or less ends the search here.
  if (count <= 0 || Spooler::DeviceCapabilities(setup.GetDeviceName(), Spooler::DC_BINS, &codes, setup.GetDevMode()) != count)
    return TLabel::kNoSuchPaperBin;
  const ByteRecord nameList(names), codeList(codes);
  for (int i = 0; i < count; ++i) {
    // The names lie in fields of fixed width, so entry i starts at i times that width. The codes
    // are 16 bits each: the bin at index 2 has its code at byte 4.
    if (nameList.text(i * Spooler::kBinNameLength, Spooler::kBinNameLength).compare(binName, Qt::CaseInsensitive) != 0)
      continue;
    DevMode copy = *setup.GetDevMode();
    copy.setI16(DevMode::kDefaultSource, codeList.u16(2 * i));
    // The source in a DEVMODE counts only when its bit is set in the fields mask; without it a
    // driver may ignore the new bin.
    copy.setFields(copy.fields() | DevMode::DM_DEFAULTSOURCE);
    setup.SetDevMode(&copy);
    return 0;
  }
  return TLabel::kNoSuchPaperBin;
}

// The driver's own description of the parameter tells which value names exist and where in the
// DEVMODE the number belongs. Each check comes before the write, so an error leaves the set-up
// unchanged.
int TLabelPrivate::setDriverParameter(int id, const QByteArray& valueName) {
  TVoraBasePrinter* printer = Supervisor->GetPrinter();
  if (!printer || !printer->GetSetup().GetDevMode())
    return TLabel::kNoParameterDescription;
  TVoraPrintDC dc(printer->GetSetup());
  std::optional<QByteArray> described = Supervisor->DescribeParameter(dc, id);
  if (!described)
    return TLabel::kNoParameterDescription;
  const ByteRecord record(*described);
  const int length = record.i16(TSVisor::kParamDataLength);
  // Only a parameter described as a list of values can be chosen by name; other kinds and an empty
  // list end here.
  if (length == 0 || record.i16(TSVisor::kParamKind) != TSVisor::kParamValueList)
    return TLabel::kValueNotAmongParameters;
  const std::optional<int32_t> value = NamedValue(record.text(TSVisor::kParamData, length), valueName);
  if (!value)
    return TLabel::kValueNotAmongParameters;
  // The position is counted back from the end of the private part; it must lie inside it.
  DevMode copy = *printer->GetSetup().GetDevMode();
  const int position = copy.end() - record.i16(TSVisor::kParamPosition);
  // With an end of 1000 and a stored distance of 12 the value goes to bytes 988 to 991. A distance
  // below 4 would leave no room for the 32-bit value, and a position before dmSize would overwrite
  // the public part.
  if (record.i16(TSVisor::kParamPosition) < 4 || position < copy.dmSize() || !copy.contains(position, 4))
    return TLabel::kNoParameterDescription;
  copy.setI32(position, *value);
  printer->GetSetup().SetDevMode(&copy);
  return 0;
}

int LabelPrintParameters::OverLoadVariable(const QByteArray& name, TVoraContents& value, int step, int count) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // The name clients see (the long name) first; the short name the label file keeps beside it
  // still names the variable for job files written with it.
  const QByteArray wanted = name.trimmed().toUpper();
  // The field is handed in as a member pointer so that both passes compare alike. The long names
  // of all variables are searched before any short name, so a match by long name wins even over a
  // variable that stands earlier and has that short name.
  const auto named = [&](QByteArray TVar::*field) {
    return std::find_if(d.Variables.begin(), d.Variables.end(),
                        [&](const TVar* var) { return (var->*field).trimmed().toUpper() == wanted; });
  };
  auto found = named(&TVar::LongName);
  if (found == d.Variables.end())
    found = named(&TVar::Name);
  if (found == d.Variables.end())
    return kNoSuchVariable;
  TVar& var = **found;
  // An internal variable is refused before its value is touched; the error is queued as well as
  // returned.
  if (var.bInternal) {
    QueueValueError(var);
    return kVariableNotSettable;
  }
  TIncStep increment(TIncStep::NumberStep);
  increment.StepInt = step;
  const int result = var.OverLoad(value, increment, count);
  if (result != 0)
    QueueValueError(var);
  return result;
}

bool LabelPrintParameters::ClearVariableValues() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  for (TVar* var : d.Variables) {
    // Values from database fields, functions and rich text have no default put in their place and
    // are not marked cleared.
    if (var->bInternal || var->InputType == InputDatabaseField || var->InputType == InputFunctionOutput ||
        var->InputType == InputRichText)
      continue;
    // The default goes in through OverLoad, the same way a client's value does, with a step of 0
    // so that it does not count on.
    TVoraContents value = var->Get_DefaultValue();
    TIncStep step(TIncStep::NumberStep);
    step.StepInt = 0;
    int count = -1;
    var->OverLoad(value, step, count);
    var->bCleared = true;
  }
  return true;
}

// A variable passes when it is unused, not prompted, or has the fixed default; any other needs a
// text object of its own. A label without variables passes.
bool LabelPrintParameters::CanEasyProd() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  return std::all_of(d.Variables.begin(), d.Variables.end(), [&d](const TVar* var) {
    const auto* prompt = dynamic_cast<const TPromptVar*>(var);
    if (!var->IsUsed(false) || var->InputType != InputPrompted || (prompt && prompt->DefaultType == kParameterFixedDefault))
      return true;
    // The object must hold this very variable and be of the text kind; a prompt shown only in a
    // paragraph does not pass.
    return std::any_of(d.Objects.begin(), d.Objects.end(), [var](const TObject* object) {
      return object->Kind == TObject::KindText && object->GetVariable() == var;
    });
  });
}

// An insertion sort into a result that is not emptied first, so what it already holds must be
// ordered longest first. With lengths 5 and 3 in place, a name of length 4 goes between them.
void LabelPrintParameters::SortVariablesByNameLength(std::vector<TVar*>& result, const TVars& source) {
  for (TVar* var : source) {
    // Behind every name at least as long: equal lengths keep their order.
    const auto at = std::find_if(result.begin(), result.end(),
                                 [var](const TVar* placed) { return placed->Name.size() < var->Name.size(); });
    result.insert(at, var);
  }
}

void LabelPrintParameters::EmbedGraphics() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // Emptying the file name cuts the link to the outside picture file; pictures that get their
  // content from a variable keep theirs.
  for (TObject* object : d.Objects)
    if (auto* picture = dynamic_cast<TGraphics*>(object); picture && !picture->GetVariable())
      picture->FileName = TVoraContents(QByteArray());
}

int LabelPrintParameters::CheckTerminalExport(int exportKind) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // The order of the objects decides which code is reported when several object.
  for (TObject* object : d.Objects)
    if (const int code = object->CanBeExported(exportKind))
      return code;
  return 0;
}

void TLabel::UpdateFormats(std::vector<std::unique_ptr<TFormat>> driverFormats) {
  if (d->Formats.empty())
    UpdateFormats();
  // Formats only points to the driver formats, which DriverFormats owns. The old pointers must
  // leave the list before the assignment below destroys what they point to.
  std::erase_if(d->Formats, [](const TFormat* format) { return format->IsDriverFormat(); });
  d->DriverFormats = std::move(driverFormats);
  for (const auto& format : d->DriverFormats) {
    // The list is kept in ascending order of ID, on which the binary search relies; a format with
    // an ID already present goes behind it.
    auto at = std::upper_bound(d->Formats.begin(), d->Formats.end(), format->ID,
                               [](int id, const TFormat* f) { return id < f->ID; });
    d->Formats.insert(at, format.get());
  }
  // Comes last, when the list is complete, so that variables and objects find their formats among
  // the new ones.
  d->rebindFormats();
}

void TLabelPrivate::rebindFormats() {
  // Only IDs in the driver's range count as lost when no format is found; these fall back to
  // format 0, while a lower ID is left alone.
  const auto lost = [](int id, const TFormat* format) { return !format && id >= TFormat::kFirstDriverID; };
  for (TVar* var : Variables) {
    var->ResolveFormat();
    if (lost(var->FormatID, var->Format))
      var->Set_FormatID(0);
  }
  for (TObject* object : Objects) {
    // Setting the same ID again makes the object take its format anew, before the check for a lost
    // one.
    object->SetFormatID(object->Get_FormatID());
    if (lost(object->Get_FormatID(), object->GetFormat()))
      object->SetFormatID(0);
    TVar* var = object->GetVariable();
    // Only objects showing a clock variable go on: their sample value is fetched again and set, so
    // that the display follows the format now bound.
    if (!var || (var->InputType != InputComputerClock && var->InputType != InputPrinterClock))
      continue;
    TVoraContents value;
    var->GetUnknownValue(value, false, false);
    object->GetLimits();
    if (object->Kind == TObject::KindParagraph)
      static_cast<TText*>(object)->SetupSizes(false);
    object->SetCurrentValue(value, -1, -1);
  }
}

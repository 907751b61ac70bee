/*
 * Gives the plain picture its behaviour and gathers the picture texts that can be offered for a
 * type. The texts come from the label printer's clock or from DefPictures, and the fill functions
 * filter them by output-only flag, by format and by length. Testing a text against a format means
 * rendering with it, which overwrites Picture for a moment. Load and Save handle the picture's
 * record.
 */
#include "variables/TPicture.h"

#include "core/PrintFlags.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"

#include <string>

namespace {

// The format with the ID among the label's formats; none without a label.
const TFormat* FindLabelFormat(TLabel* label, int formatID) {
  if (!label)
    return nullptr;
  for (const TFormat* format : label->GetFormats()) {
    if (format->ID == formatID)
      return format;
  }
  return nullptr;
}

}  // namespace

bool TPicture::ShowsSample(bool sample) { return sample || DeskTop.nVariableViewMode == 1 || bTestPrint; }

int TPicture::FormatValue(TVoraContents /*value*/, TVoraContents& /*out*/) {
  // Drops the parsed state, so that a picture that keeps parsed fields reads its next value
  // afresh.
  bValueParsed = false;
  return kNotHandled;
}

int TPicture::SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* /*inputPicture*/) {
  out = in;
  return 0;
}

QStringList TPicture::printerFormats(TLabel* label) const {
  if (!label || (Type != PictureDate && Type != PictureTime))
    return {};
  const vdmPrnClock clock = label->GetSupervisor().GetPrnClock();
  // Each entry is cut at its first zero byte; with the padding left on, the comparison in
  // IsHWPictureValid would not match.
  QStringList formats;
  // An entry is a picture text, zero-padded.
  for (const QByteArray& entry : Type == PictureDate ? clock.DateFormats : clock.TimeFormats)
    formats.append(CodePages::toWide(entry.split('\0').front()));
  return formats;
}

std::vector<TPicture::Candidate> TPicture::candidates(bool fromPrinter, bool fromDefaults, TLabel* label) const {
  std::vector<Candidate> found;
  if (fromPrinter) {
    for (const QString& text : printerFormats(label))
      found.push_back({text, false});
  }
  if (fromDefaults) {
    for (const TDefPicture& def : DefPictures) {
      if (def.PictureType == Type)
        found.push_back({def.Picture, def.bJustOutput});
    }
  }
  return found;
}

std::vector<TPicture::Candidate> TPicture::offered(bool printerClock, TLabel* label) const {
  // The two sources exclude each other here. A number picture asked for printer formats, or a date
  // picture without a label, falls back to the default pictures.
  const bool fromPrinter = printerClock && label && (Type == PictureDate || Type == PictureTime);
  return candidates(fromPrinter, !fromPrinter, label);
}

void TPicture::FillComboBoxData(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly) const {
  list.clear();
  for (const Candidate& candidate : offered(printerFormats, label)) {
    if (withOutputOnly || !candidate.outputOnly)
      list.append(candidate.text);
  }
}

// Renders an empty input with this picture as its own input picture, so a time picture shows the
// Hour, Minute and Second it holds. Picture keeps the candidate afterwards: the caller has to save
// and restore it.
bool TPicture::fits(const QString& candidate, const TFormat& format, int length) {
  if (length != 0 && candidate.size() != length)
    return false;
  Picture = candidate;
  TVoraContents rendered;
  SetOutputValue(TVoraContents(), rendered, this);
  return format.StringOK(rendered, *this);
}

bool TPicture::FillComboBoxDataEx(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly,
                                  int formatID, int length) {
  const TFormat* format = FindLabelFormat(label, formatID);
  if (!format)
    return false;
  list.clear();
  // fits overwrites Picture for each candidate it renders.
  const QString kept = Picture;
  for (const Candidate& candidate : offered(printerFormats, label)) {
    if ((withOutputOnly || !candidate.outputOnly) && fits(candidate.text, *format, length))
      list.append(candidate.text);
  }
  Picture = kept;
  return !list.isEmpty();
}

bool TPicture::IsAnyDateTimeFormatSupported(int formatID, int length, TLabel* label, bool printerOnly) {
  const TFormat* format = FindLabelFormat(label, formatID);
  if (!format)
    return false;
  const QString kept = Picture;
  bool any = false;
  // Unlike the lists, this can draw on both sources at once. Once one candidate fits, the
  // short-circuit keeps fits from being called again.
  for (const Candidate& candidate : candidates(true, !printerOnly, label))
    any = any || fits(candidate.text, *format, length);
  Picture = kept;
  return any;
}

bool TPicture::IsHWPictureValid(const QString& picture, TLabel* label) const {
  return !label || printerFormats(label).contains(picture, Qt::CaseInsensitive);
}

int TPicture::GetInternalPictures(QStringList& formats, TLabel* label) const {
  // Repeats the test of printerFormats because the assignment below would otherwise replace
  // formats with an empty list.
  if (!label || (Type != PictureDate && Type != PictureTime))
    return 0;
  formats = printerFormats(label);
  return static_cast<int>(formats.size());
}

// Reads in the order in which Save writes after the type; a value added to one has to be added to
// the other at the same place.
bool TPicture::Load(TIO& io) {
  std::string text;
  io.Read(text);
  Picture = CodePages::toWide(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  io.Read(bAutoFill);
  return true;
}

bool TPicture::Save(TIO& io, bool input) {
  io.Write(static_cast<int>(Type), input ? "InPicType" : "OutPicType");
  io.Write(CodePages::toNarrow(Picture).toStdString(), input ? "InPicture" : "OutPicture", 1);
  io.Write(bAutoFill, input ? "InAutoFill" : "OutAutoFill");
  return true;
}

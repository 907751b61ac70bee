#pragma once
// The transfer record of the variable dialog: the variable fills it before the dialog opens
// (TVar::FillXfer) and takes it back when the dialog is confirmed (TVar::UpdateFromXfer). The
// dialog binds its controls to the fields; texts are 8-bit and cut to fit their fields.

#include "outside/common/TVoraContents.h"
#include "platform/TransferData.h"

#include <QTime>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class TFormat;
class TLabel;

// Item values of the input-type list that are no input type of their own.
inline constexpr std::int32_t kValueListEntry = 11;

// A text field of the record takes the text cut to fit, ended by a zero.
template <size_t N>
void SetXferText(char (&field)[N], const QByteArray& text) {
  const size_t length = std::min(static_cast<size_t>(text.size()), N - 1);
  std::memcpy(field, text.constData(), length);
  field[length] = '\0';
}

// The text a field of the record holds, up to its zero.
template <size_t N>
QByteArray XferText(const char (&field)[N]) {
  return QByteArray(field, static_cast<qsizetype>(strnlen(field, N)));
}

struct TVarDialogXfer {
  static constexpr int kTextSize = 255;

  char NameText[kTextSize] = {};
  char DescriptionText[kTextSize] = {};
  std::uint32_t Width = 0;
  TCheckState FixedLengthBox = 0;
  TComboBoxData InputTypes;
  TComboBoxData Formats;
  TComboBoxData Justifications;
  char PadCharacter[2] = {};
  TVoraContents Prefix;
  TVoraContents Suffix;
  char CustomSequence[kTextSize] = {};
  TCheckState CounterNone = 0, CounterUp = 0, CounterDown = 0;
  std::uint32_t CounterCount = 0, CounterStep = 0;
  TCheckState DateNone = 0, DateUp = 0, DateDown = 0, DateOffset = 0;
  std::uint32_t DateCount = 0, DayStep = 0, MonthStep = 0, YearStep = 0;
  TCheckState TimeNone = 0, TimeUp = 0, TimeDown = 0;
  std::uint32_t TimeCount = 0, SecondStep = 0, MinuteStep = 0, HourStep = 0;
  TCheckState FixedValueChoice = 0;
  TVoraContents DefaultValue;
  TCheckState DynamicValueBox = 0;
  TComboBoxData PictureTypes;
  char PromptText[kTextSize] = {};
  TCheckState AskEveryNChoice = 0;
  std::int32_t LabelsBetweenPrompts = 1;
  TCheckState AskOnceChoice = 0;
  TCheckState AskPerQuantityChoice = 0;
  TVoraContents ValueText;
  TCheckState NoWrapBox = 0, BreakLinesBox = 0, WordWrapBox = 0, MultiLineBox = 0;
  std::uint32_t LineCount = 1;
  TCheckState QuantityBox = 0;
  char CurrencySymbol[5] = {};
  TComboBoxData CurrencyPositions;
  TComboBoxData InputPictures;
  TComboBoxData OutputPictures;
  TCheckState ValueRequiredBox = 0;
  TListBoxData ListValues;
  TCheckState TimeOffsetChoice = 0;
  // -1 lets the input-type list offer held values (kind 4); the dialog sets it.
  std::int32_t HeldValueAllowed = 0;
  // Set to -1 by FillXfer.
  std::int32_t FilledMark = 0;
  std::uint8_t HeldValueMark = 0, SingleKindMark = 0, PrinterClockMark = 0;
  // The formats the format list was filled from; UpdateFromXfer looks the chosen ID up here.
  std::vector<TFormat*> FormatList;
  std::uint32_t InputPictureType = 0;
  QString ListPictureText;
  // Made with a selection, so that FillXfer shows the variable's own period.
  TComboBoxData RolloverPeriods{{}, {}, 0};
  TComboBoxData TriggerVariables;  // item value: the variable's ID
  TComboBoxData Weekdays;
  TCheckState PeriodBox = 0, VariableChangeBox = 0, MinMaxBox = 0, RolloverBox = 0;
  TCheckState HasMinimumBox = 0, HasMaximumBox = 0;
  TVoraContents MinimumText;
  TVoraContents MaximumText;
  QTime RolloverTime;
};

// After the kind or the format chosen in the record changed: the picture-type, input-picture and
// output-picture lists offer what a variable of that kind and format offers, with the pictures a
// new one takes chosen (TVar::TakeNewPictures); a value list keeps the values typed for it.
void OfferNewPictures(TVarDialogXfer& xfer, TLabel* label);

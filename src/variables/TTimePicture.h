#pragma once
// The time picture (type 2): hour, minute and second fields with a separator, the 12- or 24-hour
// clock and designators in braces ("HH:MM:SS", "hh:mm {AM,PM}"), parsed and rendered through TKonv.

#include "variables/PageValueSlots.h"
#include "variables/TPicture.h"

#include <string>

class TKonv;

class TTimePicture : public TThreePartPicture {
public:
  // The user's time format with seconds (see FromRegionalFormat).
  TTimePicture();
  // Takes the page slots; the current value starts at zero.
  TTimePicture(const TTimePicture& other);
  TTimePicture& operator=(const TTimePicture&) = delete;

  // True when hour, minute and second make a time of day.
  bool StringOK(const TVoraContents& value) override;
  // Upper-cases the picture in place and checks the time syntax; H and M are required when strict.
  bool PictureOK(QString& picture, bool strict) override;
  int GetUnknownValue(TVoraContents& out, bool sample) override;
  int CompareValues(const TVoraContents& a, const TVoraContents& b) override;
  int Increment(TVoraContents& value, const TIncStep& step, int incType) override;
  // Takes a QTime; other kinds of value are not handled.
  int MakeValue(TVoraContents& out, const PictureValue& value) override;
  int FormatValue(TVoraContents value, TVoraContents& out) override;
  int SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) override;
  // The most characters a time of day takes in the picture, its designators and hours of two
  // digits counted.
  int LongestValue() const override;

  // The picture's list entries plus its own text at the end when no entry equals it (any case),
  // except in the list of a printer clock, which prints only its own formats.
  void FillComboBoxData(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly) const override;

  void GetInternalValue(const TVoraContents& value);
  // Sets clock, separator, designators, leading zero and the parts shown from the picture text.
  void SetKonvPicture(TKonv& konv) const;
  // Whether the designators stand before the time.
  bool IsTimeMarkerFirst() const;

  // A regional time format as a picture: a format without ":" gets ":" for every character
  // outside the braces that is not H, M or S ("HH.mm.ss{AM,PM}" becomes "HH:mm:ss{AM,PM}").
  static QString FromRegionalFormat(const std::string& format);
  // The first designator and the second, each cut to 4 characters: the text between the brackets
  // split at its first "," (or "/"); both empty without brackets or split character.
  static void Designators(const QString& text, QString& first, QString& second);

  std::int32_t Hour = 0;
  std::int32_t Minute = 0;
  std::int32_t Second = 0;

private:
  struct Parts {
    int hour, minute, second;
  };
  Parts Parse(const TVoraContents& value) const;
  TVoraContents Render(int hour, int minute, int second) const;
  // Position of the first time letter outside the brackets; 0 when there is none.
  qsizetype TimeStart() const;

  std::int32_t& first() override { return Hour; }
  std::int32_t& second() override { return Minute; }
  std::int32_t& third() override { return Second; }
};

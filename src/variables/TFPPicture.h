#pragma once
// The number picture (type 3): a mask of digit places ("9" keeps a leading zero, "#" drops it)
// and the separators "." and ",", whose roles the mask decides (###,###.## or #.###,##).

#include "variables/TPicture.h"

#include <QString>

#include <optional>

class TKonv;

class TFPPicture : public TPicture {
public:
  // The user's number format: ddd T ddd T ddd D and the user's number of decimals as d.
  TFPPicture();
  // The form in which the program writes numbers for itself ("999,999,999.99"): the decimal point
  // and the comma grouping, whatever the user's locale.
  static TFPPicture ProgramForm();

  // Digits, ",", "." and "-" only, with the decimal separator after every thousands separator;
  // and a value the picture reads as written: one decimal separator at most, thousands separators
  // only between groups of three digits (under #.###,## "1234.5" is refused, not read as 12345).
  bool StringOK(const TVoraContents& value) override;
  // Only "9", "#", "," and "."; with both separators the later one occurs once.
  bool PictureOK(QString& picture, bool strict) override;
  int GetUnknownValue(TVoraContents& out, bool sample) override;
  // Compares numerically; the texts and Value stay as they are.
  int CompareValues(const TVoraContents& a, const TVoraContents& b) override;
  int Increment(TVoraContents& value, const TIncStep& step, int incType) override;
  // Takes a double; other kinds of value are not handled. Value stays as it is.
  int MakeValue(TVoraContents& out, const PictureValue& value) override;
  int FormatValue(TVoraContents value, TVoraContents& out) override;
  int SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) override;

  // Reads the value through the picture into Value.
  void GetInternalValue(const TVoraContents& value) { Value = ParseNumber(value); }
  // The number the whole value writes in the picture's form (its decimal and thousands
  // separators), or nothing when the value is anything else; Value stays as it is.
  std::optional<double> StrictNumber(const TVoraContents& value) const;
  // Hands separators, decimals and leading zero of the picture to the formatter.
  void SetKonvPicture(TKonv& konv) const;

  // The characters besides the digits that a value may hold.
  virtual QString ValueCharacters() const;

  double Value = 0.0;

protected:
  double ParseNumber(const TVoraContents& value) const;
  // The value without what the picture attaches to the number.
  virtual TVoraContents NumberText(const TVoraContents& value) const { return value; }
  virtual TVoraContents RenderNumber(double value) const;
  // The design-time placeholder when no sample is asked for; false leaves out as it is.
  virtual bool Placeholder(TVoraContents& out) const;
  virtual double SampleNumber() const { return 12345.67; }
};

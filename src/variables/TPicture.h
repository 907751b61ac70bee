#pragma once
// The input/output picture of a value. The base class is the plain picture (type 0): it accepts every
// text and formats nothing; the date, time, number, money, list and binary pictures override the
// operations they handle. An operation that returns kNotHandled leaves the value to the caller as it is.

#include "outside/common/TVoraContents.h"
#include "variables/TIncStep.h"

#include <QDate>
#include <QTime>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>
#include <vector>

class TFormat;
class TIO;
class TLabel;

enum TPictureType : std::int32_t {
  PicturePlain = 0,
  PictureDate = 1,
  PictureTime = 2,
  PictureFloat = 3,
  PictureMoney = 4,
  PictureList = 5,
  PictureBinary = 6,
};

// A typed value that a picture renders: a number or amount, a date or a time of day.
using PictureValue = std::variant<double, QDate, QTime>;

class TPicture {
public:
  // Returned by the operations a picture type does not handle.
  static constexpr int kNotHandled = -2;

  TPicture() = default;
  TPicture(const TPicture&) = default;
  TPicture& operator=(const TPicture&) = default;
  virtual ~TPicture() = default;

  virtual void Clear() { bValueParsed = false; }
  virtual void SetupPageValues(int /*count*/) {}
  virtual void PutValue(int /*slot*/) {}
  virtual void GetValue(int /*slot*/) {}
  virtual bool StringOK(const TVoraContents& /*value*/) { return true; }
  // Pictures with a fixed letter case correct the text in place.
  virtual bool PictureOK(QString& /*picture*/, bool /*strict*/) { return true; }
  virtual int GetUnknownValue(TVoraContents& /*out*/, bool /*sample*/) { return kNotHandled; }
  virtual int CompareValues(const TVoraContents& /*a*/, const TVoraContents& /*b*/) { return kNotHandled; }
  virtual int Increment(TVoraContents& /*value*/, const TIncStep& /*step*/, int /*incType*/) {
    return kNotHandled;
  }
  virtual int MakeValue(TVoraContents& /*out*/, const PictureValue& /*value*/) { return kNotHandled; }
  // The most characters a value written in this picture takes; the picture text's length unless
  // the picture writes fields of varying width.
  virtual int LongestValue() const { return static_cast<int>(Picture.size()); }
  virtual int FormatValue(TVoraContents value, TVoraContents& out);
  // Writes the input value in this picture's form; the plain picture copies it.
  virtual int SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture);

  // The picture texts offered for this picture's type: with printerFormats and a label, a date or
  // time picture offers the formats of the label printer's clock; otherwise the default pictures of
  // the type, in list order, output-only ones when withOutputOnly.
  virtual void FillComboBoxData(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly) const;
  // The same candidates, only those whose rendering the label's format with formatID takes and, with
  // a length other than 0, whose text has that length. False, the list as it was, without a label or
  // such a format, and when no candidate fits. The picture text stays as it was.
  bool FillComboBoxDataEx(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly, int formatID,
                          int length);
  // Whether a date or time candidate fits as in FillComboBoxDataEx: the printer clock's formats, and
  // unless printerOnly every default picture of the type.
  bool IsAnyDateTimeFormatSupported(int formatID, int length, TLabel* label, bool printerOnly);
  // Whether the label printer's clock prints the picture text itself (case does not count); true
  // without a label, false for pictures other than dates and times.
  bool IsHWPictureValid(const QString& picture, TLabel* label) const;
  // The printer clock's formats for this picture's type, into formats; their number (0 without a
  // label and for other types, formats then unchanged).
  int GetInternalPictures(QStringList& formats, TLabel* label) const;
  int GetInputLen(int length) const { return length; }

  // The picture's record: the type ("InPicType" / "OutPicType" by input), the picture text and the
  // auto-fill flag. Load reads the text and the flag only: the owner reads the type first to make a
  // picture of that class. Both return true; a stream failure is the stream's.
  virtual bool Load(TIO& io);
  virtual bool Save(TIO& io, bool input);

  // Whether design-time placeholders show sample values: when asked, in the data view ("Variable
  // View Mode" 1) and during a test print; otherwise they show the picture text.
  static bool ShowsSample(bool sample);

  QString Picture;
  std::int32_t Type = PicturePlain;
  bool bAutoFill = false;
  std::int32_t nPageValues = 0;
  bool bValueParsed = false;

private:
  struct Candidate {
    QString text;
    bool outputOnly;
  };
  // The printer clock's formats of this picture's type; empty without a label or for other types.
  QStringList printerFormats(TLabel* label) const;
  // The printer clock's formats and the default pictures of the type, as asked.
  std::vector<Candidate> candidates(bool fromPrinter, bool fromDefaults, TLabel* label) const;
  // What the lists offer: a date or time picture of a printer clock the printer's formats, any
  // other picture the default pictures.
  std::vector<Candidate> offered(bool printerClock, TLabel* label) const;
  // Whether the candidate's rendering fits the format and its text the length; sets Picture.
  bool fits(const QString& candidate, const TFormat& format, int length);
};

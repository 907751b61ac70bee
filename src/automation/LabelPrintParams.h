#pragma once
// The print parameters of a label as ILabel offers them: the driver parameters of the maker's
// label printers (speed, darkness of the heads and passes, rotation), their lists of allowed values
// and the colours a printer prints on each page side, asked of the driver through escapes 6127 and
// 6135. Every answer is text: a number in decimal, or a list whose entries are quoted for a comma
// list and joined by ",".
//
// Members without a printer name ask the label's own printer; the others ask a temporary printer
// for the named printer (the label's own set-up for an empty name or the label printer's own
// name) and leave the label's printer as it was. A printer that is not one of the maker's, or a name
// that no installed printer has, gets the member's not-available answer without any escape; text
// 7891 is the not-available text of the language module.

#include <QByteArray>
#include <QString>

class TLabel;

namespace labelprintparams {

// The not-available text, and the text for a parameter name that is not known.
inline constexpr int kNotAvailableText = 7891;
inline constexpr int kUnknownNameText = 1357;

// The current value of a driver parameter, or the number of colours of a side for
// "NUMBER_OF_FRONT_PAGE_COLORS" and "NUMBER_OF_BACK_PAGE_COLORS"; text 1357 for another name, text
// 7891 when the driver does not answer or offers no speed or darkness. The empty text for a
// printer that is not the maker's.
QString GetPrintParam(TLabel& label, const QString& name);
QString GetPrintParamEx(TLabel& label, const QString& printer, const QString& name);
// The list of a driver parameter: with mode 1 its texts, with mode 0 its values, with any other
// mode every item in order; "FRONT_PAGE_COLOR_LIST" and "BACK_PAGE_COLOR_LIST" give the colours
// of a side (empty while the label has no printer context of its own).
QString GetPrintParamList(TLabel& label, const QString& printer, const QString& name, int mode);
// The texts or values of the speed (309) and darkness (308) lists, and the unit of the speed.
QString GetSpeedList(TLabel& label, const QString& printer, int mode);
QString GetDarknessList(TLabel& label, const QString& printer, int mode);
QString GetPrinterSpeedUnit(TLabel& label, const QString& printer);
// The names of the printer's download (store) locations, asked of its driver (escape 6134); at
// most as many as the driver's record has room for. Empty for a printer that is not the maker's.
QString GetDownloadLocationsForPrinter(TLabel& label, const QString& printer);

// The list answer of a driver's parameter record (escape 6127 as DescribeParameter gives it): the
// not-available item for a record without data, the empty text for data that is not a value list.
QString ParameterList(QByteArray described, int mode);

// PRINTROTATION takes "0" or "1" and writes it where the driver keeps the rotated layout: false
// for another value or when the driver keeps it nowhere. Any other name goes to the label's
// OverLoadPrintParam; its error is reported unless the macro switch IGNOREERROR is on.
bool SetPrintParam(TLabel& label, const QString& name, const QString& value);

}  // namespace labelprintparams

#pragma once
// What a virtual label printer prints for a clock element: the program sends the clock's picture
// (one of the printer's own formats, list A for times and list B for dates, possibly with text
// around it) and the printer writes its clock's reading in that picture where the picture stands.
//
// The printers' pictures use these codes: YYYY and YY the year, MM the month and DD the day (date
// pictures), JJJ the day of the year, HH the hour of 24 and hh of 12, mm the minutes, ss the
// seconds (time pictures), and {AM,PM} the first text before noon and the second after it. Every
// other character prints as it stands.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace PrinterClockText {

// The clock's reading in the picture.
QString Format(const QString& picture, const QDateTime& reading);

// The element's text with the longest of the printer's pictures found in it replaced by the
// reading; a text that holds none of them prints as it came.
QString Fill(const QString& text, const QStringList& pictures, const QDateTime& reading);

}  // namespace PrinterClockText

#pragma once
// TImporter: the formats one converter library offers, read while the import dialog is prepared.
// The library is loaded for the reading only. An importer that cannot load its library, lacks
// "GetFormatNames" or "GetFileMasks", or offers no format is not usable.

#include <QString>
#include <QStringList>

class TImporter {
public:
  static constexpr int kNameSize = 32, kMaskSize = 10;
  // More formats than any converter offers: a library that claims more is not used.
  static constexpr int kMaxFormats = 1024;

  // Reads the formats of the library file; formatsBefore is the number of formats the libraries
  // before it offer, the position of its first format in the dialog's filter list.
  TImporter(const QString& file, int formatsBefore);

  // The 1-based format of this library that the 1-based filter entry k stands for; 0 when the
  // entry is not one of this library's.
  int FormatOfEntry(int k) const;

  int nFormats = 0;
  QStringList FormatNames;
  QStringList FileMasks;
  int FirstIndex = -1;
  bool bUsable = true;
};

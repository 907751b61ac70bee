#pragma once
// A page with one barcode, drawn by the barcode engine at the printer's resolution on a virtual
// label printer of the shipped profiles, and read back from the printed page with zbarimg (SymbolDecoder.h).

#include <QString>

struct PrintedBarcode {
  int engineResult = -1;  // the engine's answer to the layout (0: drawn)
  int pages = 0;          // pages the printer wrote
  QString decoded;        // what zbarimg read, its symbology prefix left out; empty when nothing
};

// Prints the value as a barcode of the symbology (modules of three dots, no text) on one page of the printer,
// whose pages go to a folder below outputFolder.
PrintedBarcode PrintBarcodePage(const QString& printer, int symbology, const QString& value,
                                const QString& outputFolder);

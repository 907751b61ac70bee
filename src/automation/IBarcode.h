#pragma once
// IBarcode: the automation interface of barcodes: IObject's members 1-23, then the barcode's own at
// 24-34 (value, symbology, print as picture, quiet zone, check digit, SetContents, the engine's
// properties by name, contents mask, maximum length and colour). Texts cross as wide strings; the
// mask and property names are held in the ANSI code page. The label keeps owning the barcode.

#include "automation/IObject.h"

class TBarcode;

class IBarcode : public IObject {
public:
  explicit IBarcode(TBarcode& barcode);
};

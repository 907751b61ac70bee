#pragma once
// IBarcode: the automation interface of barcodes. Its members, in table order, reach the barcode's
// Get_/Set_ accessors, the methods SetContents and GetProperty, and the object's colour; member ids
// are the positions in that order, from 1. Texts are passed as wide strings; the contents mask and
// property names are stored in the ANSI code page. The interface refers to the barcode; the label
// keeps owning it.

#include "platform/AutoObject.h"

class TBarcode;

class IBarcode : public AutoMemberTable {
public:
  explicit IBarcode(TBarcode& barcode);

private:
  TBarcode& Barcode;
};

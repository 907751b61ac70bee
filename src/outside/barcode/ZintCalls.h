#pragma once
// Zint, opened on the first symbol of a symbology other than Code 128, which the program encodes itself
// (platform/OnDemandLibrary.h): a job without one never loads it. Only BarcodeEncoder.cpp includes it,
// in place of <zint.h> (Symbologies.cpp takes the symbologies' numbers from <zint.h>).

#include "platform/OnDemandLibrary.h"

#include <zint.h>

TANDREL_ON_DEMAND_LIBRARY(ZintLibrary, "libzint.so.2.11", "The barcode library Zint")

#define TANDREL_ZINT(function) TANDREL_ON_DEMAND(ZintLibrary(), function)
#define ZBarcode_Buffer_Vector TANDREL_ZINT(ZBarcode_Buffer_Vector)
#define ZBarcode_Create TANDREL_ZINT(ZBarcode_Create)
#define ZBarcode_Delete TANDREL_ZINT(ZBarcode_Delete)
#define ZBarcode_Encode TANDREL_ZINT(ZBarcode_Encode)

#pragma once
// The downloader's data module: its translation dictionary "gantrel.mld".

#include "servers/common/TDictionary.h"

class TdmData {
public:
  static constexpr const char* kDictionaryFile = "gantrel.mld";

  TdmData() : Dictionary(QString::fromLatin1(kDictionaryFile)) {}

  TDictionary Dictionary;
};

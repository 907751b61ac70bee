#pragma once
// The downloader's data module: its translation dictionary "gantrel.mld". In a namespace of its own,
// as the text-file wizard's data module has the same name and a program may hold both servers' code.

#include "servers/common/TDictionary.h"

namespace gantrel {

class TdmData {
public:
  static constexpr const char* kDictionaryFile = "gantrel.mld";

  TdmData() : Dictionary(QString::fromLatin1(kDictionaryFile)) {}

  TDictionary Dictionary;
};

}  // namespace gantrel

#pragma once
// The gallery's data module: the server's translation dictionary "pondrel.mld", which every gallery
// form of one automation object uses; and where the gallery's help lies.

#include "servers/common/TDictionary.h"

class TDM {
public:
  static constexpr const char* kDictionaryFile = "pondrel.mld";
  // The help "file" is a folder of pages (servers/common/ServerHelp.h).
  static constexpr const char* kHelpExtension = ".help";

  TDM() : Dictionary(QString::fromLatin1(kDictionaryFile)) {}

  TDictionary Dictionary;
};

// The help of a build and language: the install "bin" folder (GetInstallBinDir) with the row's help
// prefix, the language suffix and the extension; the English one ("ENG") when the language's is
// missing, whether or not that exists.
QString BuildHelpFileName(int row, int language, const QString& extension);

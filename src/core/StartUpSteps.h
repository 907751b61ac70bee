#pragma once
// The start-up and release of the program-wide lists that folders above core own: data pictures and
// formats, application identifiers, currencies and plug-in providers, and the ODBC installer. The desk
// top's load and the program-wide services run these steps in their fixed order, with their run-log
// entries; the owners fill them in before the start (InstallStartUpSteps). A step left empty is
// skipped.

#include <QByteArray>
#include <QString>

#include <functional>

class TBarServerBase;

struct StartUpSteps {
  std::function<void()> startOdbc;
  std::function<void()> stopOdbc;
  std::function<void(const QString& file)> loadDefaultPictures;
  // Makes the provider of that slot number (1 to 15) from its class name.
  std::function<void(int number, const QString& className)> startProvider;
  std::function<void()> releaseProviders;
  // False when the file held no format.
  std::function<bool(const QString& file)> loadFormats;
  std::function<void(TBarServerBase& engine)> addPrinterFormats;
  std::function<void(const QString& file)> loadEuroCurrencies;
  std::function<void(const QString& file, const QByteArray& languageExtension)> initAppIds;
  // Empties the lists again.
  std::function<void()> clearLists;
};

// The program's steps.
StartUpSteps& ProgramStartUpSteps();

/*
 * Publishes the wizard to automation clients: each registered method unpacks its arguments inside
 * GuardedCall and runs against one data module and one set of wizard properties that live as long
 * as the object. A start call prepares the properties from the file name, runs the process-wide
 * wizard function and, after Finish, writes the schema file. The wizard has to be installed before
 * a start call can end in anything but cancelled or not started.
 */
#include "servers/textsource/TMorvane5.h"

#include "platform/AutoError.h"
#include "servers/common/GuardedCall.h"
#include "servers/common/ServerLanguages.h"
#include "servers/textsource/SchemaFile.h"

#include <QFileInfo>

namespace {

TMorvane5::Wizard& InstalledWizard() {
  static TMorvane5::Wizard wizard;
  return wizard;
}

// The wizard's lists are freed however the run ends.
struct FreedLists {
  TMorvaneProps& props;
  ~FreedLists() { props.FreeWizardLists(); }
};

}  // namespace

void TMorvane5::SetWizard(Wizard wizard) { InstalledWizard() = std::move(wizard); }

// An effective start row of 3 gives START_AT_ROW=2, since rows count from 1.
QString BuildPropsOut(const TMorvaneProps& props) {
  return QStringLiteral("START_AT_ROW=%1\r\n").arg(props.EffectiveStartRow() - 1);
}

TMorvane5::TMorvane5() {
  const AutoParam number = AutoIn(AutoType::Long);
  const AutoParam text = AutoIn(AutoType::String);
  AddMethod(QStringLiteral("StartMorvane"), kStartMorvaneId, {number, text, text, AutoOut(AutoType::String)},
            [this](AutoArgs& a) {
              return GuardedCall([&] {
                QString propsOut;
                const qint32 result = StartMorvane(static_cast<HWND>(a[0].ToLong()), a[1].ToString(), &propsOut);
                a[3] = AutoVariant(propsOut);
                return AutoVariant(result);
              });
            });
  AddMethod(QStringLiteral("StartMorvane2"), kStartMorvane2Id, {number, text}, [this](AutoArgs& a) {
    return GuardedCall([&] { return AutoVariant(StartMorvane(static_cast<HWND>(a[0].ToLong()), a[1].ToString(), nullptr)); });
  });
  AddMethod(QStringLiteral("Init"), kInitId, {number, number, text}, [this](AutoArgs& a) {
    return GuardedCall([&] {
      Init(a[0].ToLong(), a[1].ToLong(), a[2].ToString());
      return AutoVariant();
    });
  });
}

void TMorvane5::Init(int languageIndex, int oemRow, const QString& helpFile) {
  dm_.languageIndex = languageIndex;
  dm_.oemRow = oemRow;
  dm_.helpFile = helpFile;
  dm_.Dictionary.Open();
  dm_.Dictionary.SetLanguage(GetLanguageDictionaryId(languageIndex));
}

qint32 TMorvane5::StartMorvane(HWND parent, const QString& fileName, QString* propsOut) {
  if (propsOut)
    propsOut->clear();
  // Stands ahead of the first return and of the throw, so it covers each way out. The lists go
  // when the function ends, after BuildPropsOut has read the properties.
  const FreedLists freed{props_};
  if (!SchemaFile::PrepareSchema(props_, fileName) || !QFileInfo(fileName).isFile())
    return kNotStarted;
  const qint32 result = RunWizard(parent);
  if (result != kFinished)
    return result;
  QString error;
  if (!SchemaFile::WriteSchemaFile(props_, dm_.TranslateText(QStringLiteral("Field")), error))
    throw AutoError(AutoErrorCode::ServerFailure, error);
  if (propsOut)
    *propsOut = BuildPropsOut(props_);
  return result;
}

qint32 TMorvane5::RunWizard(HWND parent) {
  // The properties outlive a run, so without this reset the next file would be offered the row
  // chosen for the last one.
  props_.startRow = TMorvaneProps::kNotChosen;
  if (!InstalledWizard())
    return kCancelled;
  // Any answer other than kFinished counts as a cancel.
  return InstalledWizard()(WizardRequest{parent, &props_, &dm_}) == kFinished ? kFinished : kCancelled;
}

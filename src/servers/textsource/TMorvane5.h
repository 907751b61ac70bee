#pragma once
// The text-file wizard server's automation object "morvane.Morvane" (interface IMorvane):
//   1 StartMorvane(aParent, aFileName, aPropsIn, aPropsOut): describes the text file aFileName through
//     the wizard over the window aParent; aPropsIn is not read;
//   2 StartMorvane2(aParent, aFileName): the same without the properties;
//   201 Init(LangID, OEM, HelpFile): keeps the three values and sets the dictionary's language; its
//     result is left unset.
// StartMorvane answers 1 after Finish, with the schema file written beside the data file and
// aPropsOut "START_AT_ROW=" and the rows to skip before the data, ended by CR LF; 2 after Cancel,
// with nothing written; 3 when the file does not exist or its name cannot be handled, with nothing
// shown. A failure reaches the client as AutoError ServerFailure with its message. Without a wizard
// window (none installed: no widgets, or nobody to answer) the wizard answers as on Cancel.

#include "platform/AutoObject.h"
#include "servers/textsource/MorvaneProps.h"
#include "servers/textsource/TdmData.h"

#include <functional>

// What the wizard window needs of one run.
struct WizardRequest {
  HWND owner = 0;
  TMorvaneProps* props = nullptr;
  TdmData* dataModule = nullptr;
};

class TMorvane5 : public AutoMemberTable {
public:
  static constexpr const char* kProgId = "morvane.Morvane";
  static constexpr int kStartMorvaneId = 1;
  static constexpr int kStartMorvane2Id = 2;
  static constexpr int kInitId = 201;
  static constexpr qint32 kFinished = 1, kCancelled = 2, kNotStarted = 3;

  // Runs the wizard modally: kFinished or kCancelled.
  using Wizard = std::function<qint32(const WizardRequest&)>;
  static void SetWizard(Wizard wizard);

  TMorvane5();

  void Init(int languageIndex, int oemRow, const QString& helpFile);
  // The result code; propsOut is set after Finish.
  qint32 StartMorvane(HWND parent, const QString& fileName, QString* propsOut);

  TdmData& DataModule() { return dm_; }

private:
  qint32 RunWizard(HWND parent);

  TdmData dm_;
  TMorvaneProps props_;
};

// "START_AT_ROW=" and the rows before the data, CR LF.
QString BuildPropsOut(const TMorvaneProps& props);

#pragma once
// A label and a GS1-128 wizard record over a small identifier table, with the reports of the
// error server recorded and its questions answered as a test sets them.
//
// The table: (00) SSCC with a check digit and a group of two parts, (01) GTIN with a check digit,
// (10) batch of variable length, (310n) weight with a multiplier, (8003) with a length, (91) of six
// characters in two parts of variable length.

#include "core/ResourceModule.h"
#include "functions/TAppID.h"
#include "functions/TEanWizData.h"
#include "label/TLabel.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace ean_wizard {

enum : int { SSCC = 1, Extension = 101, SerialReference = 102, GTIN = 2, Batch = 3, Weight = 4, Sized = 5,
             SSCCGroup = 2001, PartOne = 111, PartTwo = 112, PartsGroup = 2006 };

inline const QByteArray kAppIDs =
    "[AI1]\nID=1\nDescription=SSCC\nAppID=00\nMaxLen=18\nAttributes=3\nCheckDigit=1\nGroup=SSCC\n"
    "[SSCC1]\nID=101\nDescription=Extension digit\nAppID=00\nMaxLen=1\nAttributes=3\n"
    "[SSCC2]\nID=102\nDescription=Serial reference\nAppID=00\nMaxLen=16\nAttributes=3\n"
    "[AI2]\nID=2\nDescription=GTIN\nAppID=01\nMaxLen=14\nAttributes=3\nCheckDigit=1\n"
    "[AI3]\nID=3\nDescription=Batch\nAppID=10\nMaxLen=20\nAttributes=0\n"
    "[AI4]\nID=4\nDescription=Net weight\nAppID=310\nMaxLen=6\nAttributes=3\nUseMultiplier=1\n"
    "[AI5]\nID=5\nDescription=Sized\nAppID=8003\nMaxLen=30\nAttributes=0\nUseLength=1\n"
    "[AI6]\nID=6\nDescription=Internal\nAppID=91\nMaxLen=6\nGroup=P\n"
    "[P1]\nID=111\nDescription=Part one\nAppID=91\nMaxLen=6\n"
    "[P2]\nID=112\nDescription=Part two\nAppID=91\nMaxLen=6\n";

}  // namespace ean_wizard

class EanWizardFixture : public ErrorServerSandbox, public ::testing::Test {
protected:
  EanWizardFixture() {
    const QString path = folder.filePath("APPI.DEF");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ean_wizard::kAppIDs);
    file.close();
    InitAppIDList(path, "ENG");
    EXPECT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    numeric.CharSet = CharacterSet::None();
    for (char c = '0'; c <= '9'; ++c)
      numeric.CharSet.Add(c);
    label.GetFormats() = {&all, &numeric};
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reports.push_back(report);
      const auto answer = answers.find(report.id);
      return answer == answers.end() ? ErrorLogServer::kIdOk : answer->second;
    });
  }
  ~EanWizardFixture() override {
    data.reset();
    label.GetFormats().clear();
    AppIDList.clear();
  }
  std::vector<int> reportedIDs() const {
    std::vector<int> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }

  QTemporaryDir folder;
  TFormat all{0, TVoraContents("All characters")};
  TFormat numeric{1, TVoraContents("Numeric")};
  TLabel label;
  std::unique_ptr<TEanWizData> data = std::make_unique<TEanWizData>(&label);
  std::map<int, qint32> answers;  // the error server's answer by message id
};

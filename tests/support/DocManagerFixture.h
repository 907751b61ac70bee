#pragma once
// The document manager with its dialogs scripted: the open/save library's file dialog takes its
// choices from a queue, the program's message box its answers; the application installed for the
// manager keeps the recent-files list. Errors go to the stand-in error server (ErrorServerSandbox).

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/open/FileDialogs.h"
#include "platform/MessageBox.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "support/RegistrySandbox.h"
#include "support/ScriptedFileDialog.h"

#include <QFile>
#include <QTemporaryDir>

#include <deque>

class DocManagerApplication : public voraAppServices {
public:
  explicit DocManagerApplication(voraDocManager& manager) : Manager(manager) {}
  voraDocManager* GetDocManager() override { return &Manager; }
  TDocTemplate* GetLabelTemplate() override { return Manager.GetLabelTemplate(); }
  TDocTemplate* GetStockTemplate() override { return Manager.GetStockTemplate(); }
  TDocTemplate* GetTextLabelTemplate() override { return Manager.GetTextLabelTemplate(); }
  int GetBusyCount() const override { return Busy; }
  void SaveMenuChoice(const QString& path) override { Recent.push_back(path); }

  voraDocManager& Manager;
  int Busy = 0;
  QStringList Recent;
};

// Labels opened from files bind their printer: the shipped printers stand in for this computer's.
class DocManagerFixture : public RegistrySandbox, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  struct Question {
    QString text;
    QString caption;
    unsigned style;
  };

  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    InstallAppServices(&application);
    SetMessageBoxHandler([this](HWND, const QString& text, const QString& caption, unsigned style) {
      questions.push_back({text, caption, style});
      if (answers.empty())
        return IDCANCEL;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    InstallAppServices(nullptr);
    FreeResourceModule();
    DeskTop.bEnableLBTFiles = false;
    RegistrySandbox::TearDown();
  }

  QString path(const QString& name) const { return dir.filePath(name); }

  // The next file dialog chooses these files (names in the temporary folder) as the filter-th type.
  void choose(const QStringList& names, int filter = 0) {
    QStringList files;
    for (const QString& name : names)
      files << (name.startsWith(QLatin1Char('/')) ? name : path(name));
    choices.push_back({files, filter});
  }

  // A label file saved at path; in text form when asked.
  void saveLabel(const QString& file, bool textForm = false) {
    voraDocument document;
    document.SetDocPath(file);
    document.InitDoc();
    document.SetTextForm(textForm);
    document.GetLabel()->GetSettings().Title = "Shelf";
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true));
  }

  static QByteArray bytesOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  std::vector<qint32> reportedIds() const {
    std::vector<qint32> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }

  QTemporaryDir dir;
  voraDocManager manager;
  DocManagerApplication application{manager};
  ScriptedFileDialog fileDialog;
  std::deque<FileDialogChoice>& choices = fileDialog.choices;
  std::vector<FileDialogPlan>& plans = fileDialog.plans;
  std::deque<int> answers;
  std::vector<Question> questions;
};

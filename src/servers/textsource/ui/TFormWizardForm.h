#pragma once
// The text-file wizard: eight pages over the wizard state (Start, File type, Data type, Delimited,
// Column breaks, Field names, Summary, End). The data-type page sends a delimited file to the
// delimited page and a fixed-width one to the column breaks; the delimited page goes on to the field
// names. Finish is enabled once the state lists fields.

#include "servers/textsource/TMorvane5.h"
#include "servers/textsource/ui/TWizardForm.h"

class QLabel;

// What every page of the wizard works on.
struct WizardContext {
  TMorvaneProps& props;
  TdmData& dm;
  QString Translate(const char* text) const { return dm.TranslateText(QString::fromLatin1(text)); }
};

class TFormWizardForm : public TWizardForm {
public:
  enum Page { kStart, kFileType, kChoose, kDelimited, kFixed, kFixed2, kSummary, kEnd };

  TFormWizardForm(QWidget* owner, const WizardRequest& request);

  bool CanFinish() override { return !context_.props.fields.empty(); }
  WizardContext& Context() { return context_; }

protected:
  void btnNextClick() override;

private:
  WizardContext context_;
};

// Builds and runs the wizard over its owner: kFinished or kCancelled.
qint32 RunWizard(const WizardRequest& request);
// Lets the server show the wizard (TMorvane5::SetWizard).
void InstallWizardForm();

// The text the label shows for path so that it is at most width pixels wide: folders in the middle
// give way to "..." first, then their neighbours alternately after and before it.
QString ShortenPathToWidth(QLabel& label, const QString& path, int width);

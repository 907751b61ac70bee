/*
 * Describes the eight pages of the text-file wizard, chooses the way between them and runs the
 * dialog. The constructor builds no page: it stores a maker for each, which TWizardForm calls when
 * the page is shown. The frames share one WizardContext, so an answer given on one page reaches
 * the next through its props. Only an accepted dialog counts as finished.
 */
#include "servers/textsource/ui/TFormWizardForm.h"

#include "platform/ui/WidgetHandles.h"
#include "servers/textsource/ui/FixedWidthFrames.h"
#include "servers/textsource/ui/WizardFrames.h"

#include <QLabel>

namespace {

// The maker holds a reference to the context, not a copy, so the context must still exist whenever
// a page is shown; the form keeps it as a member for that.
template <class Frame>
std::function<TWizardFrame*(QWidget*)> FrameOf(WizardContext& context) {
  return [&context](QWidget* parent) { return new Frame(parent, context); };
}

}  // namespace

TFormWizardForm::TFormWizardForm(QWidget* owner, const WizardRequest& request)
    : TWizardForm(owner, &request.dataModule->Dictionary), context_{*request.props, *request.dataModule} {
  setObjectName(QStringLiteral("TFormWizardForm"));
  TWizardProps& wizard = Props();
  wizard.caption = context_.Translate("Text File Wizard");
  const TdmData& pictures = *request.dataModule;
  // A page with a header shows its title, text and small picture; one without, its large picture.
  const auto page = [&](auto frame, const char* title, const char* text, int picture) {
    TWizardPage made;
    made.showHeader = title != nullptr;
    made.showSide = title == nullptr;
    if (title) {
      made.title = context_.Translate(title);
      made.text = context_.Translate(text);
      made.smallPicture = QPixmap::fromImage(pictures.WizardImageListSmall.value(picture));
    } else {
      made.largePicture = QPixmap::fromImage(pictures.WizardImageList.value(picture));
    }
    made.frameClass = frame;
    wizard.pages.push_back(std::move(made));
  };
  // These calls must follow the order of the Page enum, whose values btnNextClick uses as indexes:
  // kFixed2 is 5, the sixth call.
  page(FrameOf<TWizardFrameStart>(context_), nullptr, nullptr, TdmData::kStartPicture);
  page(FrameOf<TWizardFrameFileType>(context_), "Choose File Type",
       "Choose the file encoding type that is used in the data file.", TdmData::kFilePicture);
  page(FrameOf<TWizardFrameChoose>(context_), "Choose Data Type",
       "Choose the data type that best describes your data structure.", TdmData::kFilePicture);
  page(FrameOf<TWizardFrameDelimited>(context_), "Set the Separator and Delimiter",
       "Set the separator and delimiter that are used in your text file.", TdmData::kColumnsPicture);
  page(FrameOf<TWizardFrameFixed>(context_), "Set Column Breaks", "Set the field widths (column breaks).",
       TdmData::kColumnsPicture);
  page(FrameOf<TWizardFrameFixed2>(context_), "Set Field Names and Fields to Import",
       "Set custom field names and their maximum possible lengths.", TdmData::kNamesPicture);
  page(FrameOf<TWizardFrameSummary>(context_), "Summary of Fields",
       "This screen lets you see summary of text file wizard.", TdmData::kSummaryPicture);
  page(FrameOf<TWizardFrameEnd>(context_), nullptr, nullptr, TdmData::kEndPicture);
}

void TFormWizardForm::btnNextClick() {
  TWizardProps& wizard = Props();
  if (wizard.currentPage == kChoose) {
    // The chosen type is stored first: it decides the way on.
    CurrentFrame()->LeavePage();
    wizard.pages[kChoose].nextPage = context_.props.delimited ? kDelimited : kFixed;
  } else if (wizard.currentPage == kDelimited) {
    // Without this the column breaks (4) would follow the delimited page (3).
    wizard.pages[kDelimited].nextPage = kFixed2;
  }
  // The base handler leaves the page again, so the data-type page's LeavePage runs twice on one
  // click and has to store the same answers both times.
  TWizardForm::btnNextClick();
}

qint32 RunWizard(const WizardRequest& request) {
  TFormWizardForm form(OwnerWidget(request.owner), request);
  return form.exec() == QDialog::Accepted ? TMorvane5::kFinished : TMorvane5::kCancelled;
}

void InstallWizardForm() { TMorvane5::SetWizard(RunWizard); }

QString ShortenPathToWidth(QLabel& label, const QString& path, int width) {
  QStringList parts = path.split(QLatin1Char('/'));
  label.setText(path);
  const qsizetype middle = parts.size() / 2;
  qsizetype a = 0, b = 1;
  while (label.sizeHint().width() > width) {
    const qsizetype at = middle + a;
    // Gives up once the next index lies outside the path, even if the text is still too wide.
    if (at >= parts.size() || at < 0)
      break;
    parts[at] = a == 0 ? QStringLiteral("...") : QString();
    QString shown = parts.front();
    for (qsizetype i = 1; i < parts.size(); ++i)
      if (!parts[i].isEmpty())
        shown += QLatin1Char('/') + parts[i];
    label.setText(shown);
    // Makes a run 0, 1, -1, 2, -2. "/a/b/c/d/e.txt" has six parts and middle 3, so it shrinks to
    // "/a/b/.../d/e.txt", "/a/b/.../e.txt", then "/a/.../e.txt".
    a = b < 1 ? b * a : 1 - a;
    b = -b;
  }
  return label.text();
}

#pragma once
// TLabelOpenDialog: what the label open dialog shows beside the file list while the user moves from
// file to file: the stored preview picture of the selected label or stock file and three texts
// (author, description, title), read by the light loaders without loading the label. A path naming
// ".lbl" anywhere is read as a label file, else one naming ".stk" as a stock file; other files
// (text-form labels among them) show nothing more. The texts stay as they were when nothing could
// be read. Its window is TLabelOpenDialogWindow (dialogs/ui).

#include "platform/TDib.h"

#include <QString>

#include <array>
#include <memory>

class TLabelOpenDialog {
public:
  // The dialog template in the language module.
  static constexpr int kTemplate = 1001;
  // Its caption in the language module.
  static constexpr int kCaptionText = 96600;
  enum Text : int { AuthorText = 0, DescriptionText, TitleText, kTextCount };

  // Reads the newly selected file's preview; always answers 1.
  int SelectionChange(const QString& path);

  // Null while nothing can be shown.
  const TDib* GetPreview() const { return Preview.get(); }
  const QString& GetText(int text) const { return Texts.at(text); }

private:
  std::unique_ptr<TDib> Preview;
  std::array<QString, kTextCount> Texts;
};

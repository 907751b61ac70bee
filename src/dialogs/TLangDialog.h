#pragma once
// TLangDialog: the choice of the user-interface language. Each line is a language of the
// preferences' list, named by its text in the language module (kFirstLanguageText + the
// language's id) or, when the module has none, by its name from the list; the current module's
// line is preselected. OK makes the selected line's module the current one and saves the
// preferences with the language section; with no line selected nothing changes. Its window is
// TLangDialogWindow.

#include <QString>
#include <QStringList>

class TLangDialog {
public:
  static constexpr int kTemplate = 26;
  static constexpr int kFirstLanguageText = 7899;
  static constexpr int kCaptionText = 96630;

  void SetupWindow();
  // OK with the line selected (-1 for none).
  bool CanClose(int selected);

  const QStringList& GetLines() const { return Lines; }
  // The module name behind each line.
  const QStringList& GetModules() const { return Modules; }
  int GetSelectedLine() const { return Selected; }

private:
  QStringList Lines;
  QStringList Modules;
  int Selected = -1;
};

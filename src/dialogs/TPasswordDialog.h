#pragma once
// TPasswordDialog: the entry of a password of up to kMaxLength characters. An empty entry keeps
// the dialog open; otherwise the entry goes to the caller's text. The entry itself is then wiped,
// and the dialog writes it nowhere else (no log, no message). Its window is TPasswordDialogWindow.

#include <QString>

class TPasswordDialog {
public:
  static constexpr int kMaxLength = 50;
  static constexpr int kCaptionText = 96640;
  static constexpr int kPromptText = 96641;

  explicit TPasswordDialog(QString& password) : Password(password) {}

  // OK with the text of the entry, which the call wipes (also when it refuses to close).
  bool CanClose(QString& entry);

  // Overwrites the text's characters before it is cleared.
  static void Wipe(QString& text);

private:
  QString& Password;
};

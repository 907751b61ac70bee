#pragma once
// A test fixture that records the texts of the message boxes the code under test shows, and
// answers each with OK.

#include "platform/MessageBox.h"

#include <QStringList>

class ShownMessages {
public:
  ShownMessages() {
    SetMessageBoxHandler([this](HWND, const QString& text, const QString& caption, unsigned) {
      texts.append(text);
      captions.append(caption);
      return IDOK;
    });
  }
  ~ShownMessages() { SetMessageBoxHandler({}); }
  ShownMessages(const ShownMessages&) = delete;
  ShownMessages& operator=(const ShownMessages&) = delete;

  QStringList texts;
  QStringList captions;
};

#pragma once
// The window class library's exception: a failure with a text for the user, reported by whoever
// catches it, and the program's error id of the failure when it has one (0 otherwise).

#include <QString>

#include <stdexcept>

class TXOwl : public std::runtime_error {
public:
  explicit TXOwl(const QString& text, int errorId = 0)
      : std::runtime_error(text.toStdString()), text_(text), errorId_(errorId) {}
  const QString& Text() const { return text_; }
  int ErrorId() const { return errorId_; }

private:
  QString text_;
  int errorId_;
};

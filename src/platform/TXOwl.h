#pragma once
// The window class library's exception: a failure with a text for the user, reported by whoever
// catches it. It may carry the library's error code (a message id); 0 when it has none.

#include <QString>

#include <stdexcept>

class TXOwl : public std::runtime_error {
public:
  explicit TXOwl(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  TXOwl(int code, const QString& text) : std::runtime_error(text.toStdString()), text_(text), code_(code) {}
  const QString& Text() const { return text_; }
  int Code() const { return code_; }

private:
  QString text_;
  int code_ = 0;
};

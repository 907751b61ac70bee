#pragma once
// The window class library's exception: a failure with a text for the user, reported by whoever
// catches it.

#include <QString>

#include <stdexcept>

class TXOwl : public std::runtime_error {
public:
  explicit TXOwl(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& Text() const { return text_; }

private:
  QString text_;
};

#pragma once
// The validators that the pictures put on edit controls for values. The checking is done by the
// checks of variables/EditChecks.h; these classes only answer the edit control. ErrorId() is the
// message the caller reports when the final text is refused.

#include "variables/EditChecks.h"

#include <QValidator>

class QLineEdit;
class TPicture;

class TVoraFilterValidator : public QValidator {
public:
  explicit TVoraFilterValidator(const CharacterSet& set, QObject* parent = nullptr)
      : QValidator(parent), check_(set) {}
  State validate(QString& input, int& pos) const override;
  static int ErrorId() { return FilterCheck::kErrorId; }

private:
  FilterCheck check_;
};

// Accepts the entries of the list; with auto-fill a beginning of exactly one entry is completed.
class TListValidator : public QValidator {
public:
  TListValidator(const QString& picture, bool autoFill, QObject* parent = nullptr)
      : QValidator(parent), check_(picture, autoFill) {}
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override { input = check_.Complete(input); }
  static int ErrorId() { return ListCheck::kErrorId; }

private:
  ListCheck check_;
};

// Refuses characters other than digits and the separator; a date the picture refuses is unfinished.
class TDateValidator : public QValidator {
public:
  explicit TDateValidator(TDatePicture& picture, QObject* parent = nullptr) : QValidator(parent), check_(picture) {}
  State validate(QString& input, int& pos) const override;
  static int ErrorId() { return DateCheck::kErrorId; }

private:
  DateCheck check_;
};

class TTimeValidator : public QValidator {
public:
  explicit TTimeValidator(TTimePicture& picture, QObject* parent = nullptr) : QValidator(parent), check_(picture) {}
  State validate(QString& input, int& pos) const override;
  static int ErrorId() { return TimeCheck::kErrorId; }

private:
  TimeCheck check_;
};

// Puts the validator of the picture's type on the edit control, which owns it: 0, or
// TPicture::kNotHandled for the plain picture (no validator). The picture must outlive the edit.
int SetupEditControl(QLineEdit& edit, TPicture& picture);

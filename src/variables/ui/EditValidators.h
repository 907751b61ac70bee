#pragma once
// The validators that the pictures put on edit controls for values. The checking is done by the
// checks of variables/EditChecks.h; these classes only answer the edit control. When the final
// text is refused the caller has Error report ErrorId() through the error handler.

#include "core/ErrorHandler.h"
#include "variables/EditChecks.h"

#include <QValidator>

#include <utility>

class QLineEdit;
class TPicture;

// A validator answering from one check.
template <typename Check>
class CheckValidator : public QValidator {
public:
  static int ErrorId() { return Check::kErrorId; }
  static void Error(HWND parent) { ErrorHandler(ErrorId(), parent); }

protected:
  template <typename... Args>
  explicit CheckValidator(QObject* parent, Args&&... args) : QValidator(parent), check_(std::forward<Args>(args)...) {}

  Check check_;
};

class TVoraFilterValidator : public CheckValidator<FilterCheck> {
public:
  explicit TVoraFilterValidator(const CharacterSet& set, QObject* parent = nullptr) : CheckValidator(parent, set) {}
  State validate(QString& input, int& pos) const override;
};

// Accepts the entries of the list; with auto-fill a beginning of exactly one entry is completed.
class TListValidator : public CheckValidator<ListCheck> {
public:
  TListValidator(const QString& picture, bool autoFill, QObject* parent = nullptr)
      : CheckValidator(parent, picture, autoFill) {}
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override { input = check_.Complete(input); }
};

// Refuses characters other than digits and the separator; a date the picture refuses is unfinished.
class TDateValidator : public CheckValidator<DateCheck> {
public:
  explicit TDateValidator(TDatePicture& picture, QObject* parent = nullptr) : CheckValidator(parent, picture) {}
  State validate(QString& input, int& pos) const override;
};

class TTimeValidator : public CheckValidator<TimeCheck> {
public:
  explicit TTimeValidator(TTimePicture& picture, QObject* parent = nullptr) : CheckValidator(parent, picture) {}
  State validate(QString& input, int& pos) const override;
};

// Puts the validator of the picture's class on the edit control, which owns it: 0, or
// TPicture::kNotHandled for the plain picture (no validator). The picture must outlive the edit.
int SetupEditControl(QLineEdit& edit, TPicture& picture);

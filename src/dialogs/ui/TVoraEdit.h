#pragma once
// The edits in which label contents and variable values are typed. Lines are separated by CR LF in
// the text the edits hand out and validate; positions count in that text.
//
// TVoraEdit carries an X button (its id + 28000) at its right edge, which opens the pop-up of
// menu 654 of the language module: item 7 is the sub-menu of the special characters of
// NEditChars that the validator allows (command 28350 + row, the resource's own item stays when
// none is allowed), item 9 the Code 128 modes (left out unless bCode128). An item whose command
// is the number of another menu of the module opens that menu. Choosing a row inserts its
// notation ("<FNC1>") at the selection start, keeping the selected text after it; the character
// map item shows our own character picker, whose choice goes to the clipboard.
//
// With a validator (TVarValidator) every keystroke is checked on the text it produces: a refused
// keystroke leaves the text, caret and modified flag as before, an accepted one may have its line
// re-wrapped. Tab stays in an edit whose text the validator does not allow (and reports it),
// leaving it for another control than OK or Cancel brings the focus back, and CanClose refuses.
// Ctrl+Tab never reaches the edit. A text limit of 0 means a 4096-character buffer.
//
// TUnicodeVoraEdit registers with a wizard as a Unicode control and transfers a TVoraContents.
// TVarEdit puts the caret where the validator's re-wrap moved it, and a paste whose first line the
// validator refuses is undone (only the paste) and reported with message 32598.
// TExtendedUnicodeVoraEdit signals its parent (1625) after every character and key release.

#include "outside/common/TVoraContents.h"
#include "variables/ValueEdit.h"

#include <QPlainTextEdit>

#include <memory>

class QMenu;
class TGlyphButtonXP;
class TVarValidator;
class TWizzard;

class TVoraEdit : public QPlainTextEdit {
  Q_OBJECT
public:
  static constexpr int kXButtonOffset = 28000;
  static constexpr int kPopupMenu = 654;
  static constexpr int kSpecialCharItem = 7, kCode128Item = 9;
  static constexpr int kFirstSpecialChar = 28350;
  static constexpr int kFirstCode128 = 28450;
  static constexpr int kCharMapCommand = 28400;
  // The edit commands of the pop-up: undo, cut, copy, paste, delete.
  static constexpr int kUndoCommand = 24321, kDeleteCommand = 24325;
  static constexpr int kNoLimitBuffer = 4096;
  static constexpr int kChangeNotification = 1625;
  static constexpr int kPasteRefused = 32598;

  TVoraEdit(QWidget* parent, int id, int textLimit);
  ~TVoraEdit() override;

  int GetId() const { return objectName().toInt(); }
  // The characters the edit holds at most (CR LF counting two).
  int GetTextLimit() const { return textLimit > 0 ? textLimit : kNoLimitBuffer - 1; }
  void SetTextLimit(int limit) { textLimit = limit; }
  void HideSpecialChar() { bHideSpecialChar = true; }
  void SetCode128(bool code128) { bCode128 = code128; }
  void SetValidator(std::unique_ptr<TVarValidator> validator);
  TVarValidator* GetValidator() const { return validator.get(); }

  // The text with CR LF line ends, and setting it.
  QString GetText() const;
  void SetText(const QString& text);
  // The selection in the CR LF text.
  void GetSelection(int& start, int& end) const;
  void SetSelection(int start, int end);

  // Creates the X button (unless hidden); showing the edit does it too.
  void SetupWindow();
  TGlyphButtonXP* XButton() const { return xButton; }
  // Opens the pop-up at the X button's corner + (5, 5).
  void HandleXButton();
  // Builds and opens the pop-up at a point of the parent window, (10, 10) up and left of it.
  void StartPopupAction(const QPoint& point);
  // The pop-up as it is built for the current validator; none without menu 654.
  std::unique_ptr<QMenu> BuildPopup();
  QMenu* Popup() const { return popup.get(); }

  virtual void PerformSpecialCharacter(int id);
  virtual void PerformCode128(int id);
  // Shows the character picker; the chosen character goes to the clipboard.
  virtual void StartCharMap(int id);

  // Whether the validator allows the text; with reportError its refusal is reported.
  bool IsValid(bool reportError) const;
  // Refuses (reported, focus taken) when the edit is enabled and its text not allowed.
  bool CanClose();

protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void insertFromMimeData(const QMimeData* source) override;
  // Inserts text at the selection start, keeping the selection after it.
  void insertNotation(const QString& notation);
  // Called after the validator accepted a keystroke that re-wrapped a line.
  virtual void placeCaret(int position, bool appending);
  // Whether the validator is handed the caret.
  virtual bool followsRewrap() const { return false; }

  // The text, selection and modified flag, to be put back after a refused change.
  struct State {
    QString text;
    int start, end;
    bool modified;
  };
  State save() const;
  void restore(const State& state);

private:
  void placeXButton();
  void runEditCommand(int command);
  void validateKeystroke(const State& before);

  int textLimit;
  bool bHideSpecialChar = false;
  bool bCode128 = false;
  bool setUp = false;
  std::unique_ptr<TVarValidator> validator;
  TGlyphButtonXP* xButton = nullptr;
  std::unique_ptr<QMenu> popup;
};

class TUnicodeVoraEdit : public TVoraEdit {
  Q_OBJECT
public:
  // With a wizard for its parent the edit's id joins the wizard's Unicode controls.
  TUnicodeVoraEdit(QWidget* parent, int id, int textLimit);
  TUnicodeVoraEdit(TWizzard* wizard, QWidget* page, int id, int textLimit);

  // The contents into data (get) or onto the edit (set); 4 either way.
  int Transfer(TVoraContents& data, bool get);
};

class TVarEdit : public TUnicodeVoraEdit {
  Q_OBJECT
public:
  using TUnicodeVoraEdit::TUnicodeVoraEdit;
  void SetPosition(int position) { Position = position; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void placeCaret(int position, bool appending) override;
  bool followsRewrap() const override { return true; }

private:
  int Position = -1;
};

class TExtendedUnicodeVoraEdit : public TUnicodeVoraEdit {
  Q_OBJECT
public:
  using TUnicodeVoraEdit::TUnicodeVoraEdit;

signals:
  void Changed(int notification);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

// A variable sets up its validator on an edit through this (TVar::SetupEditControl).
class TVoraValueEdit : public TValueEdit {
public:
  explicit TVoraValueEdit(TVoraEdit& edit) : edit(edit) {}
  // The edits have no picture validators: the variable goes on to its format.
  int SetPictureValidator(TPicture& picture) override;
  void SetCharacterFilter(const CharacterSet& set) override;
  void SetVarValidator(int maxLines, int lineLength, bool wrap, const CharacterSet& set) override;

private:
  TVoraEdit& edit;
};

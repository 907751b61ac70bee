/*
 * Keeps the text with single line feeds in the Qt document and converts it to CR LF at the edges,
 * so limits, selections and validators count a line end as two characters. A keystroke is applied
 * first and judged afterwards: save() takes the old state, the base class changes the text, and
 * validateKeystroke() accepts, rewrites or restores it. Notations from the pop-up go through
 * insertNotation(), which checks only the length. Text that is not allowed is held back at three
 * exits: Tab, loss of focus and CanClose(). The subclasses change where the caret lands, how a
 * paste is judged and who hears of keys.
 */
#include "dialogs/ui/TVoraEdit.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "dialogs/ui/CharacterPicker.h"
#include "outside/common/ui/TGlyphButtonXP.h"
#include "outside/common/ui/TWizzard.h"
#include "variables/TPicture.h"
#include "variables/TVarValidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace {

// The notations of the Code 128 modes, by command.
const char* const kCode128Modes[] = {"MODEA", "MODEB", "MODEC"};
// The number of NEditChars rows read here. Their commands run from 28350 to 28384 and have to stay
// below the character map's 28400.
constexpr int kSpecialChars = 35;

// Positions of the CR LF text and of the edit's own text (one character per line end).
int toCrLf(const QString& plain, int position) {
  // Adds one for each line feed before the position: in "a\nb", position 2 becomes 3.
  return position + int(plain.left(position).count(QLatin1Char('\n')));
}
int fromCrLf(const QString& crlf, int position) {
  // Takes one off for each complete CR LF before the position. In "a\r\nb", 3 becomes 2, and so
  // does 2, which lies between CR and LF, so a position inside a line end lands after it.
  return position - int(crlf.left(position).count(QStringLiteral("\r\n")));
}

// The glyph of the X button: three dots.
QPixmap xGlyph() {
  QPixmap glyph(12, 12);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setBrush(Qt::black);
  for (int x : {1, 5, 9})
    painter.drawRect(x, 8, 1, 1);
  return glyph;
}

// Only one edit at a time takes the focus back.
TVoraEdit* refocusing = nullptr;

// Accepts the object names "1" and "2", or a button with an accept or reject role directly inside
// a QDialogButtonBox. focusOutEvent() lets the focus go to these, so a dialog with text that is
// not allowed can still be cancelled.
bool isOkOrCancel(const QWidget* widget) {
  if (!widget)
    return false;
  if (widget->objectName() == QLatin1String("1") || widget->objectName() == QLatin1String("2"))
    return true;
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  const auto* box = widget->parentWidget() ? qobject_cast<const QDialogButtonBox*>(widget->parentWidget()) : nullptr;
  if (!button || !box)
    return false;
  const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton*>(button));
  return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole;
}

}  // namespace

TVoraEdit::TVoraEdit(QWidget* parent, int id, int limit) : QPlainTextEdit(parent), textLimit(limit) {
  // The object name is the only store of the id: GetId() parses it back, so renaming the widget
  // changes its id and that of the X button.
  setObjectName(QString::number(id));
  // Without this, Tab would type a tab character and never reach the check in
  // focusNextPrevChild().
  setTabChangesFocus(true);
}

TVoraEdit::~TVoraEdit() {
  // Destroying the edit also drops its pending timer call, which would have cleared the pointer.
  // Left set, it would stop every other edit from taking the focus back.
  if (refocusing == this)
    refocusing = nullptr;
}

// Takes ownership and destroys the previous validator, so pointers from GetValidator() end here.
// Null turns the checks off, and text already in the edit is not checked again.
void TVoraEdit::SetValidator(std::unique_ptr<TVarValidator> newValidator) { validator = std::move(newValidator); }

QString TVoraEdit::GetText() const { return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

void TVoraEdit::SetText(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // setPlainText() also clears the undo history, the selection and the modified flag, so callers
  // that need the last two set them again afterwards.
  setPlainText(plain);
}

void TVoraEdit::GetSelection(int& start, int& end) const {
  const QString plain = toPlainText();
  const QTextCursor cursor = textCursor();
  start = toCrLf(plain, cursor.selectionStart());
  end = toCrLf(plain, cursor.selectionEnd());
}

void TVoraEdit::SetSelection(int start, int end) {
  const QString crlf = GetText();
  QTextCursor cursor = textCursor();
  // Out-of-range positions are clamped to the text. The anchor goes to start and the caret to end,
  // so a start greater than end selects backwards, a direction GetSelection() does not give back.
  cursor.setPosition(fromCrLf(crlf, std::clamp(start, 0, int(crlf.size()))));
  cursor.setPosition(fromCrLf(crlf, std::clamp(end, 0, int(crlf.size()))), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

// --- X button and pop-up ------------------------------------------------------------------------

void TVoraEdit::SetupWindow() {
  if (setUp)
    return;
  // Set before the checks below, so the first call decides for good: HideSpecialChar() has to come
  // before it or before the edit is first shown.
  setUp = true;
  if (bHideSpecialChar || !parentWidget())
    return;
  // The button is a child of the edit's parent, so it shares the coordinates of geometry() but
  // does not follow the edit by itself. The show, move and resize handlers place it again.
  xButton = new TGlyphButtonXP(parentWidget(), GetId() + kXButtonOffset);
  xButton->SetGlyph(xGlyph());
  setViewportMargins(0, 0, 15, 0);
  connect(xButton, &QAbstractButton::clicked, this, &TVoraEdit::HandleXButton);
  placeXButton();
}

void TVoraEdit::placeXButton() {
  if (!xButton)
    return;
  const QRect edit = geometry();
  // right() is the last pixel inside, hence the + 1. An edit at x 10 with width 100 has right()
  // 109, so the button starts at 95, over the 15-pixel margin, and extends 5 pixels past the edge.
  xButton->setGeometry(edit.right() - 15 + 1, edit.top(), 20, edit.height());
  xButton->raise();
  xButton->setVisible(isVisible());
}

void TVoraEdit::showEvent(QShowEvent* event) {
  SetupWindow();
  QPlainTextEdit::showEvent(event);
  placeXButton();
}

void TVoraEdit::moveEvent(QMoveEvent* event) {
  QPlainTextEdit::moveEvent(event);
  placeXButton();
}

void TVoraEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  placeXButton();
}

void TVoraEdit::HandleXButton() {
  if (xButton)
    StartPopupAction(xButton->geometry().topLeft() + QPoint(5, 5));
}

void TVoraEdit::StartPopupAction(const QPoint& point) {
  // The menu is kept in a member because QMenu::popup() returns at once. Assigning a new one
  // destroys the previous menu.
  popup = BuildPopup();
  if (!popup)
    return;
  QWidget* parent = parentWidget() ? parentWidget() : this;
  popup->popup(parent->mapToGlobal(point) - QPoint(10, 10));
}

std::unique_ptr<QMenu> TVoraEdit::BuildPopup() {
  const TModule* module = ResourceModule;
  const auto items = module ? module->LoadMenuTree(kPopupMenu) : std::nullopt;
  if (!items)
    return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  // A lambda cannot name itself, so it receives itself as the last argument to descend into
  // sub-menus.
  const auto addItems = [this](QMenu& to, const std::vector<TModule::MenuNode>& from, const auto& self) -> void {
    for (const TModule::MenuNode& item : from) {
      if (!item.command) {
        to.addSeparator();
      } else if (item.opensMenu) {
        // A sub-menu the module lacks (or that would nest without end) stays in its place, empty and greyed.
        QMenu* submenu = to.addMenu(item.text);
        if (item.opened)
          self(*submenu, item.items, self);
        else
          submenu->setEnabled(false);
      } else {
        QAction* action = to.addAction(item.text);
        action->setData(item.command);
        connect(action, &QAction::triggered, this, [this, command = item.command] {
          if (command >= kUndoCommand && command <= kDeleteCommand)
            runEditCommand(command);
          else if (command >= kFirstSpecialChar && command < kFirstSpecialChar + kSpecialChars)
            PerformSpecialCharacter(command);
          else if (command >= kFirstCode128 && command < kFirstCode128 + 3)
            PerformCode128(command);
          else if (command == kCharMapCommand)
            StartCharMap(command);
        });
      }
    }
  };
  addItems(*menu, *items, addItems);
  // This list is taken before anything is removed, so items 7 and 9 are still counted as in the
  // resource.
  QList<QAction*> actions = menu->actions();
  QMenu* specials = actions.size() > kSpecialCharItem ? actions[kSpecialCharItem]->menu() : nullptr;
  if (!bCode128 && actions.size() > kCode128Item)
    menu->removeAction(actions[kCode128Item]);
  if (!specials)
    return menu;
  // value(0) gives null for an empty sub-menu. insertAction() then appends the rows, and there is
  // no resource item to remove.
  QAction* resourceItem = specials->actions().value(0);
  int inserted = 0;
  for (int row = 0; row < kSpecialChars; ++row) {
    const TEditChar& special = NEditChars[row];
    if (validator && !validator->IsValid(TVoraContents(QByteArray(1, char(special.code)))))
      continue;  // the row keeps its command id all the same
    const QString text = QString::asprintf("%.3d    %s\t%s", int(special.code), special.name, special.description);
    auto* action = new QAction(text, specials);
    // Counted by row and not by inserted rows: if rows 0 and 1 are refused, row 2 still gets
    // 28352, which PerformSpecialCharacter() turns back into row 2.
    const int command = kFirstSpecialChar + row;
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { PerformSpecialCharacter(command); });
    specials->insertAction(resourceItem, action);
    ++inserted;
  }
  if (inserted && resourceItem)
    specials->removeAction(resourceItem);
  return menu;
}

// The caller passes only 24321 to 24325, so the default case is delete, which does nothing without
// a selection. Paste arrives in insertFromMimeData() and is checked there.
void TVoraEdit::runEditCommand(int command) {
  switch (command) {
    case kUndoCommand:
      undo();
      break;
    case kUndoCommand + 1:
      cut();
      break;
    case kUndoCommand + 2:
      copy();
      break;
    case kUndoCommand + 3:
      paste();
      break;
    default:
      textCursor().removeSelectedText();
  }
}

// --- Inserting notations ------------------------------------------------------------------------

void TVoraEdit::insertNotation(const QString& notation) {
  const QString text = GetText();
  int start = 0, end = 0;
  GetSelection(start, end);
  // The selected text is kept: "ABCD" with "BC" selected and "<FNC1>" gives "A<FNC1>BCD", with the
  // caret at 7, right after the notation.
  const QString inserted = text.left(start) + notation + text.mid(start);
  // The buffer holds the limit's characters: an insert that does not fit changes nothing.
  if (inserted.size() > GetTextLimit())
    return;
  SetText(inserted);
  document()->setModified(true);
  SetSelection(start + int(notation.size()), start + int(notation.size()));
}

void TVoraEdit::PerformSpecialCharacter(int id) {
  const int row = id - kFirstSpecialChar;
  if (row < 0 || row >= kSpecialChars)
    return;
  insertNotation(QLatin1Char('<') + QLatin1String(NEditChars[row].name) + QLatin1Char('>'));
}

void TVoraEdit::PerformCode128(int id) {
  const int mode = id - kFirstCode128;
  if (mode < 0 || mode >= 3)
    return;
  insertNotation(QLatin1Char('<') + QLatin1String(kCode128Modes[mode]) + QLatin1Char('>'));
}

void TVoraEdit::StartCharMap(int) {
  CharacterPicker picker(this);
  picker.exec();
}

// --- Validation ---------------------------------------------------------------------------------

TVoraEdit::State TVoraEdit::save() const {
  State state{GetText(), 0, 0, document()->isModified()};
  GetSelection(state.start, state.end);
  return state;
}

void TVoraEdit::restore(const State& state) {
  // The order matters: setting the text resets the selection and the modified flag, so both are
  // put back after it.
  SetText(state.text);
  SetSelection(state.start, state.end);
  document()->setModified(state.modified);
}

void TVoraEdit::validateKeystroke(const State& before) {
  QString text = GetText();
  // Keys that leave the text alone, such as the arrows, stop here, so placeCaret() does not move
  // the caret they have just set.
  if (text == before.text)
    return;
  if (text.size() > GetTextLimit()) {
    restore(before);
    return;
  }
  if (!validator)
    return;
  // Judged on the state before the key: with "abc" and the selection ending at 3, the user was
  // typing at the end, and the caret is to stay at the end even if a re-wrap lengthens the text.
  const bool appending = before.end == before.text.size();
  int start = 0, end = 0;
  GetSelection(start, end);
  int position = -1;
  // The validator may rewrite text in place. The caret is handed over only when nothing is
  // selected, otherwise -1, and position remains -1 unless the validator sets it.
  const bool valid = followsRewrap() ? validator->IsValidInput(text, start == end ? end : -1, position)
                                     : validator->IsValidInput(text);
  if (!valid) {
    restore(before);
    return;
  }
  if (text != GetText()) {
    SetText(text);
    document()->setModified(true);
    SetSelection(start, end);
  }
  placeCaret(position, appending);
}

void TVoraEdit::placeCaret(int, bool appending) {
  if (appending) {
    const int length = int(GetText().size());
    SetSelection(length, length);
  }
}

void TVoraEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier))
    return;  // never reaches the edit
  // Backspace skips the check, so its result is judged only when the edit is left or closed. The
  // Delete key does go through the check.
  if (event->key() == Qt::Key_Backspace) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  const State before = save();
  QPlainTextEdit::keyPressEvent(event);
  validateKeystroke(before);
}

void TVoraEdit::insertFromMimeData(const QMimeData* source) {
  const State before = save();
  QPlainTextEdit::insertFromMimeData(source);
  // A paste that exceeds the limit is undone as a whole, not cut to fit.
  if (GetText().size() > GetTextLimit())
    restore(before);
}

bool TVoraEdit::IsValid(bool reportError) const {
  if (!validator)
    return true;
  const bool valid = validator->IsValid(TVoraContents(GetText()));
  if (!valid && reportError)
    validator->Error(HWND(window()->winId()));
  return valid;
}

bool TVoraEdit::CanClose() {
  // A disabled edit passes without its text being checked or reported.
  if (!isEnabled() || IsValid(true))
    return true;
  setFocus();
  return false;
}

bool TVoraEdit::focusNextPrevChild(bool next) {
  if (!IsValid(true))
    return true;  // Tab stays in the edit
  return QPlainTextEdit::focusNextPrevChild(next);
}

void TVoraEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  QWidget* gets = QApplication::focusWidget();
  // The focus widget is already the new one here. The check is silent and comes last, so nothing
  // is reported when the focus goes to another window, to no widget or to OK or Cancel.
  if (!validator || refocusing || !gets || gets->window() != window() || isOkOrCancel(gets) || IsValid(false))
    return;
  refocusing = this;
  // Runs after the current focus change has finished, since taking the focus inside this handler
  // would interfere with it. Until then refocusing keeps other edits from queuing the same.
  QTimer::singleShot(0, this, [this] {
    refocusing = nullptr;
    IsValid(true);
    setFocus();
  });
}

// --- The Unicode edits ----------------------------------------------------------------------------

TUnicodeVoraEdit::TUnicodeVoraEdit(QWidget* parent, int id, int limit) : TVoraEdit(parent, id, limit) {}

TUnicodeVoraEdit::TUnicodeVoraEdit(TWizzard* wizard, QWidget* page, int id, int limit) : TVoraEdit(page, id, limit) {
  if (wizard)
    wizard->AddUnicodeID(id);
}

int TUnicodeVoraEdit::Transfer(TVoraContents& data, bool get) {
  // Reading cuts the text to the limit, which SetText() and a later SetTextLimit() do not enforce.
  if (get)
    data = TVoraContents(GetText().left(GetTextLimit()));
  else
    SetText(data.GetWide());
  return 4;
}

void TVarEdit::keyPressEvent(QKeyEvent* event) {
  // Forgets the last re-wrap. A key that changes nothing or is refused never reaches placeCaret(),
  // so it leaves -1.
  Position = -1;
  TUnicodeVoraEdit::keyPressEvent(event);
}

void TVarEdit::placeCaret(int position, bool appending) {
  Position = position;
  if (Position != -1)
    SetSelection(Position, Position);
  else
    TUnicodeVoraEdit::placeCaret(position, appending);
}

void TVarEdit::insertFromMimeData(const QMimeData* source) {
  const State before = save();
  TUnicodeVoraEdit::insertFromMimeData(source);
  // Only the first line is judged, up to 256 characters: "AB\r\nCD" is checked as "AB". It is
  // copied before restore() so that the message can still quote it.
  const QString line = GetText().section(QStringLiteral("\r\n"), 0, 0).left(256);
  if (!GetValidator() || GetValidator()->IsValid(TVoraContents(line)))
    return;
  // Only the paste is undone: the text from before it stays.
  restore(before);
  const QByteArray detail = "Value=" + line.toUtf8() + "\r\n";
  ErrorHandler(kPasteRefused, HWND(window()->winId()), nullptr, detail.constData());
}

void TExtendedUnicodeVoraEdit::keyPressEvent(QKeyEvent* event) {
  TUnicodeVoraEdit::keyPressEvent(event);
  // Sent after the base class has accepted or undone the key, so receivers read the final text. It
  // is also sent when nothing changed.
  emit Changed(kChangeNotification);
}

void TExtendedUnicodeVoraEdit::keyReleaseEvent(QKeyEvent* event) {
  TUnicodeVoraEdit::keyReleaseEvent(event);
  emit Changed(kChangeNotification);
}

int TVoraValueEdit::SetPictureValidator(TPicture&) { return TPicture::kNotHandled; }

void TVoraValueEdit::SetCharacterFilter(const CharacterSet& set) {
  // The line length is the edit's limit at this moment, so SetTextLimit() has to be called first.
  edit.SetValidator(std::make_unique<TVarValidator>(TVarValidator::kMaxTableLines, edit.GetTextLimit(), false, set));
}

void TVoraValueEdit::SetVarValidator(int maxLines, int lineLength, bool wrap, const CharacterSet& set) {
  edit.SetValidator(std::make_unique<TVarValidator>(maxLines, lineLength, wrap, set));
}

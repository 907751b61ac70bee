#pragma once
// The colour controls: TColorComboBox, a combo box whose items are swatches of a colour table's
// entries; TCustomColorDialog, which picks one entry of a table by index; TSetColorsDialog, which
// shows entries 7, 8 and 9 of a table on colour buttons and changes each through the colour
// dialog. OK writes the choice into the caller's index or table; Cancel leaves them as they were.
// Both dialogs open centred on the screen.
//
// The colour dialog is Qt's, started each time with the working colour and 16 black custom
// colours; tests install a chooser in its place.

#include "platform/TColor.h"

#include <QComboBox>
#include <QDialog>

#include <array>
#include <functional>

class TColorButton;

class TColorComboBox : public QComboBox {
  Q_OBJECT
public:
  TColorComboBox(QWidget* parent, int& index, const TColor* colors, int id);

  const TColor* Colors() const { return pColors; }
  int Id() const { return ControlId; }

private:
  int& Index;  // the caller's index, kept for the dialog
  const TColor* pColors;
  int ControlId;
};

class TCustomColorDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int kComboId = 900;
  static constexpr int kCaptionText = 96700;

  TCustomColorDialog(QWidget* parent, int& colorIndex, int count, const TColor* colors);
  TColorComboBox* Combo() const { return pCombo; }
  void accept() override;

private:
  int& ColorIndex;
  TColorComboBox* pCombo;
};

class TSetColorsDialog : public QDialog {
  Q_OBJECT
public:
  // The table's entries the dialog shows, and the buttons' ids.
  static constexpr int kFirstEntry = 7;
  static constexpr std::array<int, 3> kButtonIds = {923, 924, 925};
  static constexpr int kCaptionText = 96701;
  static constexpr int kFirstColorText = 96702;
  static constexpr int kCustomColorCount = 16;

  // Asks for a colour, starting at color; false on Cancel.
  using Chooser = std::function<bool(QWidget* parent, TColor& color)>;
  static void SetChooser(Chooser chooser);

  TSetColorsDialog(QWidget* parent, TColor* colors);
  TColorButton* Button(int n) const { return Buttons.at(n); }
  // Changes colour n (0 to 2) through the colour dialog.
  void SetColorClicked(int n);
  void accept() override;

private:
  TColor* pColors;
  std::array<TColor, 3> Working;
  std::array<TColorButton*, 3> Buttons{};
};

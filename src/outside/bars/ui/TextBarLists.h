#pragma once
// The text bar's font list and size list as the toolbar library shows them: each shows the
// library's entries and selection (or, without a selection, its edit text). Choosing a font posts
// command 309, choosing or typing a size command 310, to the window the library's text bar
// targets (TextBarSetTarget).

#include <QComboBox>
#include <QStringList>

class TextBarList : public QComboBox {
  Q_OBJECT
public:
  enum Kind { Fonts, Sizes };
  static constexpr int kFontCommand = 309;
  static constexpr int kSizeCommand = 310;

  explicit TextBarList(Kind kind, QWidget* parent = nullptr);
  ~TextBarList() override;

private:
  void Refill();
  void Chosen(int index);
  void Typed();

  Kind ListKind;
  // The entries the list was last filled with.
  QStringList Shown;
  int Listener = 0;
};

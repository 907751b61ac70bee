#pragma once
// TVoraStatusBar: what the main window's status bar shows (the global StatusBar, null before the
// bar exists). It shows the values of one label window, its active child: the mouse position, the
// printer, the paper form, the changed mark and an info text. Every feed names the child it comes
// from and is dropped unless that child is the active one. The window that shows the panes fills
// in Panes; without one the texts are only kept.

#include <QString>

#include <array>

class ViewChildFrame;

class TVoraStatusBar {
public:
  enum Pane : int { PanePosition = 0, PanePrinter, PaneForm, PaneModified, PaneInfo, kPaneCount };
  // The position display kinds: both coordinates, only X, only Y.
  enum PositionKind : int { PositionBoth = 0, PositionXOnly = 1, PositionYOnly = 2 };

  class Panes {
  public:
    virtual ~Panes() = default;
    virtual void ShowPane(int pane, const QString& text) = 0;
  };

  void SetPanes(Panes* panes) { Window = panes; }

  // The child whose values the bar shows; null for none.
  void SetActiveMDIChild(const ViewChildFrame* child) { ActiveChild = child; }
  const ViewChildFrame* GetActiveMDIChild() const { return ActiveChild; }

  // The unit: 0 cm, 1 in, 2 dots (whole numbers), 3 mm. A width or height of -1 shows no size.
  void SetPosition(const ViewChildFrame* child, double x, double y, int unit, double width, double height, int kind);
  void SetPrinter(const ViewChildFrame* child, const QString& name);
  // A form text holds the form, three spaces and the form's file, whose name and extension show
  // upper-cased.
  void SetForm(const ViewChildFrame* child, const QString& text);
  void SetModified(const ViewChildFrame* child, bool modified);
  void SetInfo(const ViewChildFrame* child, const QString& text);
  // Every pane empties.
  void ClearAll();

  QString GetPane(int pane) const { return Texts.at(pane); }

  static QString PositionText(double x, double y, int unit, double width, double height, int kind);
  static QString FormText(const QString& text);

private:
  void Show(const ViewChildFrame* child, int pane, const QString& text);

  const ViewChildFrame* ActiveChild = nullptr;
  Panes* Window = nullptr;
  std::array<QString, kPaneCount> Texts;
};

// The program's status bar; null before it exists.
extern TVoraStatusBar* StatusBar;

#pragma once
// TVoraStatusBar: what the main window's status bar shows (the global StatusBar, null before the
// bar exists). It shows the values of one label window, its active child: the mouse position, the
// printer, the paper form, the changed mark and an info text. Every feed names the child it comes
// from and is dropped unless that child is the active one. The window that shows the panes fills
// in Panes; without one the texts are only kept. A double click on the printer pane posts the print
// set-up (with Ctrl) or the printer properties command to the main window, one on the form pane
// command 197, which nothing handles; the main window gives the poster, without one nothing is
// posted.

#include <QString>

#include <array>
#include <functional>

class ViewChildFrame;

class TVoraStatusBar {
public:
  // The panes from left to right: the form, the printer, the message area, the position, the mark.
  enum Pane : int { PaneForm = 0, PanePrinter, PaneInfo, PanePosition, PaneModified, kPaneCount };
  // What a double click posts.
  static constexpr int kPrintSetupCommand = 24338;
  static constexpr int kPrinterPropertiesCommand = 24342;
  static constexpr int kFormCommand = 197;
  // The longest form text kept.
  static constexpr int kMaxFormText = 511;
  using CommandPoster = std::function<void(int command)>;
  // The position display kinds: both coordinates, only X, only Y.
  enum PositionKind : int { PositionBoth = 0, PositionXOnly = 1, PositionYOnly = 2 };

  class Panes {
  public:
    virtual ~Panes() = default;
    virtual void ShowPane(int pane, const QString& text) = 0;
  };

  void SetPanes(Panes* panes) { Window = panes; }
  void SetCommandPoster(CommandPoster poster) { Post = std::move(poster); }
  // A double click on the pane, Ctrl held or not.
  void DoubleClick(int pane, bool control);

  // The child whose values the bar shows; null for none.
  void SetActiveMDIChild(const ViewChildFrame* child) { ActiveChild = child; }
  const ViewChildFrame* GetActiveMDIChild() const { return ActiveChild; }

  // The unit: 0 cm, 1 in, 2 dots (whole numbers), 3 mm. A width or height of -1 shows no size.
  void SetPosition(const ViewChildFrame* child, double x, double y, int unit, double width, double height, int kind);
  void SetPrinter(const ViewChildFrame* child, const QString& name);
  // A form text holds the form, three spaces and the form's file, whose name and extension show
  // upper-cased; a text without the three spaces is all file and shows them first.
  void SetForm(const ViewChildFrame* child, const QString& text);
  void SetModified(const ViewChildFrame* child, bool modified);
  void SetInfo(const ViewChildFrame* child, const QString& text);
  // A notice of the program's own, such as a print job's end: the message area shows it whichever
  // window is active, until a window's info text takes its place.
  void SetNotice(const QString& text);
  // Every pane empties.
  void ClearAll();

  QString GetPane(int pane) const { return Texts.at(pane); }

  static QString PositionText(double x, double y, int unit, double width, double height, int kind);
  static QString FormText(const QString& text);

private:
  void Show(const ViewChildFrame* child, int pane, const QString& text);

  const ViewChildFrame* ActiveChild = nullptr;
  Panes* Window = nullptr;
  CommandPoster Post;
  std::array<QString, kPaneCount> Texts;
};

// The program's status bar; null before it exists.
extern TVoraStatusBar* StatusBar;

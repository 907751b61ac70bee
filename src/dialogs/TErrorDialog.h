#pragma once
// TErrorDialog: a list of messages with a detail toggle. At first only the first message shows;
// the details show all of them, each followed by a blank line. Every line feed not preceded by a
// carriage return becomes CR LF, in the caller's messages themselves. The detail button is
// disabled for a single message, the Help button without a help id. Its window is
// TErrorDialogWindow.

#include <QString>
#include <QStringList>

class TErrorDialog {
public:
  // The detail button's texts: to show the details, to hide them.
  static constexpr int kShowDetailText = 7624;
  static constexpr int kHideDetailText = 7625;
  static constexpr int kCaptionText = 96650;
  static constexpr int kHelpText = 1519;

  TErrorDialog(QStringList& messages, int helpId) : Messages(messages), HelpId(helpId) {}

  void SetupWindow();
  void ShowDetailClicked();

  const QString& GetText() const { return Text; }
  // The detail button's text id.
  int GetDetailTextId() const { return bDetail ? kHideDetailText : kShowDetailText; }
  bool IsDetailShown() const { return bDetail; }
  bool IsDetailEnabled() const { return Messages.size() > 1; }
  bool IsHelpEnabled() const { return HelpId != 0; }
  int GetHelpId() const { return HelpId; }

  static QString NormalizeLineEnds(const QString& text);

private:
  QStringList& Messages;
  int HelpId;
  bool bDetail = false;
  QString Text;
};

#pragma once
// A label that shows a mnemonic ("&Label:") leads to the control it names: it has a buddy, or Qt
// draws its "&" as it stands. The labels of a window that do not.

#include <QLabel>
#include <QStringList>
#include <QTextDocument>

inline QStringList LabelsWithoutBuddies(const QWidget& window) {
  QStringList found;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich && QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&')) && !label->buddy())
      found << text;
  }
  return found;
}

#pragma once
// A label that shows a mnemonic ("&Label:") leads to the control it names: it has a buddy, or Qt
// draws its "&" as it stands. The labels of a window that do not; the mnemonics a window gives
// more than one control.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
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

// The mnemonics the window shows now that more than one control takes: for each, the texts that
// share it. Buttons, group boxes and the labels that lead to a control count; hidden pages do not.
inline QStringList SharedMnemonics(const QWidget& window) {
  QMap<QChar, QStringList> byLetter;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window))
      continue;
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
      text = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(control))
      text = box->title();
    else if (const auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
      text = label->text();
    const QString plain = QString(text).remove(QStringLiteral("&&"));
    const qsizetype at = plain.indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < plain.size())
      byLetter[plain.at(at + 1).toLower()] << text;
  }
  QStringList shared;
  for (auto letter = byLetter.begin(); letter != byLetter.end(); ++letter)
    if (letter.value().size() > 1)
      shared << letter.value().join(QStringLiteral(" / "));
  return shared;
}

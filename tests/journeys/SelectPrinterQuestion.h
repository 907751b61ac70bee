#pragma once
// The select-printer question a label asks when its printer is not installed, answered as a user
// does: what it says is kept, then the printer named is chosen (OK), or Cancel when none is named.

#include "dialogs/ui/SmallDialogWindows.h"
#include "journeys/UserSteps.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace journeys {

inline void answerSelectPrinter(UserSteps& user, const QString& what, std::shared_ptr<QString> told,
                                const QString& printer) {
  user.InA<TSelectPrinterWindow>(what, [told, printer](TSelectPrinterWindow& window) {
    *told = window.Prompt()->text();
    auto* buttons = window.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    if (printer.isEmpty()) {
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    const QList<QListWidgetItem*> found = window.List()->findItems(printer, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << printer.toStdString();
    window.List()->setCurrentItem(found.first());
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
}

}  // namespace journeys

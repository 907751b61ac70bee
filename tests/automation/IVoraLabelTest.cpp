// The label document's automation interface: its own members, and the label's after them.
#include "automation/IVoraLabel.h"

#include "storage/voraDocument.h"

#include <gtest/gtest.h>

namespace {

AutoVariant CallVoraLabel(IVoraLabel& document, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return document.InvokeByName(QString::fromLatin1(name), kind, args);
}

TEST(IVoraLabel, ServesTheDocumentAndItsLabel) {
  voraDocument document;
  IVoraLabel automation(document);
  CallVoraLabel(automation, "LabelFileName", AutoCallKind::PropertyPut, {AutoVariant(QStringLiteral("/tmp/a.lbl"))});
  EXPECT_EQ(CallVoraLabel(automation, "labelfilename", AutoCallKind::PropertyGet).ToString(), QStringLiteral("/tmp/a.lbl"));
  // Sent as longs: a macro line that ends a job, a pocket export that does nothing.
  EXPECT_EQ(CallVoraLabel(automation, "ExecuteMacro", AutoCallKind::Method, {AutoVariant(QStringLiteral("RETURN"))}),
            AutoVariant(qint32(0)));
  EXPECT_EQ(CallVoraLabel(automation, "ExportToPocket", AutoCallKind::Method, {AutoVariant(QStringLiteral("/tmp"))}),
            AutoVariant(qint32(0)));
  // Without the application's print client a session cannot start.
  EXPECT_EQ(CallVoraLabel(automation, "SessionStart", AutoCallKind::Method), AutoVariant(false));
  // The label's members follow the document's, their ids raised by 10.
  EXPECT_EQ(automation.GetIDOfName(QStringLiteral("Variables")), std::optional<int>(12));
  EXPECT_TRUE(CallVoraLabel(automation, "Variables", AutoCallKind::PropertyGet).ToObject());
}

} // namespace

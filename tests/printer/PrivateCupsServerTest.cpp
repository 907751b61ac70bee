// The private cupsd the print tests start: one that does not come up says so with cupsd's own
// words, and the program's later cases with that configuration report the same at once.
#include "support/PrivateCups.h"

#include <gtest/gtest.h>

namespace {

TEST(PrivateCupsServer, ACupsdThatDoesNotComeUpSaysWhyOnce) {
  // An unclosed section: cupsd refuses its configuration and ends.
  const QString broken = QStringLiteral("<Location /\n");
  privatecups::Server first;
  const QString reason = first.Start(broken);
  if (reason.contains(QLatin1String("not installed")) || reason.startsWith(QLatin1String(prerequisites::kNotRoot)))
    NOT_AVAILABLE(reason);
  EXPECT_TRUE(reason.contains(QLatin1String("cupsd ended with status"))) << reason.toStdString();
  EXPECT_TRUE(reason.contains(QLatin1String("Missing value for <Location"))) << reason.toStdString();

  privatecups::Server again;
  const QString told = again.Start(broken);
  EXPECT_TRUE(told.startsWith(QLatin1String("as an earlier case of this program found, "))) << told.toStdString();
  EXPECT_TRUE(told.endsWith(reason)) << told.toStdString();
}

}  // namespace

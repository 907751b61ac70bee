#include "platform/CupsCalls.h"
#include "platform/OnDemandLibrary.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

// A library that is not there is named, with the loader's reason, and every later use gives the same.
TEST(OnDemandLibrary, AMissingLibraryIsNamedInItsFailure) {
  OnDemandLibrary library("libtandrel-missing.so.9", QStringLiteral("The missing library"));
  QString error;
  EXPECT_FALSE(library.Open(&error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("The missing library (libtandrel-missing.so.9) cannot be loaded: ")))
      << error.toStdString();
  // The loader's own words, in the user's language.
  EXPECT_EQ(dlopen("libtandrel-missing.so.9", RTLD_NOW), nullptr);
  EXPECT_TRUE(error.endsWith(QString::fromLocal8Bit(dlerror()))) << error.toStdString();
  EXPECT_EQ(library.Require(), error);
}

// A call named in a calls header goes to the library's own function, found by its soname.
TEST(OnDemandLibrary, ACallOfTheCallsHeaderReachesTheLibrary) {
  EXPECT_TRUE(CupsLibrary().Require().isEmpty());
  cups_option_t* options = nullptr;
  const int count = cupsAddOption("copies", "2", 0, &options);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(cupsGetOption("copies", count, options), "2");
  cupsFreeOptions(count, options);
}

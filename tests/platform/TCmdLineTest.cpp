// The command line's tokens: options introduced by "-" or "/", and the words starting with "/"
// that are file names on this platform.

#include "platform/TCmdLine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TokenCase {
  const char* name;
  QString word;
  TCmdLine::TKind kind;
  QString token;
};

class TCmdLineTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TCmdLineTokens, ReadsTheWord) {
  TCmdLine line({GetParam().word});
  EXPECT_EQ(line.NextToken(), GetParam().kind);
  EXPECT_EQ(line.Token(), GetParam().token);
  EXPECT_EQ(line.NextToken(), TCmdLine::Done);
}

INSTANTIATE_TEST_SUITE_P(
    Words, TCmdLineTokens,
    ::testing::Values(
        // Options lose their introducer.
        TokenCase{"DashOption", "-Automation", TCmdLine::Option, "Automation"},
        TokenCase{"SlashOption", "/RegServer", TCmdLine::Option, "RegServer"},
        TokenCase{"OptionWithValue", "/LANG=deu", TCmdLine::Option, "LANG=deu"},
        TokenCase{"LoneDashIsAName", "-", TCmdLine::Name, "-"},
        TokenCase{"PlainName", "a.lbl", TCmdLine::Name, "a.lbl"},
        // A slash word that ends in a document extension is a file, whether it exists or not.
        TokenCase{"AbsoluteLabel", "/home/u/a.lbl", TCmdLine::Name, "/home/u/a.lbl"},
        TokenCase{"AbsoluteJobInCapitals", "/home/u/RUN.JOB", TCmdLine::Name, "/home/u/RUN.JOB"},
        TokenCase{"AbsoluteStock", "/srv/s.stk", TCmdLine::Name, "/srv/s.stk"},
        TokenCase{"AbsoluteTextLabel", "/srv/t.lbt", TCmdLine::Name, "/srv/t.lbt"},
        TokenCase{"MissingOtherFileIsAnOption", "/home/u/missing.txt", TCmdLine::Option, "home/u/missing.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TCmdLine, AnExistingFileStartingWithASlashIsAName) {
  QTemporaryDir folder;
  const QString path = folder.filePath("data.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  TCmdLine line({"-x", path});
  EXPECT_EQ(line.NextToken(), TCmdLine::Option);
  EXPECT_EQ(line.Token(), "x");
  EXPECT_EQ(line.NextToken(), TCmdLine::Name);
  EXPECT_EQ(line.Token(), path);
}

TEST(TCmdLine, TheTextQuotesWordsWithBlanks) {
  EXPECT_EQ(TCmdLine::Text({"-x", "/home/u/my jobs/run.job", "b"}), "-x \"/home/u/my jobs/run.job\" b");
  EXPECT_EQ(TCmdLine::Text({}), "");
}

}  // namespace

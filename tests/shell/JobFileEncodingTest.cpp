// "tandrel -x" on a job file that names a label in a folder with umlauts, in the locales operators'
// machines run in: a file without a mark is in the locale's character set (UTF-8 under a UTF-8
// locale, Latin-1 under a Latin-1 one, the ANSI code page 1252 under the C locale), a marked one in
// the form its mark names whatever the locale. Each run opens the label, prints it once and exits
// with 0, and the counter kept beside the label moves on.
#include "shell/JobFilePrint.h"

#include <locale.h>

namespace {

struct EncodingCase {
  const char* name;
  const char* locale;
  QByteArray (*encode)(const QString& text);
};

QByteArray Utf8(const QString& text) { return text.toUtf8(); }
// ä, ö, ü and ß are the same bytes in Latin-1 and in code page 1252.
QByteArray Latin1(const QString& text) { return text.toLatin1(); }
QByteArray MarkedUtf8(const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }

class JobFileEncoding : public JobFilePrint, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(JobFileEncoding, TheLabelInAFolderWithUmlautsPrints) {
  REQUIRE_TOOL("zbarimg");
  const EncodingCase& row = GetParam();
  if (const locale_t available = newlocale(LC_ALL_MASK, row.locale, locale_t(nullptr)))
    freelocale(available);
  else
    NOT_AVAILABLE(QStringLiteral("the locale %1 is not installed (tools/install-deps.sh generates it)")
                      .arg(QLatin1String(row.locale)));
  saveSerialLabel();
  const QString folder = home.filePath(QStringLiteral("Prüfmuster Größe"));
  const QString label = folder + QStringLiteral("/Etikett für Bäcker.lbl");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(home.filePath("serial.lbl"), label));
  const QString job = home.filePath("umlauts.job");
  QFile file(job);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(row.encode(QStringLiteral("LABEL \"%1\"\nPRINTER \"Tandrel Thermal 203\"\nPRINT 1\n").arg(label)));
  file.close();

  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
  environment.insert(QStringLiteral("LC_ALL"), QLatin1String(row.locale));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(printedValues(home.filePath("state")), QStringList{QStringLiteral("0001")});
  QFile kept(folder + QStringLiteral("/Etikett für Bäcker.dvv"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().split('\t').value(1), "0002");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, JobFileEncoding,
    ::testing::Values(EncodingCase{"UnmarkedUnderAUtf8Locale", "C.UTF-8", Utf8},
                      EncodingCase{"UnmarkedUnderALatin1Locale", "de_DE.ISO-8859-1", Latin1},
                      EncodingCase{"UnmarkedUnderTheCLocale", "C", Latin1},
                      EncodingCase{"MarkedUtf8UnderALatin1Locale", "de_DE.ISO-8859-1", MarkedUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

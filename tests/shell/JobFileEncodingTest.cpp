// "tandrel -x" on a job file that names a label in a folder with umlauts and gives a variable a
// value with umlauts, in each form job files come in and under the locales operators' machines run
// in. A marked file is read in the form its mark names, an unmarked one as UTF-8 when all of it is,
// else in the locale's character set where that has one byte a character and in code page 1252
// where it has not (UTF-8) or says nothing of such bytes (C). Each run opens the label, prints it
// once with the value as written and exits with 0.
#include "shell/JobFilePrint.h"

#include <locale.h>

#include <tuple>

namespace {

struct FileForm {
  const char* name;
  QByteArray (*encode)(const QString& text);
};

struct Locale {
  const char* name;
  const char* locale;
};

QByteArray Utf8(const QString& text) { return text.toUtf8(); }
QByteArray MarkedUtf8(const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }
QByteArray Utf16(const QString& text) {
  QByteArray bytes("\xFF\xFE");
  for (const QChar c : text)
    bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return bytes;
}
// The umlauts and ß are the same bytes in code page 1252 and in Latin-1, of which the ERP systems
// writing job files use either.
QByteArray Windows1252(const QString& text) { return text.toLatin1(); }

const FileForm kForms[] = {{"Utf8", Utf8}, {"MarkedUtf8", MarkedUtf8}, {"Utf16", Utf16}, {"Windows1252", Windows1252}};
const Locale kLocales[] = {{"C", "C"}, {"CUtf8", "C.UTF-8"}, {"GermanUtf8", "de_DE.UTF-8"}, {"GermanLatin1", "de_DE.ISO-8859-1"}};

class JobFileEncoding : public JobFilePrint, public ::testing::WithParamInterface<std::tuple<FileForm, Locale>> {};

TEST_P(JobFileEncoding, PathAndValueReachThePageAsWritten) {
  REQUIRE_TOOL("zbarimg");
  const auto& [form, locale] = GetParam();
  if (const locale_t available = newlocale(LC_ALL_MASK, locale.locale, locale_t(nullptr)))
    freelocale(available);
  else
    NOT_AVAILABLE(QStringLiteral("the locale %1 is not installed (tools/install-deps.sh generates it)")
                      .arg(QLatin1String(locale.locale)));
  const QString folder = home.filePath(QStringLiteral("Prüfmuster Größe"));
  const QString label = folder + QStringLiteral("/Etikett für Bäcker.lbl");
  ASSERT_TRUE(QDir().mkpath(folder));
  saveLabel(label);
  const QString job = home.filePath("umlauts.job");
  QFile file(job);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(form.encode(QStringLiteral("LABEL \"%1\"\nSET Customer=\"Größe Süd\"\nPRINTER \"Tandrel Thermal 203\"\n"
                                        "PRINT 1\n").arg(label)));
  file.close();

  QProcessEnvironment environment;
  const QString state = home.filePath("state");
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale.locale));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(printedValues(state), QStringList{QStringLiteral("000001 Apple")});
  const QStringList log = escapeLog(state + QStringLiteral("/printer-output"));
  EXPECT_EQ(log.filter(QStringLiteral("text bytes \"Größe Süd\"")).size(), 1) << log.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FormsAndLocales, JobFileEncoding, ::testing::Combine(::testing::ValuesIn(kForms), ::testing::ValuesIn(kLocales)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Under" + std::get<1>(info.param).name;
                         });

}  // namespace

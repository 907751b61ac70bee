// Every error the program raises has words: the ids the sources hand to the error reporting (directly,
// or through a function that passes one of its parameters on to it, as details, as the code of a
// raised TXOwl, or as a member of an enumeration of error codes) each have a text in every shipped
// language module, read with the program's own module reader.
//
// An id is a number, or a name resolved through its declaration "name = number": the declaration
// of the same file (or its header or source beside it) when there is one, else every declaration of
// the name in the sources.

#include "platform/TModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kSources = QStringLiteral(TANDREL_SOURCE_DIR "/src");

// Each source file by its path, with its text.
QHash<QString, QString> ReadSources() {
  QHash<QString, QString> sources;
  QDirIterator it(kSources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      sources.insert(file.fileName(), QString::fromUtf8(file.readAll()));
  }
  return sources;
}

QString Stem(const QString& path) {
  const QFileInfo info(path);
  return info.path() + QLatin1Char('/') + info.completeBaseName();
}

// The calls that report the id they are given, with the position of that argument: the reporting
// entries themselves, and every function with a parameter that goes on into one of them.
struct Raiser {
  QString name;
  int argument;
  QString stem; // where it is defined; empty for the reporting entries
};

std::vector<Raiser> FindRaisers(const QHash<QString, QString>& sources) {
  std::vector<Raiser> raisers = {{"ErrorHandler", 0, {}}, {"AddError", 0, {}}, {"TXOwl", 0, {}}};
  static const QRegularExpression definition(
      QStringLiteral(R"(\b(?:\w+::)?(\w+)\(([^()]*)\)\s*(?:const\s*)?\{)"));
  static const QRegularExpression parameter(QStringLiteral(R"((?:int|long|qint32)\s+(\w+)\s*$)"));
  for (auto it = sources.begin(); it != sources.end(); ++it) {
    const QString& text = it.value();
    for (const QRegularExpressionMatch& m : definition.globalMatch(text)) {
      const qsizetype end = text.indexOf(QStringLiteral("\n}"), m.capturedEnd());
      const QString body = text.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
      if (!body.contains(QLatin1String("ErrorHandler(")) && !body.contains(QLatin1String("AddError(")))
        continue;
      const QStringList parameters = m.captured(2).split(QLatin1Char(','));
      for (int i = 0; i < parameters.size(); ++i) {
        const QRegularExpressionMatch name = parameter.match(parameters[i].section(QLatin1Char('='), 0, 0).trimmed());
        if (name.hasMatch() && body.contains(QRegularExpression(QStringLiteral(R"(\b(ErrorHandler|AddError)\(\s*%1\b)")
                                                                     .arg(name.captured(1)))))
          raisers.push_back({m.captured(1), i, Stem(it.key())});
      }
    }
  }
  return raisers;
}

// Every "name = number" of the sources: the values of each name by the file that declares it.
std::map<QString, std::map<QString, std::set<int>>> Declarations(const QHash<QString, QString>& sources) {
  static const QRegularExpression declaration(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*=\s*(\d{3,6})\b)"));
  std::map<QString, std::map<QString, std::set<int>>> values;
  for (auto it = sources.begin(); it != sources.end(); ++it)
    for (const QRegularExpressionMatch& m : declaration.globalMatch(it.value()))
      values[m.captured(1)][Stem(it.key())].insert(m.captured(2).toInt());
  return values;
}

// The ids the sources raise, each with one place that raises it.
std::map<int, QString> FindRaisedIds() {
  const QHash<QString, QString> sources = ReadSources();
  const auto declared = Declarations(sources);
  std::map<int, QString> ids;
  const auto take = [&](const QString& token, const QString& path) {
    if (token.front().isDigit()) {
      ids.emplace(token.toInt(), path);
      return;
    }
    const auto named = declared.find(token);
    if (named == declared.end())
      return; // a variable: what it holds is raised elsewhere by name
    const auto local = named->second.find(Stem(path));
    for (const auto& [stem, values] : named->second)
      if (local == named->second.end() || stem == local->first)
        for (int value : values)
          ids.emplace(value, path + QLatin1Char(':') + token);
  };
  const std::vector<Raiser> raisers = FindRaisers(sources);
  std::vector<QRegularExpression> calls;
  for (const Raiser& raiser : raisers)
    calls.emplace_back(QStringLiteral(R"(\b%1\(((?:[^(),]|\([^()]*\))*(?:,(?:[^(),]|\([^()]*\))*){%2})[,)])")
                           .arg(raiser.name)
                           .arg(raiser.argument));
  for (auto it = sources.begin(); it != sources.end(); ++it) {
    for (size_t r = 0; r < raisers.size(); ++r) {
      const Raiser& raiser = raisers[r];
      // A raiser of another file is only taken where no function of that name is defined beside the call.
      if (!raiser.stem.isEmpty() && raiser.stem != Stem(it.key()) &&
          std::any_of(raisers.begin(), raisers.end(),
                      [&](const Raiser& r) { return r.name == raiser.name && r.stem == Stem(it.key()); }))
        continue;
      if (!it.value().contains(raiser.name + QLatin1Char('(')))
        continue;
      for (const QRegularExpressionMatch& m : calls[r].globalMatch(it.value())) {
        const QString argument = m.captured(1).section(QLatin1Char(','), raiser.argument, raiser.argument).trimmed();
        static const QRegularExpression token(QStringLiteral(R"(^(?:\w+::)*([A-Za-z_]\w*|\d+)$)"));
        if (const QRegularExpressionMatch t = token.match(argument); t.hasMatch())
          take(t.captured(1), it.key());
      }
    }
    // The members of an enumeration of error codes are all raised.
    static const QRegularExpression errorEnum(QStringLiteral(R"(enum\s+(?:class\s+)?\w*Error\w*\s*(?::\s*\w+\s*)?\{([^}]*)\})"));
    static const QRegularExpression member(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*=\s*(\d{3,6})\b)"));
    for (const QRegularExpressionMatch& e : errorEnum.globalMatch(it.value()))
      for (const QRegularExpressionMatch& m : member.globalMatch(e.captured(1)))
        ids.emplace(m.captured(2).toInt(), it.key() + QLatin1Char(':') + m.captured(1));
  }
  return ids;
}

// Read once for the tests that ask.
const std::map<int, QString>& RaisedIds() {
  static const std::map<int, QString> ids = FindRaisedIds();
  return ids;
}

QStringList ShippedModules() {
  QStringList modules;
  for (const QString& folder : TModule::LanguageFolders())
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("langmod*.txt")}, QDir::Files))
      modules << file.absoluteFilePath();
  modules.removeDuplicates();
  return modules;
}

TEST(ErrorTexts, TheSourcesRaiseTheIdsTheReportsName) {
  const std::map<int, QString>& ids = RaisedIds();
  // Ids raised in each of the ways the sources raise them.
  for (int id : {1150, 15016, 1360, 1021, 1022, 1023, 1024, 1025, 1269, 32504})
    EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_FALSE(ids.count(105)) << "a control id handed to a report beside its message is no message";
}

TEST(ErrorTexts, EveryRaisedIdHasATextInEveryShippedLanguageModule) {
  const std::map<int, QString>& ids = RaisedIds();
  const QStringList modules = ShippedModules();
  ASSERT_FALSE(modules.isEmpty());
  for (const QString& path : modules) {
    TModule module;
    ASSERT_TRUE(module.LoadFile(path)) << path.toStdString();
    QStringList missing;
    for (const auto& [id, where] : ids)
      if (module.LoadString(id).trimmed().isEmpty())
        missing << QStringLiteral("%1 (%2)").arg(id).arg(QString(where).remove(kSources + QLatin1Char('/')));
    EXPECT_TRUE(missing.isEmpty()) << QFileInfo(path).fileName().toStdString() << " has no text for:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace

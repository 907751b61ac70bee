/*
 * Sorts the words of a command line into options and names, one per NextToken call; the option
 * test itself keeps no state and can be asked about one word alone.
 */
#include "platform/TCmdLine.h"

#include <QFileInfo>

namespace {

bool namesDocument(const QString& word) {
  static const char* const extensions[] = {".lbl", ".lbt", ".stk", ".job"};
  for (const char* extension : extensions)
    if (word.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
      return true;
  return QFileInfo::exists(word);
}

}  // namespace

bool TCmdLine::IsOption(const QString& word) {
  // An empty word or a lone "-" or "/" is a name, and word[0] below needs a character.
  if (word.size() < 2)
    return false;
  if (word[0] == '-')
    return true;
  return word[0] == '/' && !namesDocument(word);
}

TCmdLine::TKind TCmdLine::NextToken() {
  if (next >= words.size()) {
    token.clear();
    return kind = Done;
  }
  const QString& word = words[next++];
  if (IsOption(word)) {
    token = word.mid(1);
    return kind = Option;
  }
  token = word;
  return kind = Name;
}

QString TCmdLine::Text(const QStringList& arguments) {
  QStringList quoted;
  for (const QString& word : arguments)
    quoted << (word.contains(' ') ? '"' + word + '"' : word);
  return quoted.join(' ');
}

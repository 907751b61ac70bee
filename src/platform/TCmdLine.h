#pragma once
// TCmdLine: the tokenizer of the program's command line. Each argument is one token: an option when
// it is introduced by "-" or "/" (its text then lacks the introducer), a name otherwise. A word that
// starts with "/" and names an existing file, or ends in one of the program's document extensions
// (.lbl, .lbt, .stk, .job, in any case), is a file name on this platform and never an option, so
// that "tandrel /home/u/a.lbl" opens the label.

#include <QString>
#include <QStringList>

class TCmdLine {
public:
  enum TKind { Start, Name, Option, Done };

  explicit TCmdLine(QStringList arguments) : words(std::move(arguments)) {}

  // Moves to the next token; Done after the last.
  TKind NextToken();
  TKind Kind() const { return kind; }
  // The token's text, without the introducer of an option.
  const QString& Token() const { return token; }

  // Whether a word is read as an option.
  static bool IsOption(const QString& word);
  // The command line as one text: the words joined by blanks, a word with a blank in double quotes.
  static QString Text(const QStringList& arguments);

private:
  QStringList words;
  qsizetype next = 0;
  TKind kind = Start;
  QString token;
};

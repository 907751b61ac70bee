#pragma once
// The servers' help: a help "file" is a folder of HTML pages opened in the user's browser, as the
// program's own help is. "<context>.html" is the topic of a help context and "index.html" the
// default topic (context 9999999), shown when a context has no page of its own.

#include <QString>

inline constexpr int kServerDefaultHelpTopic = 9999999;

// Shows the context's topic, else the default topic; false when neither page could be shown.
bool ShowServerHelp(const QString& helpFolder, int context);

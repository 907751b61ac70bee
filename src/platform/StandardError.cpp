/*
 * Prints the text in the locale's encoding and flushes it immediately.
 */
#include "platform/StandardError.h"

#include <cstdio>

void TellStandardError(const QString& text) {
  std::fprintf(stderr, "tandrel: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

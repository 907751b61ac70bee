/*
 * Holds errors and messages in two fixed arrays, each with its own count that marks the next free
 * slot and bounds the reads.
 */
#include "core/TExtVoraError.h"

TExtVoraError ExtVoraError;

int TExtVoraError::AddError(int id, const TVoraContents& text) {
  if (nErrors >= kMaxEntries)
    return -1;
  aErrors[nErrors++] = {id, text};
  return 0;
}

int TExtVoraError::AddMessage(const TVoraContents& text, const TVoraContents& caption) {
  if (nMessages >= kMaxEntries)
    return -1;
  aStrings[nMessages++] = {text, caption};
  return 0;
}

int TExtVoraError::GetError(int& id, TVoraContents& text, int index) const {
  // The count itself is already out of range: with two errors stored, only 0 and 1 succeed.
  if (index < 0 || index >= nErrors) {
    id = -1;
    text.Clear();
    return -1;
  }
  id = aErrors[index].nID;
  text = aErrors[index].text;
  return 0;
}

int TExtVoraError::GetMessageA(int index, TVoraContents& text, TVoraContents& caption) const {
  if (index < 0 || index >= nMessages) {
    text.Clear();
    caption.Clear();
    return -1;
  }
  text = aStrings[index].text;
  caption = aStrings[index].caption;
  return 0;
}

void TExtVoraError::Flush() {
  aErrors.fill({});
  aStrings.fill({});
}

void TExtVoraError::Done() {
  if (nErrors <= 0 && nMessages <= 0)
    return;
  // Flush leaves the counts alone, so they must be zeroed too, or reads would still succeed and
  // return blank entries.
  Flush();
  nErrors = 0;
  nMessages = 0;
}

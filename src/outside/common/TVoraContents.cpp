/*
 * Keeps a text in one of two buffers, isWide_ telling which one counts; the setters empty the
 * other. The view of the other width is converted anew on each call. Operations on two texts stay
 * with bytes while both are narrow and otherwise go through the wide views.
 */
#include "outside/common/TVoraContents.h"

#include "platform/CodePages.h"

int TVoraContents::Length() const { return static_cast<int>(isWide_ ? wide_.size() : narrow_.size()); }

QByteArray TVoraContents::GetNarrow() const { return isWide_ ? CodePages::toNarrow(wide_) : narrow_; }

QString TVoraContents::GetWide() const { return isWide_ ? wide_ : CodePages::toWide(narrow_); }

TVoraContents TVoraContents::Mid(int pos, int n) const {
  if (isWide_)
    return TVoraContents(wide_.mid(pos, n));
  return TVoraContents(narrow_.mid(pos, n));
}

void TVoraContents::SetNarrow(const QByteArray& narrow) {
  narrow_ = narrow;
  wide_.clear();
  isWide_ = false;
}

void TVoraContents::SetWide(const QString& wide) {
  wide_ = wide;
  narrow_.clear();
  isWide_ = true;
}

void TVoraContents::Clear() { SetNarrow({}); }

int TVoraContents::Compare(const TVoraContents& other, Qt::CaseSensitivity cs) const {
  // Two narrow texts are ordered by their byte values, without conversion; ignoring case needs the
  // wide views.
  if (!isWide_ && !other.isWide_ && cs == Qt::CaseSensitive)
    return narrow_.compare(other.narrow_);
  return GetWide().compare(other.GetWide(), cs);
}

// The joined wide text is complete before SetWide clears narrow_, which GetWide may still have to
// read.
TVoraContents& TVoraContents::Append(const TVoraContents& other) {
  if (!isWide_ && !other.isWide_)
    narrow_.append(other.narrow_);
  else
    SetWide(GetWide() + other.GetWide());
  return *this;
}

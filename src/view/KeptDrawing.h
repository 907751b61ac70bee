#pragma once
// What the design view drew of its label, kept so that a resize of the window does not draw the
// label again. Qt paints a whole window anew once its size changed, yet at the same zoom and scroll
// position the label looks as it did: a paint after a resize takes from here what the view showed
// and draws only what the larger window uncovers. Every other paint draws its area anew into the
// image first, so that an area someone asked to repaint is never taken from here.
//
// The image is in the view's coordinates and holds the label's drawing only (the window's
// background and the label, without the view's child windows or its drag feedback). It belongs to
// one key: the zoom, the scroll position, the side and the page shown; another key forgets it all.
// Scrolling moves what is kept with the pixels on screen. The view forgets an area whenever it
// asks for its repaint, and forgets everything outside its window after each paint.

#include "platform/Geometry.h"

#include <QImage>
#include <QRegion>

class KeptDrawing {
public:
  struct Key {
    int zoom = 0;
    TSize scrolled;
    int side = 0;
    int page = 0;
    bool operator==(const Key&) const = default;
  };

  // The image for a window of that size and pixel ratio at the key; forgets everything when the key
  // differs from the kept one.
  QImage& Image(const Key& key, const QSize& size, qreal pixelRatio);
  // What is kept of the area; the rest is to be drawn into the image and added.
  QRegion Missing(const QRegion& area) const { return area - Valid; }
  void Add(const QRegion& drawn) { Valid += drawn; }
  // Keeps only what lies in the window.
  void ClipTo(const QRect& window) { Valid &= window; }
  void Forget() { Valid = QRegion(); }
  void Forget(const QRegion& area) { Valid -= area; }
  // The window's pixels moved by delta and its scroll position became key's.
  void Scrolled(const QPoint& delta, const Key& key);
  bool IsEmpty() const { return Valid.isEmpty(); }

private:
  QImage Drawing;
  QRegion Valid;
  Key Current;
};

#pragma once
// What the design view drew of its label, kept so that a resize of the window does not draw the
// label again. Qt paints a whole window anew once its size changed, yet at the same zoom the label
// looks as it did, only moved by the scroll that keeps its centre: the paint after a resize takes
// from here what the view showed and draws only what the larger window uncovers.
//
// The image is in the view's coordinates and holds the label's drawing only (the window's
// background and the label, without the view's child windows or its drag feedback). It belongs to
// one key: the zoom, the scroll position, the side and the page shown, the number of objects and of
// selected ones; another key forgets it all. The scroll that keeps the label's centre across a
// resize moves what is kept with the pixels on screen; a scroll of the user's forgets it.
// Any repaint the view is asked for, and any paint that is not a resize's, forgets it all: a change
// of the label may reach pixels outside the area it asks to repaint.

#include "platform/Geometry.h"

#include <QImage>
#include <QRegion>

#include <cstddef>

class KeptDrawing {
public:
  struct Key {
    int zoom = 0;
    TSize scrolled;
    int side = 0;
    int page = 0;
    size_t objects = 0;
    size_t selected = 0;
    bool operator==(const Key&) const = default;
  };

  // The image for a window of that size and pixel ratio at the key; forgets everything when the key
  // differs from the kept one.
  QImage& Image(const Key& key, const QSize& size, qreal pixelRatio);
  // What is kept of the area; the rest is to be drawn into the image and added.
  QRegion Missing(const QRegion& area) const { return area - Valid; }
  void Add(const QRegion& drawn) { Valid += drawn; }
  void Forget() { Valid = QRegion(); }
  // The window's pixels moved by delta and its scroll position became key's.
  void Scrolled(const QPoint& delta, const Key& key);

private:
  QImage Drawing;
  QRegion Valid;
  Key Current;
};

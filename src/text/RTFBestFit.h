#pragma once
// Best fit of a rich text: rewrites the "\fsN" words of a working copy of the document until it
// fits the box with sizes between a smallest and a largest size. Coarse relative steps shrink the
// largest size by 30, 15 or 5 points (the others in proportion); fine absolute steps then grow
// every size by 2.5 points until the document overflows and shrink it by half a point until it
// fits. A plain document is set in one size, one point smaller each step. Marked spans ("\fl" ...
// "\fl0") keep their own sizes. A document that fits at no allowed size stays at the smallest
// sizes and is painted red (CheckFitSize).

#include "outside/common/TVoraContents.h"

#include <QByteArray>

#include <vector>

class TVoraRichEdit;

class RTFBestFit {
public:
  static constexpr int kSmallestSize = 4;
  static constexpr int kLargestSize = 1638;

  explicit RTFBestFit(TVoraRichEdit* edit) : pEdit(edit) {}

  // Takes the document, lays it out and makes every size a whole number of points, at least 4.
  void SetContents(const TVoraContents& document);
  // Fits between minSize and maxSize points; false without a window or for an empty document.
  bool Fit(int minSize, int maxSize);
  // One step; true when fitting is done.
  bool Fit();
  // Rewrites every size outside the marked spans by delta points (relative or absolute steps).
  bool Scale(int delta);
  // Gives the whole text the size, in points, and lays it out.
  void ScaleText(int size);
  // True when everything fits; otherwise paints the text red.
  bool CheckFitSize();
  void SetTextToRed();
  static double GetFontSize(const QByteArray& rtf, qsizetype at);
  static int GetClosestFontSize(double size) { return size >= kSmallestSize ? static_cast<int>(size) : kSmallestSize; }

  const QByteArray& Work() const { return pWork; }

  std::vector<int> SpanSizes;
  int nFitMin = 0;
  int nFitMax = 0;
  int nFoundMax = 0;
  int nFoundMin = 0;
  int nPlainSize = 72;
  int nLastFitChars = 0;
  bool bAbsoluteSteps = false;
  bool bGrown = false;
  bool bEmpty = false;

private:
  // Every marked span starts with its own size word, and the size before it follows its end.
  void markSpanSizes();
  // Calls visit for each size word outside the marked spans; visit answers where to go on.
  template <class Visit>
  void sweep(Visit visit);
  // The largest size outside the spans, in half-points.
  int largestHalfPoints();
  void reload();
  bool finish();
  bool fitPlain();
  bool fitRich();

  TVoraRichEdit* pEdit;
  QByteArray pWork;
};

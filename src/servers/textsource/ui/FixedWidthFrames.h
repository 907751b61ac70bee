#pragma once
// The text-file wizard's field pages. The column-break page shows a fixed-width file under a ruler:
// a click makes a break (the start of a field) at the column under the mouse, pressing on a break and
// dragging moves it, a double click deletes it. The field-name page shows the fields over the file;
// a click picks one, whose name (no comma, not another field's), import state (fixed width) or length
// (delimited) the edits change. A name another field has already is reported (1178) and the field
// keeps its former name.

#include "servers/textsource/ui/WizardFrames.h"

class TWizardFrameFixed : public TWizardFrame {
public:
  static constexpr int kLeft = 5;     // pixels before column 0
  static constexpr int kRuler = 27;   // the ruler strip's height

  TWizardFrameFixed(QWidget* parent, WizardContext& context);
  void EnterPage() override;
  // The column under a point of the preview, as shown (halves go to the even neighbour).
  int ColumnAt(QPoint point) const;

private:
  void Paint(QPainter& painter);
  void MouseDown(QPoint point);
  void MouseMove(QPoint point);
  void MouseUp();
  void DoubleClick();
  void PlaceMarker(QPoint point);

  WizardContext& context_;
  TPreviewPane* preview_;
  bool dragging_ = false;
  QPoint point_;
  int marker_ = -1;  // the screen column of the drag marker
};

class TWizardFrameFixed2 : public TWizardFrame {
public:
  TWizardFrameFixed2(QWidget* parent, WizardContext& context);
  void EnterPage() override;
  void LeavePage() override;
  // Another field than index has the name, in any letter case.
  bool IsNameTaken(int index, const QString& name) const;
  int SelectedField() const { return selected_; }

private:
  void Paint(QPainter& painter);
  // Stores the edits into the selected field; false when its name is taken by another field.
  bool StoreEdits();
  void SelectAt(QPoint point);
  void SelectField(int index);
  void RefuseUnwritable();

  WizardContext& context_;
  QGroupBox* group_;
  QLabel* lblName_;
  QLineEdit* edFieldName_;
  QLabel* lblLength_;
  QLineEdit* edFieldLength_;
  QCheckBox* cbImport_;
  TPreviewPane* preview_;
  int selected_ = -1;
};

/*
 * Lets the user cut fixed-width lines into fields, then name the fields and choose which to
 * import. Both pages work straight on the shared properties and convert between pixels and text
 * columns with the character cell and the preview's scroll column. The first page stores each
 * break as a field at that column. The second keeps its edits in the controls until StoreEdits
 * moves them into the selected field, so that has to happen before the selection changes.
 */
#include "servers/textsource/ui/FixedWidthFrames.h"

#include "servers/textsource/FileStructure.h"
#include "outside/database/TextSchema.h"
#include "servers/textsource/SchemaFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

constexpr int kVisibleLines = 5;
constexpr int kHeaderStrip = 17;

}  // namespace

TWizardFrameFixed::TWizardFrameFixed(QWidget* parent, WizardContext& context) : TWizardFrame(parent), context_(context) {
  auto* help = new QGroupBox(this);
  help->setGeometry(16, 4, 441, 62);
  int y = 8;
  for (const char* line : {"To CREATE a break line, click at the desired position.",
                           "To DELETE a break line, double click on the line.", "To MOVE a break line, click and drag it."}) {
    auto* label = new QLabel(context.Translate(line), help);
    label->setGeometry(8, y, 420, 16);
    y += 17;
  }
  preview_ = new TPreviewPane(this, {10, 74, 446, 137});
  TPaintBox* box = preview_->Box();
  box->onPaint = [this](QPainter& painter) { Paint(painter); };
  box->onMouseDown = [this](QPoint point) { MouseDown(point); };
  box->onMouseMove = [this](QPoint point) { MouseMove(point); };
  // Release and double click ignore their own point: the handlers rely on marker_ and point_ from
  // the last press or move.
  box->onMouseUp = [this](QPoint) { MouseUp(); };
  box->onDoubleClick = [this](QPoint) { DoubleClick(); };
}

// Sets the scroll ranges from the preview lines and drops any drag left from an earlier visit.
void TWizardFrameFixed::EnterPage() {
  TMorvaneProps& props = context_.props;
  preview_->SetLines(int(props.previewLines.size()));
  const int cell = preview_->Box()->CharacterSize().width();
  preview_->SetWidth(props.longestLine * cell, preview_->Box()->width() - 10);
  marker_ = -1;
  dragging_ = false;
  // A list the delimited analysis left has its fields at 0.
  if (props.fields.size() > 1 && props.fields[1].position == 0)
    props.ClearFields();
  // With no breaks set, the whole line is one field starting at column 0.
  if (props.fields.empty())
    props.AddField(0, 0, QString(), 0, 0);
}

int TWizardFrameFixed::ColumnAt(QPoint point) const {
  return int(std::nearbyint(double(point.x() - kLeft) / preview_->Box()->CharacterSize().width()));
}

// marker_ is a column of the view, or -1 when the mouse is outside the box. With -1 the release
// adds nothing, so a break dragged out of the pane is gone.
void TWizardFrameFixed::PlaceMarker(QPoint point) {
  const TPaintBox& box = *preview_->Box();
  const int b = ColumnAt(point);
  const bool inside = point.y() >= 0 && point.y() < box.height();
  marker_ = inside && b >= 0 && b * box.CharacterSize().width() < box.width() ? b : -1;
}

void TWizardFrameFixed::MouseDown(QPoint point) {
  dragging_ = true;
  // Kept for DoubleClick, which looks up its break by this point.
  point_ = point;
  // A break under the mouse is picked up.
  context_.props.DeleteFieldAt(ColumnAt(point) + preview_->Column());
  PlaceMarker(point);
  preview_->Box()->update();
}

void TWizardFrameFixed::MouseMove(QPoint point) {
  if (!dragging_)
    return;
  point_ = point;
  PlaceMarker(point);
  preview_->Box()->update();
}

void TWizardFrameFixed::MouseUp() {
  // The scroll column turns the view's column into one of the text: marker 4 in a view scrolled by
  // 10 adds a break at 14. A moved break comes back as a new field without name or length; the
  // next page gives it a name.
  if (dragging_ && marker_ >= 0)
    context_.props.AddField(marker_ + preview_->Column(), 0, QString(), 0, 0);
  dragging_ = false;
  marker_ = -1;
  preview_->Box()->update();
}

// The first click has already picked the break up and put it back, so it is deleted here once
// more. Clearing dragging_ and marker_ keeps the release that follows from adding it again.
void TWizardFrameFixed::DoubleClick() {
  dragging_ = false;
  marker_ = -1;
  context_.props.DeleteFieldAt(ColumnAt(point_) + preview_->Column());
  preview_->Box()->update();
}

void TWizardFrameFixed::Paint(QPainter& painter) {
  const TMorvaneProps& props = context_.props;
  const TPaintBox& box = *preview_->Box();
  const QSize cell = box.CharacterSize();
  const int sc = preview_->Column();
  painter.fillRect(0, 0, box.width(), kRuler, box.palette().window());
  painter.drawLine(kLeft, 18, box.width(), 18);
  // Each column gets a tick, with a longer one at multiples of 5 and a number there except at 0.
  // Columns are shifted by the scroll position: with a cell of 8 and a scroll of 10, column 15 is
  // drawn at kLeft + 40.
  for (int n = 0; n <= props.longestLine; ++n) {
    const int x = (n - sc) * cell.width() + kLeft;
    painter.drawLine(x, 18, x, n % 5 == 0 ? 13 : 16);
    if (n % 5 == 0 && n != 0)
      painter.drawText(QRect(x - 20, 0, 40, 12), Qt::AlignHCenter, QString::number(n));
  }
  painter.drawRect(kLeft, kRuler, box.width() - kLeft - 1, box.height() - kRuler - 1);
  // The text starts left of the frame when scrolled, and the clip cuts off what would run over the
  // left margin.
  const int x = kLeft - sc * cell.width();
  painter.save();
  painter.setClipRect(QRect(std::max(x, kLeft + 1), kRuler, box.width(), box.height()));
  const int last = std::min(int(props.previewLines.size()), preview_->Line() + kVisibleLines);
  for (int i = preview_->Line(); i < last; ++i)
    painter.drawText(x, kRuler + (i - preview_->Line()) * cell.height() + painter.fontMetrics().ascent(),
                     props.previewLines[i]);
  painter.restore();
  // The brush fills the small arrowheads on top of the breaks.
  painter.setBrush(box.palette().windowText());
  for (const TDataField& field : props.fields) {
    const int at = (field.position - sc) * cell.width() + kLeft;
    if (at < 0)
      continue;
    painter.drawLine(at, 18, at, box.height());
    painter.drawPolygon(QPolygon({QPoint(at, 19), QPoint(at - 3, 22), QPoint(at + 3, 22)}));
  }
  // marker_ already counts from the left of the view, so the scroll column is not subtracted as it
  // is for the fields. The second line, one pixel to the right, makes the mark wider.
  if (dragging_ && marker_ >= 0) {
    painter.setPen(Qt::DotLine);
    painter.drawLine(marker_ * cell.width() + kLeft, 0, marker_ * cell.width() + kLeft, box.height());
    painter.drawLine(marker_ * cell.width() + kLeft + 1, 3, marker_ * cell.width() + kLeft + 1, box.height());
  }
}

TWizardFrameFixed2::TWizardFrameFixed2(QWidget* parent, WizardContext& context)
    : TWizardFrame(parent), context_(context) {
  group_ = new QGroupBox(context.Translate("Field name and import"), this);
  group_->setGeometry(16, 4, 441, 84);
  lblName_ = new QLabel(context.Translate("Field &name:"), group_);
  lblName_->setGeometry(8, 20, 90, 20);
  edFieldName_ = new QLineEdit(group_);
  edFieldName_->setObjectName("edFieldName");
  edFieldName_->setMaxLength(31);
  edFieldName_->setGeometry(100, 20, 200, 20);
  lblName_->setBuddy(edFieldName_);
  // textEdited fires for the user's typing but not for setText, so the correction made in
  // RefuseUnwritable does not call it again.
  connect(edFieldName_, &QLineEdit::textEdited, this, [this] { RefuseUnwritable(); });
  lblLength_ = new QLabel(context.Translate("Field &length:"), group_);
  lblLength_->setGeometry(8, 50, 90, 20);
  edFieldLength_ = new QLineEdit(group_);
  edFieldLength_->setObjectName("edFieldLength");
  edFieldLength_->setMaxLength(5);
  // Digits only, as the key filter of the length edit lets through.
  edFieldLength_->setValidator(new QIntValidator(0, 99999, edFieldLength_));
  edFieldLength_->setGeometry(100, 50, 60, 20);
  lblLength_->setBuddy(edFieldLength_);
  cbImport_ = new QCheckBox(context.Translate("&Import field"), group_);
  cbImport_->setObjectName("cbImport");
  cbImport_->setChecked(true);
  cbImport_->setGeometry(310, 20, 120, 20);
  // StoreEdits takes over the new tick, then SelectField reloads the controls from the field. If
  // the name is taken, nothing was stored and the reload puts the old tick back.
  connect(cbImport_, &QCheckBox::clicked, this, [this] { preview_->Box()->update(); StoreEdits(); SelectField(selected_); });
  preview_ = new TPreviewPane(this, {16, 100, 441, 87});
  TPaintBox* box = preview_->Box();
  box->onPaint = [this](QPainter& painter) { Paint(painter); };
  box->onMouseDown = [this](QPoint point) { SelectAt(point); };
}

// Missing names are filled in before SelectField copies the first field into the controls. Lengths
// can be edited for delimited files only, and the import box is shown for fixed-width ones only.
void TWizardFrameFixed2::EnterPage() {
  TMorvaneProps& props = context_.props;
  preview_->SetLines(int(props.previewLines.size()));
  group_->setVisible(!props.fields.empty());
  cbImport_->setVisible(!props.delimited);
  lblLength_->setVisible(props.delimited);
  edFieldLength_->setVisible(props.delimited);
  const QString prefix = context_.Translate("Field");
  if (props.delimited)
    SchemaFile::CompleteFields(props, prefix);
  for (size_t i = 0; i < props.fields.size(); ++i)
    if (props.fields[i].name.isEmpty() && props.fields[i].skip == 0)
      props.fields[i].name = SchemaFile::GuessFieldName(props, i, prefix);
  const int cell = preview_->Box()->CharacterSize().width();
  preview_->SetWidth(props.longestLine * cell, preview_->Box()->width() - 10);
  if (!props.fields.empty())
    SelectField(0);
}

// Names that differ just in case count as the same, and skipped fields that still have a name
// count too. The field at index is left out, so that it does not clash with itself.
bool TWizardFrameFixed2::IsNameTaken(int index, const QString& name) const {
  const std::vector<TDataField>& fields = context_.props.fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (int(i) != index && fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Moves the controls into the selected field and answers false, with the field unchanged, when the
// name belongs to another one. Having no selection counts as stored.
bool TWizardFrameFixed2::StoreEdits() {
  if (selected_ < 0 || size_t(selected_) >= context_.props.fields.size())
    return true;
  TDataField& field = context_.props.fields[size_t(selected_)];
  const bool import = cbImport_->isChecked();
  // An emptied name falls back to the field's own, or to a guessed one, and this comes first so
  // that the fallback is also checked against the other names.
  if (import && edFieldName_->text().isEmpty())
    edFieldName_->setText(field.name.isEmpty() ? SchemaFile::GuessFieldName(context_.props, size_t(selected_),
                                                                              context_.Translate("Field"))
                                               : field.name);
  if (import && IsNameTaken(selected_, edFieldName_->text())) {
    edFieldName_->setText(field.name);
    return false;
  }
  // A skipped field keeps its name, which comes back when import is ticked again.
  field.skip = import ? 0 : 1;
  if (import)
    field.name = edFieldName_->text();
  bool isNumber = false;
  // An empty length edit does not convert, and the field then keeps its length.
  const int length = edFieldLength_->text().toInt(&isNumber);
  if (isNumber && context_.props.delimited)
    field.length = length;
  return true;
}

void TWizardFrameFixed2::RefuseUnwritable() {
  const QString name = edFieldName_->text();
  const qint32 fault = SchemaFieldNameFault(name);
  if (fault == 0)
    return;
  // The edit is corrected before the report, which still shows the refused text from the copy in
  // name.
  edFieldName_->setText(SchemaFile::WritableName(name));
  context_.dm.ShowError(HWND(window()->winId()), fault, name, QString());
}

void TWizardFrameFixed2::SelectAt(QPoint point) {
  // The edits belong to the old selection, so they are stored before another field is chosen. On a
  // clash the old field stays selected and its controls are reloaded.
  const bool stored = StoreEdits();
  if (!stored) {
    context_.dm.ShowError(HWND(window()->winId()), TdmData::kNameTaken, QString(), QString());
    SelectField(selected_);
    return;
  }
  const TMorvaneProps& props = context_.props;
  const int cell = preview_->Box()->CharacterSize().width();
  const int x = point.x() + preview_->Column() * cell;
  // Pixels are compared with the scroll already added. With a cell of 8 and positions 0, 5 and 13,
  // the second field spans 40 to 103, so x = 50 selects it. The last field has no successor and is
  // taken as 1000 pixels wide.
  for (size_t i = 0; i < props.fields.size(); ++i) {
    const int start = props.fields[i].position * cell;
    const int end = i + 1 < props.fields.size() ? props.fields[i + 1].position * cell : start + 1000;
    if (x >= start && x < end && point.y() >= 1)
      SelectField(int(i));
  }
  preview_->Box()->update();
}

void TWizardFrameFixed2::SelectField(int index) {
  if (index < 0 || size_t(index) >= context_.props.fields.size())
    return;
  selected_ = index;
  const TDataField& field = context_.props.fields[size_t(index)];
  const QSignalBlocker quiet(cbImport_);
  cbImport_->setChecked(field.skip == 0);
  edFieldName_->setText(field.skip ? QString() : field.name);
  edFieldLength_->setText(QString::number(field.length));
  lblName_->setVisible(field.skip == 0);
  edFieldName_->setVisible(field.skip == 0);
  // Qt reports a widget as visible only once its window is shown, so focus is not asked for
  // earlier.
  if (edFieldName_->isVisible()) {
    edFieldName_->setFocus();
    edFieldName_->selectAll();
  }
  preview_->Box()->update();
}

// A clash is reported, but the field simply keeps the name it had.
void TWizardFrameFixed2::LeavePage() {
  if (!StoreEdits())
    context_.dm.ShowError(HWND(window()->winId()), TdmData::kNameTaken, QString(), QString());
}

void TWizardFrameFixed2::Paint(QPainter& painter) {
  const TMorvaneProps& props = context_.props;
  const TPaintBox& box = *preview_->Box();
  const QSize cell = box.CharacterSize();
  const int sc = preview_->Column();
  painter.fillRect(0, 0, box.width(), kHeaderStrip, box.palette().button());
  const int header = props.useHeaderRow ? 1 : 0;
  // With a header row the preview's first line holds the names, so the data starts one line
  // further down.
  const int first = preview_->Line() + header;
  const int last = std::min(int(props.previewLines.size()), first + kVisibleLines);
  for (int i = first; i < last; ++i) {
    const int y = 16 + (i - first) * cell.height() + painter.fontMetrics().ascent();
    if (!props.delimited) {
      painter.drawText(-sc * cell.width(), y, props.previewLines[i]);
      continue;
    }
    // Each item starts at the sum of the widths before it, the same sum LeaveDelimited stores as
    // the field's position. Items beyond the measured widths are not drawn.
    const QStringList items = SplitLine(props.previewLines[i], props.separator, props.qualifier);
    int start = 0;
    for (qsizetype k = 0; k < items.size() && k < qsizetype(props.widths.size()); ++k) {
      painter.drawText(std::max(1, (start - sc) * cell.width()), y, items[k]);
      start += props.widths[size_t(k)];
    }
  }
  for (size_t i = 0; i < props.fields.size(); ++i) {
    const TDataField& field = props.fields[i];
    const int x = (field.position - sc) * cell.width();
    const int end = i + 1 < props.fields.size() ? (props.fields[i + 1].position - sc) * cell.width() : x + 1000;
    painter.save();
    // The clip keeps a long name from running into the next column's heading.
    painter.setClipRect(QRect(x + 1, 0, end - x - 1, kHeaderStrip));
    painter.drawText(x + 1, painter.fontMetrics().ascent() + 2,
                     field.skip ? context_.Translate("Skip column") : field.name);
    painter.restore();
    painter.drawLine(x, 0, x, box.height());
    if (int(i) == selected_)
      painter.fillRect(QRect(x + 1, kHeaderStrip + 1, end - x - 2, box.height() - kHeaderStrip - 2), Qt::Dense4Pattern);
  }
}

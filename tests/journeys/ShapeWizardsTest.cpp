// A shape just drawn with its tool is still selected: the menu bar's Object > Properties opens its
// wizard, through the main window's own menu and its design view.
#include "journeys/AssembledProgram.h"

#include "objects/TObject.h"

namespace journeys {
namespace {

struct DrawnShape {
  const char* name;
  int tool;
  const char* wizard;
  int kind;
  TLPoint from, to;
  // Finish asks whether to print the shape as a picture: the printer does not draw it.
  bool asks;
  friend void PrintTo(const DrawnShape& shape, std::ostream* out) { *out << shape.name; }
};

class ANewShape : public AssembledProgram, public ::testing::WithParamInterface<DrawnShape> {
protected:
  // The label holds the one shape drawn, of its kind.
  static void expectTheShape(const DrawnShape& shape) {
    ASSERT_NE(activeLabel(), nullptr);
    ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
    EXPECT_EQ(activeLabel()->GetObjects().front()->Kind, shape.kind);
  }
  static void finishWizard(UserSteps& user, const char* wizard) {
    user.In(wizard, [](QWidget& window) { click(static_cast<TWizzard&>(window).FinishButton()); });
  }
};

TEST_P(ANewShape, OpensItsWizardFromObjectProperties) {
  const DrawnShape& shape = GetParam();
  forgetNewObjectDefaults();
  UserSteps user;
  newLabel(user);
  chooseTool(user, shape.tool);
  dragOnLabel(user, shape.from, shape.to);
  user.At(*frame(), QStringLiteral("Object > Properties"), [](QWidget&) { chooseMenuItem(voraView::CmObjectEditId); });
  finishWizard(user, shape.wizard);
  if (shape.asks)
    answerBox(user, QMessageBox::Yes);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectTheShape(shape);

  user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
  answerBox(user, QMessageBox::No);
  user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ANewShape,
                         ::testing::Values(DrawnShape{"Box", voraView::CmObjectBoxId, "TRectWizard",
                                                      TObject::KindRectangle, {1000, 1000}, {2500, 2000}, false},
                                           DrawnShape{"Ellipse", voraView::CmObjectEllipseId, "TEllipseWizard",
                                                      TObject::KindEllipse, {1000, 1000}, {2500, 2500}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys

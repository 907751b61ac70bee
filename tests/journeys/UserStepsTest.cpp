// The steps of a journey end, whatever window opens: a box that no step expected fails the journey
// with what it shows, and is closed so that the next journey starts on the main window alone.
#include "journeys/UserSteps.h"

#include <QMessageBox>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace journeys {
namespace {

// A box the program might show unasked.
QMessageBox* unexpectedBox(QWidget& parent) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Surprise"), QStringLiteral("Nobody asked for this"),
                              QMessageBox::Ok | QMessageBox::Cancel, &parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  return box;
}

struct StrayWindow {
  const char* name;
  // The steps: one opens the box on the host.
  std::function<void(UserSteps&, QWidget& host)> steps;
  const char* failure;  // how the failure begins
};

void PrintTo(const StrayWindow& row, std::ostream* out) { *out << row.name; }

auto openBox(bool blocking) {
  return [blocking](QWidget& host) {
    QMessageBox* box = unexpectedBox(host);
    if (blocking)
      box->exec();
    else
      box->open();
  };
}

const StrayWindow kStrays[] = {
    {"ABoxRunAfterTheLastStep",
     [](UserSteps& user, QWidget& host) { user.At(host, QStringLiteral("click"), openBox(true)); },
     "after the last step a window nobody expected is open"},
    {"ABoxOpenedAfterTheLastStep",
     [](UserSteps& user, QWidget& host) { user.At(host, QStringLiteral("click"), openBox(false)); },
     "after the last step a window nobody expected is open"},
    {"ABoxInsteadOfTheNextStepsWindow",
     [](UserSteps& user, QWidget& host) {
       user.At(host, QStringLiteral("click"), openBox(true));
       user.In("TheWizard", [](QWidget&) { ADD_FAILURE() << "the wizard never opened"; });
     },
     "the step \"in TheWizard\" did not find its window"},
};

class UnexpectedWindow : public ::testing::TestWithParam<StrayWindow> {};

TEST_P(UnexpectedWindow, EndsTheStepsNamingItAndClosesIt) {
  QWidget host;
  host.show();
  UserSteps user(200);
  GetParam().steps(user, host);

  EXPECT_FALSE(user.Go());

  const QString failure = user.Failure();
  EXPECT_TRUE(failure.startsWith(QLatin1String(GetParam().failure))) << failure.toStdString();
  for (const char* shown : {"QMessageBox", "Surprise", "Nobody asked for this", "OK", "Cancel"})
    EXPECT_TRUE(failure.contains(QLatin1String(shown))) << shown << " not in: " << failure.toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnexpectedWindow, ::testing::ValuesIn(kStrays),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the program is busy before it shows the box: at once, or past the step's patience, as a
// loaded machine may make it. A step takes its window whenever it looks and finds it.
struct BusySpell {
  const char* name;
  unsigned long ms;
};

void PrintTo(const BusySpell& row, std::ostream* out) { *out << row.name; }

class UserStepsEnd : public ::testing::TestWithParam<BusySpell> {};

// Steps that open a box and answer it end as they should: the bound is for windows no step expected.
TEST_P(UserStepsEnd, WhenEveryWindowOpenedIsAnswered) {
  QWidget host;
  host.show();
  UserSteps user(200);
  user.At(host, QStringLiteral("click"), [busy = GetParam().ms](QWidget& window) {
    QThread::msleep(busy);
    openBox(true)(window);
  });
  user.In("QMessageBox", [](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click(); });
  EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Busy, UserStepsEnd,
                         ::testing::Values(BusySpell{"AtOnce", 0}, BusySpell{"PastThePatience", 400}),
                         [](const auto& info) { return std::string(info.param.name); });

// Steps that do not find their window wait their patience until the failures have used the budget
// up; from then on a step waits only the short while, and its failure says why.
TEST(UserStepsWaits, AreShortOnceFailuresHaveUsedTheBudgetUp) {
  WaitBudget budget(300, 20);
  const auto failingStep = [&budget] {
    UserSteps user(200, budget);
    user.In("TheWizard", [](QWidget&) { ADD_FAILURE() << "the wizard never opened"; });
    EXPECT_FALSE(user.Go());
    return user.Failure().toStdString();
  };
  EXPECT_THAT(failingStep(), ::testing::HasSubstr("within 200 ms; shown"));
  EXPECT_FALSE(budget.Spent());
  EXPECT_THAT(failingStep(), ::testing::HasSubstr("within 200 ms; shown"));
  EXPECT_TRUE(budget.Spent());
  EXPECT_THAT(failingStep(), ::testing::HasSubstr("within 20 ms (earlier failures used up the time for waits)"));
}

}  // namespace
}  // namespace journeys

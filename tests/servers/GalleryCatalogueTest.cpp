// The catalogue reader: names by language, the depth-first walk, and catalogues whose sub-group
// lists would lead the walk out of its bounds or round in a circle.

#include "platform/IniFile.h"
#include "servers/gallery/GalleryCatalogue.h"

#include <gtest/gtest.h>

namespace {

struct CatalogueCase {
  const char* name;
  QByteArray catalogue;
  QList<int> order;            // the sections read, in reading order
  QList<const char*> refused;  // the sub-group items that the log names, in order
};

// GROUP0 to GROUP40, each listing the next one.
QByteArray ChainCatalogue() {
  QByteArray text;
  for (int i = 0; i <= 40; ++i)
    text += "[GROUP" + QByteArray::number(i) + "]\nName=N\nnSubGroups=1\nSubGroups=" + QByteArray::number(i + 1) + "\n";
  return text;
}

// The root and the sections down to the deepest level.
QList<int> ChainOrder() {
  QList<int> order;
  for (int i = 0; i <= GalleryCatalogue::kMaxDepth; ++i)
    order << i;
  return order;
}

class GalleryCatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(GalleryCatalogueTest, ReadsTheTreeAndRefusesWhatLeavesIt) {
  const IniFile file = IniFile::fromText(GetParam().catalogue);
  QList<QByteArray> lines;
  const GalleryCatalogue catalogue(file, QStringLiteral("ENG"), [&](const QByteArray& line) { lines << line; });
  EXPECT_EQ(catalogue.Order(), GetParam().order);
  // Every sub-group a category lists is a category that was read.
  for (int section : catalogue.Order())
    for (int sub : catalogue.Entry(section)->SubGroups)
      EXPECT_NE(catalogue.Entry(sub), nullptr) << "GROUP" << section << " lists GROUP" << sub;
  ASSERT_EQ(lines.size(), GetParam().refused.size());
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].contains(QByteArray("\"") + GetParam().refused[i] + "\"")) << lines[i].constData();
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, GalleryCatalogueTest,
    ::testing::Values(
        CatalogueCase{"DepthFirst",
                      "[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1, 3\n[GROUP1]\nName=A\nnSubGroups=1\nSubGroups=\"2\"\n"
                      "[GROUP2]\nName=B\n[GROUP3]\nName=C\n",
                      {0, 1, 2, 3}, {}},
        // Sections need not follow the reading order: the tree keeps each one's own number.
        CatalogueCase{"NumbersInAnyOrder", "[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=7 4\n[GROUP7]\nName=A\n[GROUP4]\nName=B\n",
                      {0, 7, 4}, {}},
        // A section without a name is left out with what lies below it.
        CatalogueCase{"NamelessSectionHidesItsBranch",
                      "[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1,3\n[GROUP1]\nnSubGroups=1\nSubGroups=2\n[GROUP2]\nName=B\n"
                      "[GROUP3]\nName=C\n",
                      {0, 3}, {}},
        CatalogueCase{"NoRootNoCategories", "[GROUP1]\nName=A\n", {}, {}},
        // Bounds: at most nSubGroups numbers are read.
        CatalogueCase{"LongerListThanCount", "[GROUP0]\nName=R\nnSubGroups=1\nSubGroups=1,2\n[GROUP1]\nName=A\n[GROUP2]\nName=B\n",
                      {0, 1}, {}},
        CatalogueCase{"CountLargerThanList", "[GROUP0]\nName=R\nnSubGroups=50\nSubGroups=1\n[GROUP1]\nName=A\n", {0, 1}, {}},
        // Lists that lead back: to the root, to the section itself, to an earlier branch.
        CatalogueCase{"BackToTheRoot", "[GROUP0]\nName=R\nnSubGroups=1\nSubGroups=1\n[GROUP1]\nName=A\nnSubGroups=1\nSubGroups=0\n",
                      {0, 1}, {"0"}},
        CatalogueCase{"ItselfIsASubGroup", "[GROUP0]\nName=R\nnSubGroups=1\nSubGroups=1\n[GROUP1]\nName=A\nnSubGroups=1\nSubGroups=1\n",
                      {0, 1}, {"1"}},
        CatalogueCase{"SharedBranch",
                      "[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1,2\n[GROUP1]\nName=A\nnSubGroups=1\nSubGroups=2\n[GROUP2]\nName=B\n",
                      {0, 1, 2}, {"2"}},
        // Numbers out of range and text that is no number (once read as 0, the root).
        CatalogueCase{"OutOfRange", "[GROUP0]\nName=R\nnSubGroups=3\nSubGroups=-1,10000,1\n[GROUP1]\nName=A\n", {0, 1},
                      {"-1", "10000"}},
        CatalogueCase{"TextIsNoNumber", "[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=cats,1\n[GROUP1]\nName=A\n", {0, 1}, {"cats"}},
        // A chain of sections, each the only sub-group of the one before, ends at the deepest level.
        CatalogueCase{"ChainTooDeep", ChainCatalogue(), ChainOrder(), {"33"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GalleryCatalogueNamesTest, TheLanguageSuffixPicksTheNameAndFallsBackToTheDesignedOne) {
  const IniFile file = IniFile::fromText("[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1,2\n"
                                         "[GROUP1]\nName=Animals\nNameGER=Tiere\nLocation=animals\n[GROUP2]\nName=Food\nNameGER=\n");
  const GalleryCatalogue german(file, QStringLiteral("GER"), {});
  EXPECT_EQ(german.Entry(1)->Name, "Tiere");
  EXPECT_EQ(german.Entry(1)->Location, "animals");
  EXPECT_EQ(german.Entry(2)->Name, "Food");
  EXPECT_EQ(GalleryCatalogue(file, QStringLiteral("ENG"), {}).Entry(1)->Name, "Animals");
  EXPECT_EQ(german.Entry(0)->SubGroups, QList<int>({1, 2}));
}

}  // namespace

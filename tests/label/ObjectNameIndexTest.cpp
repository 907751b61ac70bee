// The index of object names a load keeps: lookups by exact name, a name held twice left to the
// label's own walk, and the first free numbered name, which a name leaving the index offers again.
#include "label/ObjectNameIndex.h"
#include "label/TLabel.h"
#include "objects/TObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class NameIndex : public ::testing::Test {
protected:
  TObject& make(const QByteArray& name) {
    objects.push_back(std::make_unique<TObject>(&label, static_cast<int>(objects.size()) + 1));
    objects.back()->Name = name;
    return *objects.back();
  }
  std::vector<TObject*> made() const {
    std::vector<TObject*> list;
    for (const auto& object : objects)
      list.push_back(object.get());
    return list;
  }

  TLabel label;
  std::vector<std::unique_ptr<TObject>> objects;
};

TEST_F(NameIndex, FindsNamesExactlyAndLeavesSharedOnesUnknown) {
  TObject& box = make("Box");
  TObject& twin = make("Twin");
  make("Twin");
  ObjectNameIndex index(made());
  bool known = false;
  EXPECT_EQ(index.Find("Box", known), &box);
  EXPECT_TRUE(known);
  EXPECT_EQ(index.Find("box", known), nullptr);
  EXPECT_TRUE(known);
  EXPECT_EQ(index.Find("Twin", known), nullptr);
  EXPECT_FALSE(known);
  index.Remove(*objects[2], "Twin");
  EXPECT_EQ(index.Find("Twin", known), &twin);
  EXPECT_TRUE(known);
}

TEST_F(NameIndex, FirstFreeNumberSkipsTakenNamesAndOffersFreedOnesAgain) {
  make("Text1");
  TObject& second = make("Text2");
  make("Text4");
  ObjectNameIndex index(made());
  EXPECT_EQ(index.FirstFreeNumber("Text"), 3);
  index.Add(make("Text3"));
  EXPECT_EQ(index.FirstFreeNumber("Text"), 5);
  EXPECT_EQ(index.FirstFreeNumber("Text4"), 1);
  // A renamed object gives its name back.
  second.Name = "Caption";
  index.Rename(second, "Text2");
  EXPECT_EQ(index.FirstFreeNumber("Text"), 2);
  bool known = false;
  EXPECT_EQ(index.Find("Caption", known), &second);
  index.Add(make("Text2"));
  index.Remove(*objects[0], "Text1");
  EXPECT_EQ(index.FirstFreeNumber("Text"), 1);
}

}  // namespace

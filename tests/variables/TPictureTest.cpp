#include "variables/TPicture.h"

#include "outside/common/TIO.h"
#include "platform/ByteStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TPicture, PlainPictureAcceptsAndCopiesEveryValue) {
  TPicture plain;
  EXPECT_EQ(plain.Type, PicturePlain);
  EXPECT_TRUE(plain.StringOK(TVoraContents("anything")));
  TVoraContents out;
  EXPECT_EQ(plain.SetOutputValue(TVoraContents("12 ab"), out, nullptr), 0);
  EXPECT_EQ(out.GetNarrow(), QByteArray("12 ab"));
  TVoraContents a("1"), b("2");
  EXPECT_EQ(plain.CompareValues(a, b), TPicture::kNotHandled);
  plain.bValueParsed = true;
  EXPECT_EQ(plain.FormatValue(a, out), TPicture::kNotHandled);
  EXPECT_FALSE(plain.bValueParsed);
}

TEST(TPicture, RecordReadsBackTextAndFlagAfterTheType) {
  TPicture saved;
  saved.Type = PictureTime;
  saved.Picture = QString::fromUtf8("HH:mm{vorm.,nachm.}");
  saved.bAutoFill = true;
  auto bytes = std::make_shared<QByteArray>();
  {
    MemoryByteOutput output(bytes);
    TIO io(nullptr, &output);
    ASSERT_TRUE(saved.Save(io, false));
  }
  MemoryByteInput input(*bytes);
  TIO io(&input, nullptr);
  int type = 0;
  io.Read(type);
  EXPECT_EQ(type, PictureTime);
  TPicture loaded;
  ASSERT_TRUE(loaded.Load(io));
  EXPECT_EQ(loaded.Picture, saved.Picture);
  EXPECT_TRUE(loaded.bAutoFill);
}

}  // namespace

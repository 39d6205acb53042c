/*
 * Checks sampled kind numbers against their part numbers, the filled table against the single
 * lookup, and the code and title lists for 60 entries. The last test rewrites palu.txt in a
 * temporary folder to show when its first line replaces the default user titles.
 */
#include "mainwindow/CKubMp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/Cp932.h"

namespace {

TEST(CKubMp, KindsToParts) {
  struct Case {
    int kind;
    int16_t part;
  };
  // The two ends 131 and 159 fit part = kind - 99, giving 32 and 60, while their neighbours 130
  // and 160 both give 31.
  const Case cases[] = {{0, 31},   {1, 31},   {21, 1},   {22, 2},   {23, 2},   {51, 10},  {52, 10},
                        {130, 31}, {131, 32}, {159, 60}, {160, 31}, {169, 31}, {206, 31}, {212, 31},
                        {214, 9},  {250, 31}, {105, 30}, {121, 24}};
  CKubMp k;
  for (const auto& c : cases) EXPECT_EQ(k.KubtoMp(static_cast<uint8_t>(c.kind)), c.part) << c.kind;
  runtime::Array<int16_t> mpshu;
  k.KubMpSet(mpshu);
  EXPECT_EQ(mpshu.LBound(), 0);
  EXPECT_EQ(mpshu.UBound(), 250);
  for (int i = 0; i <= 250; ++i) EXPECT_EQ(mpshu[i], k.KubtoMp(static_cast<uint8_t>(i)));
}

TEST(CKubMp, SixtyCodesAndTitles) {
  const auto codes = CKubMp::PartCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), u','), 59);
  const auto all = CKubMp::FixedTitles() + CKubMp::DefaultUserTitles();
  EXPECT_EQ(std::count(all.begin(), all.end(), u','), 59);
  EXPECT_EQ(CKubMp::FixedTitles().substr(0, 4), u"-県名,");
}

TEST(CKubMp, UserTitlesFromPalu) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("palu-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Palette");
  const std::u16string folder = runtime::FromUtf8(dir.string()) + u"/";
  auto write = [&](const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before UserTitles reads it.
    std::ofstream(dir / "Palette" / "palu.txt", std::ios::binary) << bytes;
  };
  EXPECT_EQ(CKubMp::UserTitles(folder), CKubMp::DefaultUserTitles());  // missing
  write("");
  EXPECT_EQ(CKubMp::UserTitles(folder), CKubMp::DefaultUserTitles());  // empty
  write("\r\n=A,=B\r\n");
  EXPECT_EQ(CKubMp::UserTitles(folder), CKubMp::DefaultUserTitles());  // empty first line
  write("=A,=B\r\n=C\r\n");
  EXPECT_EQ(CKubMp::UserTitles(folder), u"=A,=B");
  fs::remove_all(dir);
}

}  // namespace

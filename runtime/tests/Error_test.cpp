#include "runtime/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace runtime;

// Every named number has its own text.
TEST(Error, NamedNumbersHaveTheirTexts) {
  const std::pair<int, const char*> cases[] = {
      {ErrBadFileFormat, "Invalid file format"},
      {ErrInvalidPropertyValue, "Invalid property value"},
      {ErrDeviceUnavailable, "Device unavailable"},
      {ErrFileNotFound, "File not found"},
      {12345, "Application-defined or object-defined error"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(ErrorText(n), text) << n;
  EXPECT_EQ(Error(ErrBadFileFormat).number, 321);
}

// A statement under resume next: its error goes to the handler and the
// next statement runs; other exceptions pass.
TEST(Error, ResumeNextGoesOnWithTheNextStatement) {
  std::vector<int> seen;
  EXPECT_FALSE(ResumeNext([] { throw Error(ErrOverflow); }));
  EXPECT_TRUE(ResumeNext([&] { seen.push_back(1); }));
  EXPECT_FALSE(ResumeNext([] { throw Error(ErrPrinter); }, [&](const Error& e) { seen.push_back(e.number); }));
  EXPECT_EQ(seen, (std::vector<int>{1, ErrPrinter}));
  EXPECT_THROW(ResumeNext([] { throw std::logic_error("not ours"); }), std::logic_error);
}

// The common controls' collection errors read as their own, not as the
// catch-all text.
TEST(Error, CommonControlNumbersHaveTheirTexts) {
  const std::pair<int, const char*> cases[] = {
      {ErrIndexOutOfBounds, "Index out of bounds"},
      {ErrElementNotFound, "Element not found"},
      {ErrKeyNotUnique, "Key is not unique in collection"},
      {ErrImageListHasImages, "Property is read-only if image list contains images"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(ErrorText(n), text) << n;
  EXPECT_EQ(ErrIndexOutOfBounds, 35600);
  EXPECT_EQ(ErrImageListHasImages, 35611);
}

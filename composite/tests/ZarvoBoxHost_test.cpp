#include <gtest/gtest.h>
TEST(ZarvoBoxHost, Placeholder) {}

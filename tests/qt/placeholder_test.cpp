/*
 * One always-passing test so the Qt test target builds and runs.
 */
#include <gtest/gtest.h>
TEST(QtPlaceholder, Builds) { SUCCEED(); }

/*
 * A live Runtime must make the static HasCurrent report true.
 */
#include <gtest/gtest.h>
#include "platform/core/runtime.h"
TEST(Smoke, Builds) { hf::Runtime rt; EXPECT_TRUE(hf::Runtime::HasCurrent()); }

#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

TEST_F(FinaleTest, Placeholder) {
  start_finale(1);
  EXPECT_EQ(running_class(), "case1_level3");
}

}  // namespace
}  // namespace dusk::test

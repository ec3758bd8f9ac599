// The step-key table and the command keys, checked entry by entry.
#include "driver/key_table.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace atomreel {
namespace {

TEST(KeyTable, HoldsTheTwentyEightKeysInOrderWithTheirGroups) {
  struct Case {
    int position;
    int32_t code;
    KeyGroup group;
  };
  const Case cases[] = {
      {1, -72, KeyGroup::rotation},     {2, -80, KeyGroup::rotation},
      {3, -77, KeyGroup::rotation},     {4, -75, KeyGroup::rotation},
      {5, 43, KeyGroup::rotation},      {6, 45, KeyGroup::rotation},
      {7, -145, KeyGroup::translation}, {8, -141, KeyGroup::translation},
      {9, -116, KeyGroup::translation}, {10, -115, KeyGroup::translation},
      {11, 107, KeyGroup::translation}, {12, 106, KeyGroup::translation},
      {13, 108, KeyGroup::translation}, {14, 104, KeyGroup::translation},
      {15, 105, KeyGroup::translation}, {16, -144, KeyGroup::translation},
      {17, 111, KeyGroup::translation}, {18, -142, KeyGroup::translation},
      {19, 47, KeyGroup::step_key},     {20, 42, KeyGroup::step_key},
      {21, -149, KeyGroup::step_key},   {22, -150, KeyGroup::step_key},
      {23, 91, KeyGroup::step_key},     {24, 93, KeyGroup::step_key},
      {25, 123, KeyGroup::step_key},    {26, 125, KeyGroup::step_key},
      {27, 40, KeyGroup::step_key},     {28, 41, KeyGroup::step_key},
  };
  ASSERT_EQ(std::size(cases), key_table.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(key_table_position(c.code), c.position);
    EXPECT_EQ(key_group(c.code), c.group);
    EXPECT_TRUE(in_key_table(c.code));
  }
}

TEST(KeyTable, CapitalStepLettersAndQuarterTurnLettersAreNotStepKeys) {
  for (int32_t code : std::initializer_list<int32_t>{'K', 'J', 'L', 'H', 'I', 'O', 'X', 'x', 'Y',
                                                     'y', 'Z', 'z', 0, 32, 13, -71, -73, -81}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(key_table_position(code), 0);
    EXPECT_EQ(key_group(code), KeyGroup::none);
    EXPECT_FALSE(in_key_table(code));
  }
}

TEST(CommandKeys, AreExactlyTheThirtySixCommands) {
  const std::set<int32_t> expected = {'C', 'c', 'S', 's', 'Q', 'q', 'E', 'e', 27,  'N', 'n', -71,
                                      'F', 'f', -81, 'B', 'b', -73, 'U', 'u', 'P', 'p', 'W', 'w',
                                      '#', 'R', 'r', 'T', 't', 'V', 'v', '<', '>', 'M', 'm', '?'};
  ASSERT_EQ(expected.size(), 36u);
  const std::set<int32_t> actual(command_keys.begin(), command_keys.end());
  EXPECT_EQ(actual, expected);
  for (int32_t code = -200; code < 256; ++code) {
    EXPECT_EQ(is_command_key(code), expected.count(code) == 1) << code;
  }
}

TEST(CommandKeys, ContinueTheDispatchTogetherWithTheStepKeys) {
  struct Case {
    int32_t code;
    bool continues;
  };
  const Case cases[] = {{'P', true}, {-77, true},  {'(', true}, {32, false},
                        {13, false}, {'x', false}, {0, false},  {'A', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(continues_dispatch(c.code), c.continues);
  }
}

}  // namespace
}  // namespace atomreel

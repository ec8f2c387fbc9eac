/*
 * Feeds literal JSON to ParseSettingsText and compares the result with what is expected: integers
 * in one map, short texts in another, and a fault line that is empty when the text was accepted.
 * The first two tests cover the syntax and the 32-bit limits, the next two add a table of ranges
 * and allowed texts, and the last covers texts without such a table. A refused text is expected to
 * leave no values behind, so a caller gets the whole file or nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/settings_parser.h"

using namespace hf;

TEST(SettingsText, KeepsAFlatObjectOfIntegersAndTheLaterOfARepeatedKey) {
  // The text has three members but two keys, so the later score, 121, replaces 120 and the map
  // ends with two entries.
  const SettingsText t = ParseSettingsText("{\"score\": 120, \"low\": -2147483648, \"score\": 121}");
  ASSERT_TRUE(t.ok()) << t.fault;
  EXPECT_EQ(t.values.size(), 2u);
  EXPECT_EQ(t.values.at("score"), 121);
  EXPECT_EQ(t.values.at("low"), -2147483648);
  // An empty object is accepted, while a text of blanks alone is the fault "empty" in the next
  // test.
  EXPECT_TRUE(ParseSettingsText("{}").ok());
}

TEST(SettingsText, NamesTheFaultInOneShortLine) {
  // Texts with a NUL byte are built with an explicit length, because a string made from the bare
  // literal would end at that byte. The offsets count from zero: the 15 characters of the object
  // come first, so the NUL is at 15.
  const struct {
    std::string text;
    std::string fault;
  } cases[] = {
      {"{\"score\": 1e400}", "not valid JSON: number overflow parsing '1e400'"},
      {"{\"score\": " + std::string(50000, '[') + "1", "the value of \"score\" is not a 32-bit integer: an array"},
      {"{\"s\": {\"t\": 1}}", "the value of \"s\" is not a 32-bit integer: an object"},
      {"{\"score\": 2.0}", "the value of \"score\" is not a 32-bit integer: 2.0"},
      {"{\"score\": 4294967296}", "the value of \"score\" is not a 32-bit integer: 4294967296"},
      {"{\"score\": \"" + std::string(500, 'x') + "\"}",
       "the value of \"score\" is not a 32-bit integer: \"" + std::string(47, 'x') + "..."},
      {"{\"\\u0001\\u00ff\": null}", "the value of \"\\x01\\xc3\\xbf\" is not a 32-bit integer: null"},
      {std::string(50000, '['), "not a JSON object"},
      {"7", "not a JSON object"},
      {"\t\n ", "empty"},
      // The JSON library stops at a NUL byte as at the end of the text; the file is still damaged.
      {std::string("{\"score\": 5000}\0garbage", 24), "not valid JSON: a NUL byte at offset 15"},
      {std::string("{\"score\": 5\0}", 13), "not valid JSON: a NUL byte at offset 11"},
  };
  for (const auto& c : cases) {
    // The trace is cut to 40 characters because some cases are 50,000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    const SettingsText t = ParseSettingsText(c.text);
    EXPECT_EQ(t.fault, c.fault);
    EXPECT_TRUE(t.values.empty());
  }
  // A syntax error names where it is, without copying the whole text.
  const SettingsText cut = ParseSettingsText("{\"score\": 12,, " + std::string(10000, 'z'));
  // Finding the prefix at position 0 is a starts-with check. Column 14 is the second comma,
  // counting the opening brace as column 1.
  EXPECT_EQ(cut.fault.rfind("not valid JSON: parse error at line 1, column 14", 0), 0u) << cut.fault;
  EXPECT_LT(cut.fault.size(), 200u);
}

TEST(SettingsText, RefusesAValueOutsideItsKeysRangeAsDamage) {
  // Both ends of a range are allowed, so 0 and 2147483647 pass for score. A key without a range,
  // such as "other", may hold any 32-bit integer.
  const SettingsRange ranges[] = {{"score", 0, 2147483647}, {"language", 0, 1}};
  const struct {
    std::string text;
    std::string fault;  // empty: kept
  } cases[] = {
      {"{\"score\": 0, \"language\": 1, \"other\": -7}", ""},
      {"{\"score\": 2147483647}", ""},
      {"{}", ""},
      {"{\"score\": -1}", "the value of \"score\" is -1, outside 0 to 2147483647"},
      {"{\"score\": 50, \"language\": 2}", "the value of \"language\" is 2, outside 0 to 1"},
      {"{\"language\": -2147483648}", "the value of \"language\" is -2147483648, outside 0 to 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsText t = ParseSettingsText(c.text, ranges);
    EXPECT_EQ(t.fault, c.fault);
    // The map is empty either because the text was refused or because it was the empty object,
    // which is accepted and holds nothing.
    EXPECT_EQ(t.values.empty(), !c.fault.empty() || c.text == "{}");
  }
  EXPECT_TRUE(ParseSettingsText("{\"score\": -1}").ok()) << "with no ranges, every 32-bit integer is kept";
}

// A key whose range lists texts holds only those; a key with a range and no texts holds no text.
TEST(SettingsText, RefusesATextItsKeyDoesNotList) {
  constexpr std::string_view codes[] = {"zh", "en"};
  // The language key takes either an integer from 0 to 1 or a listed code, so 1 and "en" both
  // pass. The score key lists no texts, so "120" is refused although it is all digits.
  const SettingsRange ranges[] = {{"score", 0, 2147483647}, {"language", 0, 1, codes}};
  const struct {
    std::string text;
    std::string fault;  // empty: kept
  } cases[] = {
      {"{\"language\": \"en\", \"score\": 3}", ""},
      {"{\"language\": 1}", ""},
      {"{\"language\": \"xx\"}", "the value of \"language\" is \"xx\", not one it may hold"},
      {"{\"score\": \"120\"}", "the value of \"score\" is \"120\", not one it may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsText t = ParseSettingsText(c.text, ranges);
    EXPECT_EQ(t.fault, c.fault);
    EXPECT_EQ(t.texts.empty() && t.values.empty(), !c.fault.empty());
  }
}

TEST(SettingsText, KeepsShortTextsBesideTheIntegersAndRefusesOtherTexts) {
  const SettingsText t = ParseSettingsText("{\"score\": 120, \"language\": \"ja\", \"k\": \"a\", \"k\": 3}");
  ASSERT_TRUE(t.ok()) << t.fault;
  EXPECT_EQ(t.values.at("score"), 120);
  EXPECT_EQ(t.texts.at("language"), "ja");
  EXPECT_EQ(t.values.at("k"), 3) << "a repeated key keeps its later value, whatever its kind";
  // The later integer also has to remove the earlier text, or the key would have a value of each
  // kind.
  EXPECT_EQ(t.texts.count("k"), 0u);
  // One text is a character over the limit; the other two are JSON escapes that become a non-ASCII
  // letter and a line break only once parsed.
  for (const std::string& bad :
       {std::string(kMaxSettingText + 1, 'x'), std::string("\\u00e9"), std::string("a\\nb")}) {
    SCOPED_TRACE(bad);
    const SettingsText refused = ParseSettingsText("{\"language\": \"" + bad + "\"}");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.texts.empty());
  }
  // A text of exactly the greatest length is still accepted.
  EXPECT_TRUE(ParseSettingsText("{\"language\": \"" + std::string(kMaxSettingText, 'x') + "\"}").ok());
}

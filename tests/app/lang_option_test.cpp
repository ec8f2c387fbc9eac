// --lang: the language of one run's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "frontend/texts.h"

namespace hf {
namespace {

// Runs ParseOptions in-process and checks the language it hands back: a code from
// Texts::Languages() comes through unchanged, no flag leaves the field unset, and an unknown code
// gives no options and exit code 2. The refusal case holds only while "fr" is not in that table,
// since the loop would then demand that it be accepted.
TEST(LanguageOption, LangTakesTheCodeOfEveryLanguageAndRefusesAnythingElse) {
  auto parse = [](std::vector<std::string> args) {
    args.insert(args.begin(), "hillfire");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    ParseOutcome o = ParseOptions(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    return o;
  };
  for (const Language& l : Texts::Languages()) {
    ParseOutcome o = parse({"--lang", std::string(l.code)});
    ASSERT_TRUE(o.options) << l.code;
    EXPECT_EQ(o.options->language, std::string(l.code));
  }
  ParseOutcome none = parse({});
  ASSERT_TRUE(none.options);
  EXPECT_FALSE(none.options->language);
  ParseOutcome bad = parse({"--lang", "fr"});
  EXPECT_FALSE(bad.options);
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace hf

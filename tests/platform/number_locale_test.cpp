#include "platform/number_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace steamcalc::platform {
namespace {

constexpr LocaleStatus kOk = LocaleStatus::Ok;
constexpr LocaleStatus kUnknown = LocaleStatus::Unknown;
constexpr LocaleStatus kUnsupported = LocaleStatus::Unsupported;

TEST(NumbersOfLocaleTest, SeparatorFromTheLocaleDataNotFromTheLanguage) {
    // Installed on this machine or not, the answers are the same: the data is
    // Qt's, not the C library's. The Swiss, Mexican and Italian-Swiss locales
    // write a point although their languages elsewhere write a comma.
    const struct {
        const char* name;
        LocaleStatus status;
        char decimal;
    } cases[] = {
        {"ru_RU.UTF-8", kOk, ','},
        {"ru", kOk, ','},
        {"de_DE", kOk, ','},
        {"uk_UA.UTF-8", kOk, ','},
        {"pt_BR.UTF-8", kOk, ','},
        {"fr_FR@euro", kOk, ','},
        {"tr_TR", kOk, ','},
        {"C", kOk, '.'},
        {"POSIX", kOk, '.'},
        {"C.UTF-8", kOk, '.'},
        {"C.utf8", kOk, '.'},
        {"en_US.UTF-8", kOk, '.'},
        {"ja_JP.UTF-8", kOk, '.'},
        {"zh_CN", kOk, '.'},
        {"he_IL.UTF-8", kOk, '.'},
        {"de_CH.UTF-8", kOk, '.'},
        {"fr_CH", kOk, ','},
        {"it_CH", kOk, '.'},
        {"es_MX", kOk, '.'},
        {"de-CH", kOk, '.'},
        {"sr_RS@latin", kOk, ','},
        {"sr_Latn_RS.UTF-8", kOk, ','},
        {"es_419", kOk, '.'},
        {"RU_ru.utf8", kOk, ','},  // codes in either case
        {"ru_US", kOk, ','},       // no data of its own: the language's rules
        // No data knows these: never taken as C.
        {"xx_YY", kUnknown, 0},
        {"xx_YY.UTF-8", kUnknown, 0},
        {"bogus", kUnknown, 0},
        {"/etc/passwd", kUnknown, 0},
        {"en_XX", kUnknown, 0},
        {"en_US.", kUnknown, 0},
        {"en_US@", kUnknown, 0},
        {"en_US_POSIX_X", kUnknown, 0},
        {"und", kUnknown, 0},
        {"", kUnknown, 0},
        {"C.UTF-8/../x", kUnknown, 0},
        {"ru_RU.UTF-8\n", kUnknown, 0},
        // Known, but not written with ASCII digits and a point or comma.
        {"ar_EG", kUnsupported, 0},
        {"fa_IR.UTF-8", kUnsupported, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocaleNumbers n = numbersOfLocale(c.name);
        EXPECT_EQ(n.status, c.status);
        if (c.status == kOk) {
            EXPECT_EQ(n.decimal, c.decimal);
        }
    }
    EXPECT_EQ(numbersOfLocale("de_CH.UTF-8").resolved, "de_CH");
    EXPECT_EQ(numbersOfLocale("POSIX").resolved, "C");
}

class LocaleEnvironmentTest : public ::testing::Test {
  protected:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    void SetUp() override {
        for (const char* v : kVars) {
            const char* value = std::getenv(v);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kVars[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVars[i]);
            }
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironmentTest, PrecedenceLcAllThenLcNumericThenLang) {
    const struct {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* name;
        const char* source;
        char decimal;
    } cases[] = {
        {nullptr, nullptr, nullptr, "C", "", '.'},
        {nullptr, nullptr, "ru_RU.UTF-8", "ru_RU.UTF-8", "LANG", ','},
        {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8", "LC_NUMERIC", '.'},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "LC_ALL", ','},
        {"C", "de_DE", "de_DE", "C", "LC_ALL", '.'},
        // An empty variable counts as unset.
        {"", "", "de_DE", "de_DE", "LANG", ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcNumeric ? c.lcNumeric : "-")
                     << " / " << (c.lang ? c.lang : "-"));
        const char* values[] = {c.lcAll, c.lcNumeric, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) {
                setenv(kVars[i], values[i], 1);
            } else {
                unsetenv(kVars[i]);
            }
        }
        std::string source = "unset";
        const std::string name = environmentLocaleName(&source);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(numbersOfLocale(name).decimal, c.decimal);
    }
}

}  // namespace
}  // namespace steamcalc::platform

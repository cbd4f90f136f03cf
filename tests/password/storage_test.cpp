// The stored password: what "Pwrd" holds, and which typed texts it accepts.
#include <gtest/gtest.h>

#include <crypt.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

#include "password/password_storage.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "tests/support/temp_prefix.h"

namespace {

// Each test gets a settings prefix of its own, and a value written stays in force until the same
// test replaces it. That matters in the tests that loop over cases.
class PasswordStorage : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::use_fresh_prefix("password");
        ASSERT_FALSE(prefix_.empty());
    }
    void TearDown() override { glim::testing::remove_prefix(prefix_); }

    // Puts the text into "Pwrd" as it stands, without the hashing of WriteStoredPassword, so a
    // test can plant an empty value or the old scrambled form.
    static void WriteValue(const std::string& value) {
        WritePrivateProfileString(kSettingsSection, "Pwrd", value.c_str(), kSettingsFile);
    }
    static std::string StoredValue() {
        char value[256] = "";
        ReadStoredPassword(value, sizeof value);
        return value;
    }
    // The scramble works in place on zero-terminated text, so the by-value parameter is the copy
    // it may change. The empty string is fine too, since data() then points at its terminator.
    static std::string Scrambled(std::string text) {
        ScramblePassword(text.data());
        return text;
    }
    std::string prefix_;
};

struct Attempt {
    const char* typed;
    bool accepted;
};

void ExpectAttempts(const char* what, std::initializer_list<Attempt> attempts) {
    // The check does not stop at the first wrong answer, so one run reports all the attempts that
    // fail. Any nonzero result counts as accepted.
    for (const Attempt& a : attempts)
        EXPECT_EQ(MatchesStoredPassword(a.typed) != 0, a.accepted) << what << ": " << a.typed;
}

TEST_F(PasswordStorage, NothingStoredAcceptsOnlyTheEmptyText) {
    // The pass without the key has to come first: the second pass leaves an empty "Pwrd" in the
    // file.
    for (bool keyPresent : {false, true}) {
        if (keyPresent) WriteValue("");
        EXPECT_EQ(PasswordIsStored(), 0);
        ExpectAttempts(keyPresent ? "empty value" : "no key",
                       {{"", true}, {"a", false}, {" ", false}});
    }
}

TEST_F(PasswordStorage, LettersAToZCountInEitherCaseEverythingElseExactly) {
    ASSERT_EQ(WriteStoredPassword("SeCret 7!"), 1);
    EXPECT_EQ(PasswordIsStored(), 1);
    ExpectAttempts("mixed case",
                   {{"SeCret 7!", true}, {"SECRET 7!", true}, {"secret 7!", true},
                    {"SeCret 7", false}, {"SeCret 7!!", false}, {"SeCret 8!", false},
                    {"SeCret 7?", false}, {"", false}});

    // 0xE9 and 0xC9 are one letter in two cases in the ANSI set, but outside a to z.
    ASSERT_EQ(WriteStoredPassword("caf\xE9"), 1);
    ExpectAttempts("beyond a to z", {{"CAF\xE9", true}, {"caf\xC9", false}, {"CAF\xC9", false}});
}

TEST(SamePassword, FoldsOnlyAToZAndNeedsTheSameLength) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"", "", true},       {"abc", "ABC", true},      {"aBc", "AbC", true},
        {"abc", "ab", false}, {"ab", "abc", false},      {"[", "{", false},  // 0x5B, 0x7B
        {"@", "`", false},    {"\xE9", "\xC9", false},   {"z9", "Z9", true},
    };
    // The pairs "[" and "{", "@" and "`", and 0xE9 and 0xC9 differ by 0x20, just as a letter's two
    // cases do. A fold that cleared that bit without a range check would wrongly match them.
    for (const auto& c : cases) EXPECT_EQ(SamePassword(c.a, c.b) != 0, c.same) << c.a << " " << c.b;
}

TEST_F(PasswordStorage, TheValueIsASaltedHashThatTheSystemsCryptAccepts) {
    const std::string password = "Tulips2";
    ASSERT_EQ(WriteStoredPassword(password.c_str()), 1);
    std::string first = StoredValue();
    ASSERT_EQ(WriteStoredPassword(password.c_str()), 1);
    std::string second = StoredValue();

    // With a start position of 0, rfind matches only at the beginning of the value. "$y$" is the
    // prefix of a yescrypt hash.
    EXPECT_EQ(first.rfind("$y$", 0), 0u) << first;
    EXPECT_NE(first, second);  // a new salt each time
    for (const std::string& value : {first, second}) {
        std::string upper = value;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(upper.find("TULIPS2"), std::string::npos) << value;
        // The system's own crypt gives the value back from the password in capitals.
        const char* again = crypt("TULIPS2", value.c_str());
        // crypt can return null on failure, and building a string from that would be undefined, so
        // the test must stop here.
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::string(again), value);
    }
    ExpectAttempts("hash", {{"tulips2", true}, {"Tulips", false}});
}

TEST_F(PasswordStorage, TheOldScrambledFormStillUnlocksUntilTheNextChange) {
    // Printable characters at every position up to 19 scramble to bytes that the settings
    // file keeps: no zero, line break or blank, and no "$" that would read as a hash.
    for (int c = 32; c <= 126; ++c) {
        // One character repeated 20 times tries it at positions 0 to 19 in a single call.
        std::string text(20, static_cast<char>(c));
        std::string scrambled = Scrambled(text);
        ASSERT_EQ(scrambled.size(), 20u);
        // With the default key the low byte is 0xE5, or 229, and both the character and its
        // position are subtracted. The results run from 229 - 126 - 19 = 84 up to 229 - 32 - 0 =
        // 197, clear of "$" at 36 and the other excluded bytes.
        for (unsigned char b : scrambled) {
            ASSERT_TRUE(b != 0 && b != '\n' && b != '\r' && b != ' ' && b != '$') << c;
        }
        // Scrambling is its own inverse: if b = key - c - i, then key - b - i gives c again,
        // modulo 256.
        EXPECT_EQ(Scrambled(scrambled), text);
    }
    EXPECT_EQ(Scrambled(""), "");

    const char* password = "Old pass~19 chars!!";
    WriteValue(Scrambled(password));
    EXPECT_EQ(StoredValue(), Scrambled(password));  // the file gave it back unchanged
    ExpectAttempts("scrambled", {{"OLD PASS~19 CHARS!!", true}, {"Old pass~19 chars!", false},
                                 {"", false}});

    ASSERT_EQ(WriteStoredPassword("new one"), 1);
    EXPECT_EQ(StoredValue().rfind("$y$", 0), 0u);
    ExpectAttempts("after the change", {{"NEW ONE", true}, {password, false}});
}

TEST_F(PasswordStorage, TheScramblesKeyIsASettingThatDefaultsToTheOldConstant) {
    const char* password = "Key 42";
    // -1 stands for no "PwrdKey" at all and must come first, because later passes leave the key in
    // the file.
    for (int key : {-1, 0x13E5, 0x1234}) {
        if (key >= 0)
            WritePrivateProfileString(kSettingsSection, "PwrdKey", std::to_string(key).c_str(), kSettingsFile);
        int used = key < 0 ? 0x13E5 : key;
        // "K" is 75 at position 0: the default key gives 229 - 75 = 154, while 0x1234 gives 52 -
        // 75 = -23, which the mask turns into 233.
        std::string expected;
        for (int i = 0; password[i] != '\0'; ++i)
            expected += static_cast<char>((used - static_cast<unsigned char>(password[i]) - i) & 0xFF);
        EXPECT_EQ(Scrambled(password), expected) << key;
        WriteValue(expected);
        ExpectAttempts("scrambled with the set key", {{"KEY 42", true}, {"KEY 43", false}});
    }
}

TEST_F(PasswordStorage, AScrambledValueThatBeginsWithADollarSignIsNotTakenForAHash) {
    // A first character of 0xC1 scrambles to "$".
    std::string password = "\xC1rbol";
    // 0xC1 is 193, and 229 - 193 = 36, the code of "$". The next byte is 229 - 114 - 1 = 114, so
    // the value starts with "$r" and not with a hash prefix.
    std::string scrambled = Scrambled(password);
    ASSERT_EQ(scrambled[0], '$');
    WriteValue(scrambled);
    ExpectAttempts("dollar", {{password.c_str(), true}, {"\xC1rbo", false}});
}

// A running show answers by what was stored when it started, whatever is done to the file
// meanwhile; the setup's Change Password still reads the file afresh.
TEST_F(PasswordStorage, TheKeptPasswordOutlivesEveryChangeToTheFile) {
    const char* password = "Kept 1";
    const struct {
        const char* what;
        bool scrambled;  // stored in the old form, whose key is a setting too
        std::function<void()> change;
        const char* letsInFromTheFile;  // what the file itself accepts after the change
    } cases[] = {
        {"Pwrd removed", false,
         [] { WritePrivateProfileString(kSettingsSection, "Pwrd", nullptr, kSettingsFile); }, ""},
        {"another password", false, [] { ASSERT_EQ(WriteStoredPassword("other"), 1); }, "other"},
        {"CONTROL.INI deleted", false,
         [] { std::remove((glim::kernel::windows_directory_host() + "/CONTROL.INI").c_str()); }, ""},
        {"a new scramble key", true,
         [] { WritePrivateProfileString(kSettingsSection, "PwrdKey", "4096", kSettingsFile); },
         "\x66\x80\x8B\x8F\x3B\x4C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WritePrivateProfileString(kSettingsSection, "PwrdKey", nullptr, kSettingsFile);
        if (c.scrambled)
            WriteValue(Scrambled(password));
        else
            ASSERT_EQ(WriteStoredPassword(password), 1);
        KeepStoredPassword();
        c.change();
        EXPECT_EQ(MatchesStoredPassword(c.letsInFromTheFile), 1);
        EXPECT_EQ(MatchesKeptPassword(c.letsInFromTheFile), 0);
        EXPECT_EQ(MatchesKeptPassword("KEPT 1"), 1);
        EXPECT_EQ(MatchesKeptPassword(""), 0);
    }
}

}  // namespace

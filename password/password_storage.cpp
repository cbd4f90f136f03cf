#include "password/password_storage.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "shell/settings.h"

namespace {

const char kPasswordKey[] = "Pwrd";
// The old scramble's key is a setting, so that no key lives only in the program; with the
// default, every printable character at positions 0 to 19 scrambles to a byte from 84 to
// 197: never a zero, a line break, a blank or the "$" that starts a hash.
const char kScrambleKeyKey[] = "PwrdKey";
const int kDefaultScrambleKey = 0x13E5;
const int kScrambledChars = 29;
const int16_t kStoredSize = 128;  // a yescrypt string is 73 characters
const char kHashMethod[] = "$y$";

char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text that is hashed: a to z as capitals, so that the hash keeps SamePassword's rule.
void FoldPassword(const char* plain, char* folded, size_t size) {
    size_t i = 0;
    for (; plain[i] != '\0' && i + 1 < size; ++i) folded[i] = FoldLetter(plain[i]);
    folded[i] = '\0';
}

// Work space of crypt_rn, wiped when it goes, since it has held the password.
struct HashWork {
    crypt_data data{};
    char folded[CRYPT_MAX_PASSPHRASE_SIZE] = "";
    ~HashWork() { explicit_bzero(this, sizeof *this); }
};

// crypt_rn of the folded text with `setting` (a salt or a stored hash); nullptr on failure.
const char* HashPassword(HashWork* work, const char* plain, const char* setting) {
    FoldPassword(plain, work->folded, sizeof work->folded);
    const char* hash = crypt_rn(work->folded, setting, &work->data, sizeof work->data);
    return hash && hash[0] != '*' ? hash : nullptr;
}

// Compares every byte whatever the first difference, so the time tells nothing about it.
int16_t SameInConstantTime(const char* a, const char* b) {
    size_t length = std::strlen(a);
    if (length != std::strlen(b)) return 0;
    unsigned char difference = 0;
    for (size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

uint16_t ReadScrambleKey() {
    return static_cast<uint16_t>(
        GetPrivateProfileInt(kSettingsSection, kScrambleKeyKey, kDefaultScrambleKey, kSettingsFile));
}

void ScrambleWithKey(char* text, uint16_t key) {
    for (int i = 0; text[i] != '\0' && i < kScrambledChars; ++i) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        text[i] = static_cast<char>(static_cast<uint8_t>(key - b - i));
    }
}

int16_t MatchesScrambled(const char* typed, const char* value, uint16_t key) {
    char plain[kScrambledChars + 1];
    std::strncpy(plain, value, kScrambledChars);
    plain[kScrambledChars] = '\0';
    ScrambleWithKey(plain, key);
    int16_t same = SamePassword(typed, plain);
    explicit_bzero(plain, sizeof plain);
    return same;
}

// `value` as "Pwrd" holds it, `key` that of the old scramble.
int16_t MatchesValue(const char* typed, const char* value, uint16_t key) {
    if (value[0] == '\0') return typed[0] == '\0';
    if (value[0] == '$') {
        auto work = std::make_unique<HashWork>();
        if (const char* hash = HashPassword(work.get(), typed, value))
            return SameInConstantTime(hash, value);
    }
    // Not a hash crypt knows: the old scramble, which may itself begin with "$" when the
    // password begins with a character beyond ASCII.
    return MatchesScrambled(typed, value, key);
}

// What the show found stored when it started; the scramble's key with it, since a new key
// would turn an old scrambled value into another password.
struct KeptPassword {
    char value[kStoredSize] = "";
    uint16_t scrambleKey = kDefaultScrambleKey;
};
KeptPassword gKept;

}  // namespace

void ScramblePassword(char* text) { ScrambleWithKey(text, ReadScrambleKey()); }

int16_t ReadStoredPassword(char* value, int16_t size) {
    return static_cast<int16_t>(
        GetPrivateProfileString(kSettingsSection, kPasswordKey, "", value, size, kSettingsFile));
}

int16_t PasswordIsStored() {
    char value[kStoredSize];
    return ReadStoredPassword(value, sizeof value) > 0;
}

int16_t MatchesStoredPassword(const char* typed) {
    char value[kStoredSize];
    ReadStoredPassword(value, sizeof value);
    return MatchesValue(typed, value, ReadScrambleKey());
}

void KeepStoredPassword() {
    ReadStoredPassword(gKept.value, sizeof gKept.value);
    gKept.scrambleKey = ReadScrambleKey();
}

int16_t MatchesKeptPassword(const char* typed) {
    return MatchesValue(typed, gKept.value, gKept.scrambleKey);
}

int16_t WriteStoredPassword(const char* plain) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kHashMethod, 0, nullptr, 0, salt, sizeof salt)) return 0;
    auto work = std::make_unique<HashWork>();
    const char* hash = HashPassword(work.get(), plain, salt);
    if (!hash) return 0;
    return WritePrivateProfileString(kSettingsSection, kPasswordKey, hash, kSettingsFile) ? 1 : 0;
}

int16_t SamePassword(const char* typed, const char* stored) {
    size_t i = 0;
    for (; typed[i] != '\0' && stored[i] != '\0'; ++i)
        if (FoldLetter(typed[i]) != FoldLetter(stored[i])) return 0;
    return typed[i] == stored[i];
}

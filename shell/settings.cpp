#include "shell/settings.h"

SaverSettings gSettings;

const char kSettingsSection[] = "Glimmerframes";
const char kSettingsFile[] = "CONTROL.INI";
const char kDefaultPicture[] = "c:\\*.bmp";

namespace {

const char kValsKey[] = "Vals";
const char kValsDefault[] = "[7,3,4,0]";
const char kColourKey[] = "bCol";
const char kColourDefault[] = "[3,58,255]";
const int kListBufferSize = 30;  // so at most 29 characters of a list are seen
const int kFieldSize = 10;       // at most 9 characters of a field and the terminator

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal conversion as the C library's atoi does it, but defined for every input: the
// field holds at most 9 digits, so 32 bits never overflow, and the result wraps to 16 bits.
int16_t FieldValue(const char* field) {
    const char* p = field;
    while (IsSpace(*p)) ++p;
    int32_t sign = 1;
    if (*p == '+' || *p == '-') {
        if (*p == '-') sign = -1;
        ++p;
    }
    int32_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        ++p;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(sign * value)));
}

}  // namespace

int16_t ParseListValue(int16_t n, const char* text, int16_t missing) {
    if (text == nullptr || text[0] == '\0') return missing;
    const char* p = text + 1;  // the opening bracket, whatever it is
    for (int16_t commas = 0; commas < n; ++p) {
        if (*p == '\0') return missing;
        if (*p == ',') ++commas;
    }
    char field[kFieldSize];
    int length = 0;
    const char* q = p;
    while (*q != '\0' && *q != ',' && *q != ']') {
        if (length < kFieldSize - 1) field[length++] = *q;
        ++q;
    }
    field[length] = '\0';
    // An empty list ("[]", "[") holds no field at all; any other empty field is a field
    // without digits ("[,5]", "[7,]").
    if (n == 0 && q == p && *q != ',') return missing;
    return FieldValue(field);
}

void ReadDisplaySettings() {
    char list[kListBufferSize];
    GetPrivateProfileString(kSettingsSection, kValsKey, kValsDefault, list, sizeof list,
                            kSettingsFile);
    const SaverSettings defaults;
    gSettings.mode = ParseListValue(0, list, defaults.mode);
    gSettings.value = ParseListValue(1, list, defaults.value);
    gSettings.fileType = ParseListValue(2, list, defaults.fileType);
    int16_t flags = ParseListValue(3, list, 0);
    gSettings.isProtected = flags & 1;
    gSettings.random = (flags >> 1) & 1;
}

void ReadBackgroundColour() {
    char list[kListBufferSize];
    GetPrivateProfileString(kSettingsSection, kColourKey, kColourDefault, list, sizeof list,
                            kSettingsFile);
    const SaverSettings defaults;
    gSettings.red = ParseListValue(0, list, defaults.red);
    gSettings.green = ParseListValue(1, list, defaults.green);
    gSettings.blue = ParseListValue(2, list, defaults.blue);
}

COLORREF BackgroundColour() {
    return RGB(gSettings.red & 0xFF, gSettings.green & 0xFF, gSettings.blue & 0xFF);
}

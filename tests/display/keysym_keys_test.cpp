// Keys from a Wayland keyboard as virtual keys: a key is named by its unshifted symbol.
#include <gtest/gtest.h>

#include "api.h"
#include "display/wayland/keysym_keys.h"

TEST(KeysymKeys, SymbolsBecomeTheVirtualKeysOfAUsKeyboard) {
    struct Case {
        xkb_keysym_t symbol;
        int key;
    } cases[] = {
        {XKB_KEY_a, 'A'},           {XKB_KEY_Z, 'Z'},          {XKB_KEY_0, '0'},
        {XKB_KEY_KP_7, '7'},        {XKB_KEY_F12, VK_F12},     {XKB_KEY_Return, VK_RETURN},
        {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Escape, VK_ESCAPE}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
        {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Shift_R, VK_SHIFT}, {XKB_KEY_Alt_L, VK_MENU},
        {XKB_KEY_Next, VK_NEXT},    {XKB_KEY_apostrophe, 0xDE}, {XKB_KEY_exclam, 0},  // shifted: not a key's name
        {XKB_KEY_XF86AudioMute, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glim::display::virtual_key_of_keysym(c.symbol), c.key) << std::hex << c.symbol;
}

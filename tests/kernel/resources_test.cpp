/*
 * Checks resource lookup and loading on small modules built from constant tables. A module is
 * registered first, and the instance this returns is what the later lookups start from. The find
 * functions hand back pointers into the tables, so most lookups compare addresses; FindResource,
 * LoadResource and LockResource go through handles instead, which the fixture's handle table
 * tracks.
 */
#include <cstring>

#include "kernel_fixture.h"
#include "platform/kernel/module.h"

namespace {
const unsigned char kLogo[] = {40, 0, 0, 0, 1, 2, 3};
const unsigned char kIcon[] = {9, 9};
const StringResource kStrings[] = {{1601, "Picture not found: %s"}, {1680, "Traverse"}};
// Left empty because only its address is compared.
const DialogTemplate kDialog = {};
const DialogResource kDialogs[] = {{{600, nullptr}, &kDialog}, {{0, "NEWDLG"}, &kDialog}};
// An entry is known by a number with a null name, or by 0 with a name. Both bitmaps share the same
// bytes, so only the address of the entry tells them apart.
const BinaryResource kBitmaps[] = {{{140, nullptr}, kLogo, sizeof kLogo}, {{0, "Logo"}, kLogo, 4}};
const BinaryResource kIcons[] = {{{142, nullptr}, kIcon, sizeof kIcon}};
// Each table is followed by its count, which must be kept in step when an entry is added above.
const ModuleResources kModule = {"TESTMOD", "test module", kStrings, 2, kDialogs, 2, kBitmaps, 2, kIcons, 1};
const ModuleResources kOtherModule = {"OTHER", "other", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
}  // namespace

using ResourceTest = KernelTest;

TEST_F(ResourceTest, NamesFindResourcesByNumberOrName) {
    HINSTANCE instance = RegisterModuleResources(&kModule);
    ASSERT_NE(instance, 0);
    // Registering the same module again returns the instance it already has.
    EXPECT_EQ(RegisterModuleResources(&kModule), instance);
    HINSTANCE other = RegisterModuleResources(&kOtherModule);
    EXPECT_NE(other, instance);
    EXPECT_EQ(glim::kernel::module_resources(instance), &kModule);

    using glim::kernel::find_bitmap;
    // The number 140 packed into the pointer and the text "#140" must lead to the same entry.
    EXPECT_EQ(find_bitmap(instance, MAKEINTRESOURCE(140)), &kBitmaps[0]);
    EXPECT_EQ(find_bitmap(instance, "#140"), &kBitmaps[0]);
    EXPECT_EQ(find_bitmap(instance, "lOGO"), &kBitmaps[1]);
    EXPECT_EQ(find_bitmap(instance, "#141"), nullptr);
    // A '#' without digits matches nothing, and below, instance 0 does not fall back to a
    // registered module.
    EXPECT_EQ(find_bitmap(instance, "#"), nullptr);
    EXPECT_EQ(find_bitmap(other, "#140"), nullptr);
    EXPECT_EQ(find_bitmap(0, "#140"), nullptr);
    EXPECT_EQ(glim::kernel::find_dialog(instance, "newdlg"), &kDialog);
    EXPECT_EQ(glim::kernel::find_dialog(instance, MAKEINTRESOURCE(600)), &kDialog);
    EXPECT_EQ(glim::kernel::find_dialog(instance, MAKEINTRESOURCE(601)), nullptr);
    EXPECT_EQ(glim::kernel::find_icon(instance, "#142"), &kIcons[0]);
    EXPECT_STREQ(glim::kernel::find_string(instance, 1680), "Traverse");
}

TEST_F(ResourceTest, BitmapBytesAreLoadedLockedAndFreedOnce) {
    HINSTANCE instance = RegisterModuleResources(&kModule);
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(140), RT_BITMAP);
    ASSERT_NE(found, 0);
    EXPECT_EQ(FindResource(instance, "#140", RT_BITMAP), found);
    // The type is part of the lookup: 140 exists, but as a bitmap and not as a dialog.
    EXPECT_EQ(FindResource(instance, MAKEINTRESOURCE(140), RT_DIALOG), 0);
    EXPECT_EQ(FindResource(instance, MAKEINTRESOURCE(999), RT_BITMAP), 0);
    EXPECT_EQ(SizeofResource(instance, found), sizeof kLogo);

    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(glim::core::handles().kind_of(loaded), glim::core::Kind::Resource);
    auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, kLogo, sizeof kLogo), 0);
    // FALSE means success here; the second free further down returns nonzero.
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_TRUE(glim::core::handles().live().empty());
    EXPECT_TRUE(problems().empty());
    EXPECT_NE(FreeResource(loaded), FALSE);
    EXPECT_EQ(LockResource(loaded), nullptr);
    // One entry for the second free and one for locking after it.
    EXPECT_EQ(problems().size(), 2u);
    EXPECT_EQ(LoadResource(instance, 0), 0);
}

TEST_F(ResourceTest, StringsAreCutToTheBuffer) {
    HINSTANCE instance = RegisterModuleResources(&kModule);
    // Nine bytes hold the 8 letters of "Traverse" and the NUL exactly. The returned count leaves
    // the NUL out, so size 5 gives 4.
    char buffer[9] = "xxxxxxxx";
    EXPECT_EQ(LoadString(instance, 1680, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Traverse");
    EXPECT_EQ(LoadString(instance, 1680, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Trav");
    EXPECT_EQ(LoadString(instance, 1234, buffer, sizeof buffer), 0);
    // An unknown number empties the buffer, so "Trav" from the call before does not linger.
    EXPECT_STREQ(buffer, "");
}

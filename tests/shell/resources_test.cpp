// Every resource glimview asks for by number is in its module.
#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"
#include "tests/support/headless.h"

namespace {

TEST(GlimviewResources, TheModuleHoldsWhatTheProgramLoads) {
    glim::testing::HeadlessPlatform platform(320, 200, 24);
    HINSTANCE instance = RegisterModuleResources(&kModuleResources);
    EXPECT_STREQ(kModuleResources.moduleName, "GLIMVIEW");
    EXPECT_STREQ(kModuleResources.description, "SCRNSAVE: Glimmerframes");

    char text[256];
    // LoadString returns the number of characters copied, so 0 means that the string is missing.
    for (UINT id = 1601; id <= 1604; ++id) EXPECT_GT(LoadString(instance, id, text, sizeof text), 0) << id;
    std::string modes;
    for (UINT id = 1680; id <= 1688; ++id) {
        // Stops at the first missing name, as text would still hold the one before and spoil the
        // joined list.
        ASSERT_GT(LoadString(instance, id, text, 20), 0) << id;  // the setup's 20-character buffer
        modes += std::string(text) + ",";
    }
    // Joining in id order ties each name to its number: 1680 is Traverse, 1688 Implosion. Two
    // swapped strings fail although both exist.
    EXPECT_EQ(modes, "Traverse,Billiard Style,Simple Viewer,Telescope,Sequenced,Slide Show,"
                     "Tile Display,Side Show,Implosion,");

    for (unsigned id : {kIconSaver, kIconMessage}) {
        HICON icon = LoadIcon(instance, MAKEINTRESOURCE(id));
        EXPECT_NE(icon, 0) << id;
        // A missing icon has already failed above; only a real handle goes on to be released.
        if (icon) DestroyIcon(icon);
    }
    for (unsigned id : {kBitmapLogo24, kBitmapLogo8}) {
        HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(id));
        EXPECT_NE(bitmap, 0) << id;
        if (bitmap) DeleteObject(bitmap);
    }
    EXPECT_TRUE(platform.problems().empty());
}

}  // namespace

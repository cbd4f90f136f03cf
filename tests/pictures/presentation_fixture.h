// The presentation's tests: a headless screen of a chosen size and depth with the program's
// resources, a window DC and a memory DC as the show has them, and a picture loaded from a
// file written by the test.
#pragma once

#include "bmp_builder.h"
#include "platform/display/screen.h"
#include "resources/bitmaps.h"

inline const ModuleResources kTestModule = {"GLIMVIEW", "test", nullptr, 0, nullptr, 0, kGlimviewBitmaps, kGlimviewBitmapCount, nullptr, 0};

class PresentationTest : public PictureTest {
protected:
    void Screen(int width, int height, int depth) {
        ASSERT_TRUE(glim::display::screen().configure(width, height, depth));
        gShell.screenWidth = int16_t(width);
        gShell.screenHeight = int16_t(height);
        gShell.paletteDisplay = depth == 8;
        gShell.instance = RegisterModuleResources(&kTestModule);
        gShell.backgroundBrush = CreateSolidBrush(RGB(0, 0, 0));
        windowDC_ = GetDC(0);
        memoryDC_ = CreateCompatibleDC(windowDC_);
    }
    void TearDown() override {
        ReleasePicture(&gPicture);
        for (HBITMAP& bitmap : gPresentation.screenBitmaps)
            if (bitmap) DeleteObject(bitmap), bitmap = 0;
        if (gPresentation.palette) DeleteObject(gPresentation.palette);
        if (memoryDC_) DeleteDC(memoryDC_);
        if (windowDC_) ReleaseDC(0, windowDC_);
        if (gShell.backgroundBrush) DeleteObject(gShell.backgroundBrush);
        PictureTest::TearDown();
    }
    void LoadFile(const BmpRecipe& recipe) {
        Put("PIC.BMP", MakeBmp(recipe));
        ASSERT_EQ(LoadPicture(&gPicture, "PIC.BMP", 0), 1);
    }
    void LoadFile(const Bytes& file, const char* name = "PIC.BMP") {
        Put(name, file);
        ASSERT_EQ(LoadPicture(&gPicture, name, 0), 1);
    }
    // Draws a slot's bitmap at the screen's top-left corner.
    void ShowSlot(int slot) {
        BITMAP size = {};
        GetObject(gPresentation.screenBitmaps[slot], sizeof size, &size);
        HGDIOBJ former = SelectObject(memoryDC_, gPresentation.screenBitmaps[slot]);
        BitBlt(windowDC_, 0, 0, size.bmWidth, size.bmHeight, memoryDC_, 0, 0, SRCCOPY);
        SelectObject(memoryDC_, former);
    }
    static uint32_t At(int x, int y) { return glim::display::screen().pixel_rgb(x, y); }
    static int PalettesAlive() {
        int n = 0;
        for (const auto& object : live()) n += object.kind == glim::core::Kind::Palette;
        return n;
    }

    HDC windowDC_ = 0, memoryDC_ = 0;
};

// Drawing tests run on the headless screen; each starts from a cleared screen and an empty
// handle table and ends by proving that it released every object it made.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "api.h"
#include "core/handles.h"
#include "display/screen.h"
#include "dib_builder.h"

class GdiTest : public ::testing::Test {
protected:
    void use_screen(int width, int height, int depth) {
        ASSERT_TRUE(glim::display::screen().configure(width, height, depth));
    }
    void SetUp() override {
        glim::core::handles().reset_for_test();
        use_screen(64, 48, 24);
    }
    void TearDown() override {
        auto live = glim::core::handles().live();
        for (const auto& object : live) ADD_FAILURE() << "left alive: " << object.label;
        glim::core::handles().reset_for_test();
    }
    static uint32_t screen_rgb(int x, int y) { return glim::display::screen().pixel_rgb(x, y); }
    static size_t problems() { return glim::core::handles().problems().size(); }

public:

    static std::vector<uint8_t> packed_dib(int width, int height, int bits, uint32_t compression,
                                           const std::vector<uint32_t>& colours,
                                           const std::vector<uint8_t>& rows, uint32_t colours_used = 0) {
        return glim::testing::build_packed_dib(width, height, bits, compression, colours, rows, colours_used);
    }
    // CreateDIBitmap on a packed DIB, as a program passes it.
    static HBITMAP from_dib(HDC dc, const std::vector<uint8_t>& dib, size_t colour_count) {
        auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
        const uint8_t* bits = dib.data() + sizeof(BITMAPINFOHEADER) + colour_count * 4;
        return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    }
    // Blits a bitmap to the screen's top-left corner so its pixels can be read.
    static void show(HBITMAP bitmap, int width, int height) {
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ former = SelectObject(memory, bitmap);
        BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, former);
        DeleteDC(memory);
        ReleaseDC(0, screen);
    }
};

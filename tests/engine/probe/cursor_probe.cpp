// Prints how many pixels of the X server's current cursor can be seen (alpha above 0):
// 0 when the program under the pointer has hidden the cursor.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: no display\n");
        return 2;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) {
        std::fprintf(stderr, "cursor_probe: no cursor image\n");
        return 2;
    }
    long visible = 0;
    for (long i = 0; i < long(cursor->width) * cursor->height; ++i)
        visible += (cursor->pixels[i] >> 24) != 0;
    std::printf("%ld\n", visible);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}

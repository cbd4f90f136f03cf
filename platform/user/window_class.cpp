// Window classes: registered by name (compared without regard to case), found by every
// CreateWindow whatever module asks, kept while windows of the class exist.
#include <algorithm>
#include <cctype>
#include <map>

#include "window.h"

namespace glim::user {

namespace {

std::string folded(const char* name) {
    // Null folds to the empty key. The cast to unsigned char matters because toupper is undefined
    // for negative values other than EOF.
    std::string key = name ? name : "";
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Keys are folded names; the record keeps the spelling it was registered with. "Button" and
// "BUTTON" therefore meet at one entry.
std::map<std::string, std::shared_ptr<WindowClass>>& classes() {
    static std::map<std::string, std::shared_ptr<WindowClass>> table;
    return table;
}

}  // namespace

// Classes are found by string only: an integer resource in place of a name gives nullptr, like an
// unknown name.
std::shared_ptr<WindowClass> find_class(const char* name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    auto it = classes().find(folded(name));
    return it == classes().end() ? nullptr : it->second;
}

void reset_classes_for_test() { classes().clear(); }

}  // namespace glim::user

using namespace glim::user;

// Everything is checked before the table is touched, so a refused description leaves no trace. The
// first registration of a name stands; a second one fails, whatever its case.
BOOL RegisterClass(const WNDCLASS* description) {
    if (!description || !description->lpfnWndProc || !description->lpszClassName ||
        IS_INTRESOURCE(description->lpszClassName) || !*description->lpszClassName)
        return FALSE;
    // Extra bytes may number 0 to 256; 257 fails. CreateWindow sizes each window's extra storage
    // from this value.
    if (description->cbClsExtra < 0 || description->cbWndExtra < 0 ||
        description->cbClsExtra > 256 || description->cbWndExtra > 256)
        return FALSE;
    std::string key = folded(description->lpszClassName);
    if (classes().count(key)) return FALSE;  // already registered
    auto entry = std::make_shared<WindowClass>();
    entry->name = description->lpszClassName;
    entry->style = description->style;
    entry->procedure = description->lpfnWndProc;
    entry->class_extra = description->cbClsExtra;
    entry->window_extra = description->cbWndExtra;
    entry->instance = description->hInstance;
    entry->icon = description->hIcon;
    entry->cursor = description->hCursor;
    entry->background = description->hbrBackground;
    classes()[key] = entry;
    return TRUE;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    if (!className || IS_INTRESOURCE(className)) return FALSE;
    auto it = classes().find(folded(className));
    // Windows still on their way through destruction count too, since destroy_one lowers the count
    // only near its end.
    if (it == classes().end() || it->second->windows > 0) return FALSE;
    classes().erase(it);
    return TRUE;
}

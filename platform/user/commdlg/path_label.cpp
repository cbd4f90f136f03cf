#include "path_label.h"

namespace glim::user::commdlg {

std::string shortened_path(const std::string& path, const std::function<bool(const std::string&)>& fits) {
    if (fits(path)) return path;
    const size_t root = path.size() > 2 && path[1] == ':' && path[2] == '\\' ? 3 : 0;
    const std::string head = path.substr(0, root) + "...";
    // From the shortest cut on: the first that fits keeps the most of the end.
    for (size_t at = path.find('\\', root); at != std::string::npos; at = path.find('\\', at + 1)) {
        std::string candidate = head + path.substr(at);
        if (fits(candidate)) return candidate;
    }
    for (size_t from = root; from < path.size(); ++from) {
        std::string candidate = "..." + path.substr(from);
        if (fits(candidate)) return candidate;
    }
    return "...";
}

void fit_path_label(HWND label) {
    char text[260] = "";
    GetWindowText(label, text, sizeof text);
    RECT client;
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HGDIOBJ former = SelectObject(dc, (HFONT)SendMessage(label, WM_GETFONT, 0, 0));
    auto fits = [&](const std::string& candidate) {
        return (int)LOWORD(GetTextExtent(dc, candidate.c_str(), (int)candidate.size())) <= client.right - client.left;
    };
    std::string shown = shortened_path(text, fits);
    SelectObject(dc, former);
    ReleaseDC(label, dc);
    if (shown != text) SetWindowText(label, shown.c_str());
}

}  // namespace glim::user::commdlg

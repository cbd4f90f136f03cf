/*
 * Separates the window options from the program's other arguments and settles on one window. A
 * window id on the command line wins over the environment's, which wins over the plain root
 * option.
 */
#include "hack_arguments.h"

#include <cerrno>
#include <cstdlib>

namespace glim::display {

namespace {

bool parse_window_id(const std::string& text, unsigned long& id) {
    // strtoul would accept a sign and wrap a negative number into a large id.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoul reports overflow through errno but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    id = std::strtoul(text.c_str(), &end, 0);
    return errno == 0 && end && *end == 0 && id != 0;
}

}  // namespace

bool take_window_arguments(std::vector<std::string>& arguments, const char* environment_window,
                           std::optional<unsigned long>& window, std::string& error) {
    bool root = false;
    std::optional<unsigned long> given;
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--root" || word == "-root") {
            root = true;
        } else if (word == "--window-id" || word == "-window-id") {
            unsigned long id = 0;
            if (i + 1 >= arguments.size() || !parse_window_id(arguments[i + 1], id)) {
                error = "--window-id needs a window number";
                return false;
            }
            given = id;
            ++i;
        } else {
            rest.push_back(word);
        }
    }
    // With an id already given, the environment's value is not even parsed, so a malformed one
    // does no harm.
    if (!given && environment_window && *environment_window) {
        unsigned long id = 0;
        if (!parse_window_id(environment_window, id)) {
            error = std::string("XSCREENSAVER_WINDOW is not a window number: ") + environment_window;
            return false;
        }
        given = id;
    }
    // Zero can stand for the root window because parse_window_id refuses it as an id.
    if (!given && root) given = 0;
    // Replaced only here, so a failure leaves the caller's arguments whole.
    arguments = std::move(rest);
    window = given;
    return true;
}

}  // namespace glim::display

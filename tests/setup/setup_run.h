// The setup dialog run in-process on a headless screen, driven from the user's side: each
// time a dialog waits, the next scripted step runs with that dialog. Steps reach the setup
// dialog through its hidden owner and the dialogs it opens (colours, About, messages,
// password) through the setup dialog itself, which the run subclasses.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "api.h"
#include "tests/support/headless.h"

namespace setup_test {

class SetupRun {
public:
    // A fresh prefix on a screen of the given size; `controlIni` (without the section line)
    // goes into CONTROL.INI unless it is null.
    SetupRun(int depth, const char* controlIni, int width = 640, int height = 480);
    ~SetupRun();

    // The next time any dialog waits, `step` runs with it.
    void then(std::function<void(HWND dialog)> step) { steps_.push_back(std::move(step)); }
    // RunSetup on the hidden saver window; afterwards no object may be left alive.
    void run();

    // Input from the user's side.
    void click(HWND dialog, int id);           // the middle of a control
    void double_click_row(HWND dialog, int listId, int row);
    void click_row(HWND dialog, int listId, int row);
    POINT centre_of(HWND dialog, int id) const;
    // The middle of a list box's row on the screen.
    POINT row_centre(HWND dialog, int listId, int row) const;

    std::string text_of(HWND dialog, int id) const;
    // The host file C:\<dosPath> inside the prefix.
    std::string host_path(const std::string& relative) const;
    void make_file(const std::string& relative) const;
    // CONTROL.INI as it is now, or "" when there is none.
    std::string control_ini() const;

    glim::testing::HeadlessPlatform platform;
    HWND setupDialog = 0;
    int nestedDialogs = 0;  // dialogs that waited with the setup dialog as their owner

private:
    static LRESULT OWNERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT SUBCLASSPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void next_step(HWND dialog);

    std::deque<std::function<void(HWND)>> steps_;
    int idleWithoutSteps_ = 0;
    LONG setupProcedure_ = 0;
    static SetupRun* current_;
};

}  // namespace setup_test

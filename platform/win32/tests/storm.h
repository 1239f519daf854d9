#pragma once

// A storm of random input sent to a built program from outside, as a user
// at the desktop gives it: the pointer, all three buttons, keys with and
// without modifiers, the menus, the system menu, minimising and restoring.
// It never chooses an ending on purpose: no click or key on "Beenden", the
// close box or a menu item that ends, no Alt+F4. After every step the
// program must still run and its windows must read as the game allows.

#include "harness.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace wintest {

struct StormSettings {
    std::uint32_t seed = 1;
    int steps = 800;
    // Bounds the run where emulation makes each step slow.
    DWORD seconds = 60;
    // From STORM_SEED, STORM_STEPS and STORM_SECONDS or the options
    // --seed=, --steps= and --seconds=.
    static StormSettings from(int &argc, char **argv);
};

class Storm {
public:
    // What the program's windows read, or why not: empty while all is well.
    using Check = std::function<std::string()>;
    // A composite step of the game's own (its menus by keyboard).
    using Action = std::function<void(std::mt19937 &)>;

    Storm(const StartedProgram &program, HWND form, const StormSettings &settings);

    // Controls the storm must not press: those that end the program.
    void avoid(HWND control) { m_avoided.push_back(control); }
    void addAction(const std::string &name, Action action) { m_actions.push_back({name, action}); }
    void setCheck(Check check) { m_check = std::move(check); }

    // Runs the steps; empty when the program lived through all of them as
    // the check wants, else what happened, the steps before it and the
    // replay line.
    std::string run(const std::string &replayCommand);
    int stepsDone() const { return m_done; }

private:
    struct Named {
        std::string name;
        Action action;
    };
    std::string checkSettled();
    void step();
    void pointer();
    void buttons();
    void key();
    void settle();
    bool menuOpen() const;
    bool mayPressAt(POINT p) const;
    bool mayPressFocused() const;
    std::string describeEnd() const;

    const StartedProgram &m_program;
    HWND m_form;
    StormSettings m_settings;
    std::mt19937 m_random;
    std::vector<HWND> m_avoided;
    std::vector<Named> m_actions;
    Check m_check;
    std::vector<std::string> m_log;
    int m_done = 0;
};

// Whether the program shows a window of that class.
bool showsWindowOf(const StartedProgram &program, const wchar_t *className);

} // namespace wintest

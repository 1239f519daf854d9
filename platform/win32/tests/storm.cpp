/*
 * Sends random mouse and keyboard input to a program running in another process, and reports the
 * first step after which it has ended, lost its window or failed the caller's check. run
 * alternates step, which draws one move from a generator seeded by the settings, with settle,
 * which waits for the program to catch up. Steps write into a short log that becomes the report
 * together with a replay line. The controls to avoid, extra actions and check have to be set
 * before run, since it reads them as it goes.
 */
#include "storm.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace wintest {

namespace {

std::string environment(const char *name)
{
    // getenv returns null for an unset variable; an unset and an empty one read alike here, so
    // pick treats both as absent.
    const char *value = std::getenv(name);
    return value ? value : "";
}

struct VisibleSearch {
    DWORD process;
    const wchar_t *className;
    bool found = false;
};

BOOL CALLBACK findVisible(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<VisibleSearch *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process == search.process && lstrcmpW(name, search.className) == 0
        && IsWindowVisible(window)) {
        search.found = true;
        // Stopping early makes EnumWindows itself return FALSE, so the answer is taken from found
        // and not from its result.
        return FALSE;
    }
    return TRUE;
}

// Keys a player may strike anywhere: letters, digits of both kinds, the
// keys the dialog manager takes, and others the game judges as wrong.
const WORD StormKeys[] = {
    'A', 'B', 'E', 'N', 'P', 'S', 'X', 'Z', '0', '3', '8', '9',
    VK_NUMPAD0, VK_NUMPAD5, VK_SPACE, VK_RETURN, VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
    VK_ESCAPE, VK_BACK, VK_F1, VK_F2, VK_F5, VK_HOME, VK_END, VK_OEM_1, VK_OEM_MINUS,
    VK_OEM_PERIOD, VK_SHIFT, VK_CONTROL,
};

} // namespace

// EnumWindows visits top-level windows only, so a child control of that class is not found.
bool showsWindowOf(const StartedProgram &program, const wchar_t *className)
{
    VisibleSearch search = {program.id(), className};
    EnumWindows(findVisible, LPARAM(&search));
    return search.found;
}

StormSettings StormSettings::from(int &argc, char **argv)
{
    StormSettings s;
    const auto pick = [&](const char *option, const char *variable) {
        // The option is taken out of argv even when the variable then overrides it: --seed=5 with
        // STORM_SEED=7 gives 7. That lets the replay line's variables win over options in the
        // command after them.
        std::string value = takeOption(argc, argv, option);
        if (!environment(variable).empty())
            value = environment(variable);
        return value;
    };
    // An empty value keeps the default from the struct, here and for the two below.
    if (const std::string v = pick("seed", "STORM_SEED"); !v.empty())
        s.seed = std::uint32_t(std::stoul(v));
    if (const std::string v = pick("steps", "STORM_STEPS"); !v.empty())
        s.steps = std::stoi(v);
    if (const std::string v = pick("seconds", "STORM_SECONDS"); !v.empty())
        s.seconds = DWORD(std::stoul(v));
    return s;
}

// The program is held by reference and must outlive the storm. The same seed gives the same draws,
// but what a draw leads to also depends on the program's state, such as an open menu.
Storm::Storm(const StartedProgram &program, HWND form, const StormSettings &settings)
    : m_program(program), m_form(form), m_settings(settings), m_random(settings.seed)
{
}

std::string Storm::run(const std::string &replayCommand)
{
    const DWORD start = GetTickCount();
    std::string failure;
    for (m_done = 0; m_done < m_settings.steps; ++m_done) {
        // The unsigned difference stays right when the tick count wraps. The limit is tested
        // between steps, so a step under way is finished.
        if (GetTickCount() - start >= m_settings.seconds * 1000)
            break;
        step();
        settle();
        // The caller's check is asked only while both process and window exist; without a check,
        // survival alone is tested.
        if (!m_program.running() || !IsWindow(m_form))
            failure = describeEnd();
        else if (m_check)
            failure = checkSettled();
        // A program that ended while being read is told as an end.
        if (!failure.empty() && (!m_program.running() || !IsWindow(m_form)))
            failure = describeEnd();
        if (!failure.empty())
            break;
    }
    // Nothing held down is left behind.
    for (WORD vk : {WORD(VK_SHIFT), WORD(VK_CONTROL), WORD(VK_MENU)})
        keyUp(vk);
    // A step may press a button and leave it down, so all three are released whichever was used
    // last.
    mouseButton(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MIDDLEUP);
    // Nor a menu, or a move or size loop, that would hold the close back.
    for (int i = 0; i < 5 && failure.empty() && m_program.running(); ++i) {
        // The first Escape goes out without asking menuOpen, because a move or size loop shows no
        // menu window. Nested menus may need one Escape each, hence up to five.
        tap(VK_ESCAPE);
        settle();
        if (!menuOpen())
            break;
    }
    if (failure.empty())
        return {};
    std::ostringstream report;
    // After a break m_done is still the failing step's index from 0, so 1 is added to match the
    // log's numbering.
    report << "after step " << m_done + 1 << ": " << failure << "\nthe steps before it:\n";
    for (const std::string &line : m_log)
        report << "  " << line << "\n";
    report << "replay: STORM_SEED=" << m_settings.seed << " STORM_STEPS=" << m_settings.steps
           << " STORM_SECONDS=" << m_settings.seconds << " " << replayCommand;
    return report.str();
}

std::string Storm::checkSettled()
{
    // Another process reads the texts as a handler writes them, and a
    // handler that activates a window answers sent messages half-way; only
    // what stays wrong counts.
    std::string failure;
    // Each poll overwrites failure, so a wrong reading that clears within three seconds ends as
    // empty and the last one counts.
    m_program.waitUntil([&] {
        settle();
        failure = m_check();
        return failure.empty() || !m_program.running();
    }, 3000);
    return failure;
}

void Storm::step()
{
    // Dropping the oldest line before adding one keeps the log at 20 lines at most.
    if (m_log.size() >= 20)
        m_log.erase(m_log.begin());
    std::ostringstream what;
    what << m_done + 1 << ": ";
    const std::size_t mark = m_log.size();
    m_log.push_back(what.str());
    // This is the same string that pointer, buttons and key extend through m_log.back(). The
    // reference holds because nothing is pushed before the next step.
    std::string &line = m_log[mark];

    HWND app = GetWindow(m_form, GW_OWNER);
    if (menuOpen()) {
        // In an open menu only what cannot choose an item: Escape, the
        // arrows (no Enter follows), the pointer without a press.
        const int pick = int(m_random() % 6);
        if (pick < 3) {
            line += "Escape in the open menu";
            tap(VK_ESCAPE);
        } else if (pick < 5) {
            const WORD arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            const WORD vk = arrows[m_random() % 4];
            line += "arrow " + std::to_string(vk) + " in the open menu";
            tap(vk);
        } else {
            line += "pointer moved in the open menu";
            pointer();
        }
        return;
    }
    // Out of 100: 30 pointer, 20 buttons, 30 keys, 9 menu keys, 3 minimise, 3 restore, and 5 for
    // the added actions.
    const int pick = int(m_random() % 100);
    if (pick < 30) {
        line += "pointer";
        pointer();
    } else if (pick < 50) {
        line += "buttons";
        buttons();
    } else if (pick < 80) {
        line += "key";
        key();
    } else if (pick < 84) {
        line += "Alt+Space (the system menu), Escape";
        altWith(VK_SPACE);
        settle();
        tap(VK_ESCAPE);
    } else if (pick < 87) {
        line += "Alt alone, Escape";
        tap(VK_MENU);
        settle();
        tap(VK_ESCAPE);
    } else if (pick < 89) {
        line += "F10, Escape";
        tap(VK_F10);
        settle();
        tap(VK_ESCAPE);
    } else if (pick < 92) {
        line += "minimised by the title bar's command";
        PostMessageW(m_form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (pick < 95 || (IsIconic(app) && pick < 97)) {
        // While the owner is minimised, 95 and 96 restore as well, 5 draws in 100 instead of 3.
        line += "restored by the task-bar button's command";
        PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (!m_actions.empty()) {
        const Named &action = m_actions[m_random() % m_actions.size()];
        line += action.name;
        // The action draws from the storm's own generator, so its choices follow from the seed
        // too.
        action.action(m_random);
    }
}

void Storm::pointer()
{
    RECT r;
    GetWindowRect(m_form, &r);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    POINT p;
    if (m_random() % 5 == 0) {
        p = {LONG(m_random() % unsigned(w)), LONG(m_random() % unsigned(h))};
    } else {
        // Mostly over the window, its frame and title bar and a margin.
        const int margin = 20;
        // A window from 100 to 500 gives 440 values, so x runs from 80 to 519; the clamp below
        // keeps it on the screen.
        p.x = r.left - margin + LONG(m_random() % unsigned(r.right - r.left + 2 * margin));
        p.y = r.top - margin + LONG(m_random() % unsigned(r.bottom - r.top + 2 * margin));
        p.x = std::max(0L, std::min(LONG(w - 1), p.x));
        p.y = std::max(0L, std::min(LONG(h - 1), p.y));
    }
    m_log.back() += " to " + std::to_string(p.x) + "," + std::to_string(p.y);
    mouseTo(p);
}

void Storm::buttons()
{
    const DWORD downs[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN};
    const char *names[] = {"left", "right", "middle"};
    const int which = int(m_random() % 3);
    const DWORD down = downs[which];
    // Each button's up flag is the next bit after its down flag: left 2 and 4, right 8 and 16,
    // middle 32 and 64.
    const DWORD up = down << 1;
    if (m_random() % 3 == 0)
        pointer();
    // The last move must have taken effect before the window under the pointer is judged.
    settle();
    POINT p;
    GetCursorPos(&p);
    if (!mayPressAt(p)) {
        m_log.back() += ", nothing pressed over an ending";
        return;
    }
    // A lone down stays held into later steps, so a following pointer step becomes a drag.
    const int kind = int(m_random() % 4);
    m_log.back() += std::string(" ") + names[which]
                    + (kind == 0 ? " down" : kind == 1 ? " up" : kind == 2 ? " click" : " double click");
    switch (kind) {
    case 0: mouseButton(down); break;
    case 1: mouseButton(up); break;
    case 2:
        mouseButton(down);
        mouseButton(up);
        break;
    default:
        for (int i = 0; i < 2; ++i) {
            mouseButton(down);
            mouseButton(up);
        }
        break;
    }
}

void Storm::key()
{
    const WORD vk = StormKeys[m_random() % (sizeof StormKeys / sizeof *StormKeys)];
    // 1 is Shift, 2 is Ctrl, 3 is both; 0, 4 and 5 are none, which makes half of the keys plain.
    const int modifiers = int(m_random() % 6); // mostly none
    const bool shift = modifiers == 1 || modifiers == 3;
    const bool control = modifiers == 2 || modifiers == 3;
    // Enter and Space can press the focused button, so they need the same guard as a click.
    if ((vk == VK_RETURN || vk == VK_SPACE) && !mayPressFocused()) {
        m_log.back() += ", none: the focus is on an ending";
        return;
    }
    m_log.back() += ' ';
    m_log.back() += std::to_string(vk) + (shift ? " with Shift" : "") + (control ? " with Ctrl" : "");
    if (shift)
        keyDown(VK_SHIFT);
    if (control)
        keyDown(VK_CONTROL);
    const int repeats = m_random() % 8 == 0 ? 3 : 1; // now and then held
    for (int i = 0; i < repeats; ++i)
        keyDown(vk);
    keyUp(vk);
    if (control)
        keyUp(VK_CONTROL);
    if (shift)
        keyUp(VK_SHIFT);
}

void Storm::settle()
{
    // The program has taken the input once it answers a message sent
    // after it; a menu's or a box's own loop answers too.
    WaitForInputIdle(m_program.handle(), 2000);
    DWORD_PTR result = 0;
    // The answer is not looked at: a silent program costs at most five seconds here and is not a
    // failure by that alone.
    SendMessageTimeoutW(m_form, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

bool Storm::menuOpen() const
{
    // #32768 is the window class Windows gives its menus.
    return showsWindowOf(m_program, L"#32768");
}

bool Storm::mayPressAt(POINT p) const
{
    HWND under = WindowFromPoint(p);
    for (HWND avoided : m_avoided)
        if (under == avoided)
            return false;
    if (GetAncestor(under, GA_ROOT) != m_form)
        return true;
    // The close box, and the system menu's box, whose double click closes.
    DWORD_PTR hit = HTNOWHERE;
    // The program itself tells which part of its frame lies there, in screen coordinates. Without
    // an answer hit stays HTNOWHERE, which permits the press.
    SendMessageTimeoutW(m_form, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), SMTO_NORMAL, 5000, &hit);
    return hit != HTCLOSE && hit != HTSYSMENU;
}

bool Storm::mayPressFocused() const
{
    const HWND focus = m_program.threadState().hwndFocus;
    for (HWND avoided : m_avoided)
        if (focus == avoided)
            return false;
    return true;
}

std::string Storm::describeEnd() const
{
    // The window goes before the process does, so an ordinary end gets five seconds to deliver its
    // exit code.
    const std::optional<DWORD> code = m_program.waitForExit(5000);
    if (!code)
        return "the main window went away, the program still runs";
    return "the program ended with status " + std::to_string(*code);
}

} // namespace wintest

/*
 * Starts the program given on the command line, drives it with random input and checks after
 * reading its window that the texts and the bar fit together. The case hands Storm an action that
 * clicks "Neu" and a check that returns an empty string or the first mismatch as text. If the run
 * reports no failure, the window is closed by message and the exit status must be 0.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "balance/layout/deutschlayout.h"
#include "harness.h"
#include "storm.h"

#include <commctrl.h>

#include <regex>
#include <string>

using namespace wintest;
namespace layout = wippbalken::layout;

namespace {

std::string programPath;
// Filled in main before doctest runs, as the test case reads it.
StormSettings settings;

const char *const Messages[] = {
    "Klicke 'Neu' um das Spiel zu starten.",
    "Bewege die Maus über das Feld unter dieser Leiste.",
    "Klicke 'Start', um das Spiel fortzusetzen.",
};

// What the window shows, read until two readings agree, so that a tick
// between two reads does not mix two moments.
struct Shown {
    std::string caption, status, left, right, neu, pause, minimieren, beenden;
    LRESULT bar = 0;
    // A new field must be compared here too, or two readings that differ only in it would count as
    // equal.
    bool operator==(const Shown &o) const
    {
        return caption == o.caption && status == o.status && left == o.left && right == o.right
               && neu == o.neu && pause == o.pause && minimieren == o.minimieren
               && beenden == o.beenden && bar == o.bar;
    }
};

// The labels and the bar are looked up under Panel1, the rest under the form, because GetDlgItem
// finds direct children only.
Shown read(HWND form)
{
    HWND panel = GetDlgItem(form, layout::IdPanel1);
    Shown s;
    s.caption = windowText(form);
    s.status = windowText(GetDlgItem(form, layout::IdPanel2));
    s.left = windowText(GetDlgItem(panel, layout::IdLabel1));
    s.right = windowText(GetDlgItem(panel, layout::IdLabel2));
    s.neu = windowText(GetDlgItem(form, layout::IdButton1));
    s.pause = windowText(GetDlgItem(form, layout::IdButton3));
    s.minimieren = windowText(GetDlgItem(form, layout::IdButton6));
    s.beenden = windowText(GetDlgItem(form, layout::IdButton2));
    s.bar = SendMessageW(GetDlgItem(panel, layout::IdProgressBar1), PBM_GETPOS, 0, 0);
    return s;
}

std::string check(HWND form)
{
    Shown s = read(form);
    // At most six readings in all; if no two in a row agree, the last one is judged.
    for (int i = 0; i < 5; ++i) {
        const Shown again = read(form);
        if (again == s)
            break;
        s = again;
    }
    // A time: a sign, digits grouped by one separator, the decimal one and
    // two decimals.
    static const std::regex time("-?[0-9]+([^0-9][0-9]{3})*[^0-9][0-9]{2}");
    if (s.caption != "Wackelbalken")
        return "the caption reads '" + s.caption + "'";
    if (s.bar < 0 || s.bar > 100)
        return "the bar stands at " + std::to_string(s.bar);
    // Both halves are empty or both are filled; one alone is a mismatch.
    if (!((s.left.empty() && s.right.empty()) || (s.left == "DEA" && s.right == "TH")))
        return "the halves read '" + s.left + "' and '" + s.right + "'";
    // The whole text must match: "12,34" and "1.234,56" do, "12,3" does not.
    bool known = std::regex_match(s.status, time);
    for (const char *m : Messages)
        known = known || s.status == m;
    if (!known)
        return "the status reads '" + s.status + "'";
    if (s.pause != "Pause" && s.pause != "Start")
        return "the pause button reads '" + s.pause + "'";
    if (s.neu != "Neu" || s.minimieren != "Minimieren" || s.beenden != "Beenden")
        return "the buttons read '" + s.neu + "', '" + s.minimieren + "', '" + s.beenden + "'";
    return {};
}

} // namespace

TEST_CASE("wippbalken.exe lives through a storm of input that chooses no ending")
{
    REQUIRE_FALSE(programPath.empty());
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    HWND form = program.waitForWindow(L"TForm1", "Wackelbalken");
    REQUIRE(form);
    // Simulated input goes to the foreground window, so the storm waits until that is the form.
    REQUIRE(program.waitUntil([&] { return GetForegroundWindow() == form; }));

    Storm storm(program, form, settings);
    // Beenden ends the program, which would cut the storm short.
    storm.avoid(GetDlgItem(form, layout::IdButton2));
    // A new game now and then, so that the storm meets running games.
    storm.addAction("a click on Neu", [&](std::mt19937 &) {
        HWND neu = GetDlgItem(form, layout::IdButton1);
        if (IsWindowVisible(neu)) {
            mouseTo(centreOf(neu));
            mouseButton(MOUSEEVENTF_LEFTDOWN);
            mouseButton(MOUSEEVENTF_LEFTUP);
        }
    });
    storm.setCheck([&] { return check(form); });
    const std::string failure = storm.run("ctest -R tst_win32_balance_storm");
    MESSAGE("seed " << settings.seed << ": " << storm.stepsDone() << " steps");
    INFO(failure);
    CHECK(failure.empty());
    // CHECK lets the case go on after a failure, so the closing part is skipped here.
    if (!failure.empty())
        return;

    // Still closes as a user closes it.
    PostMessageW(form, WM_CLOSE, 0, 0);
    const std::optional<DWORD> status = program.waitForExit();
    REQUIRE(status.has_value());
    CHECK(*status == 0);
}

int main(int argc, char **argv)
{
    programPath = takeOption(argc, argv, "program");
    settings = StormSettings::from(argc, argv);
    return doctest::Context(argc, argv).run();
}

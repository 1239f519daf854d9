/*
 * Scripts pointer events against a Field and checks after each one which of the two movement
 * handlers ran. Small factory functions build the steps, the cases of a table string them
 * together, and play() turns each step into one call on the field. The field reports back through
 * the recorder it was constructed with, whose letters are compared with those the step expects. A
 * step that names no letters therefore asserts that nothing ran. The second test reads the captor
 * directly instead of inferring it from movements.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "field.h"

#include <string>
#include <vector>

using namespace wippbalken;

namespace {

// Which handler ran, in order: "L" for the left half's Label2MouseMove, "R"
// for the right half's Label1MouseMove.
struct Recorder : FieldHandlers {
    // Emptied before each step, so it holds the calls of that step alone. A handler run twice by
    // one event would leave "LL" and fail the comparison with "L".
    std::string ran;
    void Label2MouseMove() override { ran += 'L'; }
    void Label1MouseMove() override { ran += 'R'; }
};

enum class Event { Press, DoubleClick, Release, Move, Enter, CaptureLost };

// The factories below fill the members by position, so a new member belongs at the end. What a
// factory leaves out takes the default: release() yields a step at Outside with no handler
// expected.
struct Step {
    Event event;
    MouseButton button = MouseButton::Left;
    Spot at = Spot::Outside;
    bool leftHeld = false;
    const char *ran = ""; // the handlers this step runs
};

// Shorthands for the tables.
constexpr Spot Out = Spot::Outside, Else = Spot::Elsewhere, InLeft = Spot::LeftHalf,
               InRight = Spot::RightHalf;
constexpr MouseButton RightButton = MouseButton::Right, MiddleButton = MouseButton::Middle;
constexpr bool Held = true, Up = false;
// held is the state of the left button, not of b. A right press on its own passes Up, while a
// right press during a left capture passes Held.
Step press(Spot at, MouseButton b = MouseButton::Left, bool held = Held)
{
    return {Event::Press, b, at, held};
}
Step doubleClick(Spot at) { return {Event::DoubleClick, MouseButton::Left, at, Held}; }
// Carries no spot, because released() takes only the button: where the pointer is plays no part in
// ending a capture.
Step release(MouseButton b = MouseButton::Left) { return {Event::Release, b}; }
Step move(Spot at, bool held, const char *ran)
{
    return {Event::Move, MouseButton::Left, at, held, ran};
}
// entered() takes only the spot, so the Up stored here just fills the place before ran.
Step enter(Spot at, const char *ran) { return {Event::Enter, MouseButton::Left, at, Up, ran}; }
Step lost() { return {Event::CaptureLost}; }

// Makes exactly one call on the field per step, so the letters recorded afterwards belong to that
// event. Members the event has no use for are ignored.
void play(Field &field, const Step &s)
{
    switch (s.event) {
    case Event::Press: field.pressed(s.button, s.at, s.leftHeld); break;
    case Event::DoubleClick: field.doubleClicked(s.button, s.at, s.leftHeld); break;
    case Event::Release: field.released(s.button); break;
    case Event::Move: field.moved(s.at, s.leftHeld); break;
    case Event::Enter: field.entered(s.at); break;
    case Event::CaptureLost: field.captureLost(); break;
    }
}

} // namespace

TEST_CASE("the pointer's events and the handlers they run")
{
    struct Case {
        const char *what;
        std::vector<Step> steps;
    };
    // The state of the field carries over from step to step within a case. In the second case the
    // press in the left half makes the next three movements give "L" wherever they go, and only
    // after the release does a movement in the right half give "R".
    const Case cases[] = {
        {"with no button held a movement goes to the half under the pointer",
         {move(InLeft, Up, "L"), move(InRight, Up, "R"), move(Else, Up, ""), move(Out, Up, ""),
          move(InLeft, Up, "L")}},
        {"a left press in a half holds every movement until the release",
         {press(InLeft), move(InRight, Held, "L"), move(Out, Held, "L"), move(Else, Held, "L"),
          release(), move(InRight, Up, "R")}},
        {"the same for the right half",
         {press(InRight), move(InLeft, Held, "R"), release(), move(InLeft, Up, "L")}},
        {"a left press anywhere else keeps every movement from both halves",
         {press(Else), move(InLeft, Held, ""), move(InRight, Held, ""), release(),
          move(InLeft, Up, "L")}},
        {"a left press beyond the window captures nothing",
         {press(Out), move(InLeft, Held, "L"), move(InRight, Held, "R")}},
        {"the right and the middle button capture nothing",
         {press(InLeft, RightButton, Up), move(InRight, Up, "R"), release(RightButton),
          press(InRight, MiddleButton, Up), move(InLeft, Up, "L"), release(MiddleButton)}},
        {"other buttons keep the left button's capture",
         {press(InRight), press(InLeft, RightButton, Held), move(InLeft, Held, "R"),
          release(RightButton), press(InLeft, MiddleButton, Held), move(InLeft, Held, "R"),
          release(MiddleButton), move(InLeft, Held, "R"), release(), move(InLeft, Up, "L")}},
        {"a double click keeps the capture its first press made",
         {press(InRight), doubleClick(InLeft), move(InLeft, Held, "R"), release(),
          move(InLeft, Up, "L")}},
        {"a double click alone captures as a press",
         {doubleClick(InLeft), move(InRight, Held, "L"), release(), move(InRight, Up, "R")}},
        {"a double click elsewhere alone keeps the halves out",
         {doubleClick(Else), move(InRight, Held, "")}},
        {"a press of a pair captures anew",
         {press(InLeft), release(), press(InRight), doubleClick(InRight), move(InLeft, Held, "R")}},
        {"a lost release: the next movement without the left button ends the capture",
         {press(InLeft), move(InRight, Held, "L"), move(InRight, Up, "R"),
          move(InLeft, Held, "L")}},
        {"a lost release: a press of another button without the left one ends it too",
         {press(Else), press(InRight, RightButton, Up), move(InRight, Up, "R")}},
        {"a lost release: a fresh left press captures anew",
         {press(Else), press(InLeft), move(InRight, Held, "L")}},
        {"a capture taken away leaves the movements to their place",
         {press(InLeft), lost(), move(InRight, Held, "R"), move(InLeft, Held, "L")}},
        {"entering the window is a movement unless a capture holds the movements",
         {enter(InLeft, "L"), enter(InRight, "R"), enter(Else, ""), press(Else), enter(InLeft, ""),
          release(), enter(InLeft, "L")}},
        {"a press and a release move nothing themselves",
         {press(InLeft), release(), press(InRight, RightButton, Up), release(RightButton)}},
    };
    for (const Case &c : cases) {
        INFO(c.what);
        // A fresh recorder and field for each case, so a capture left open at the end of one, as
        // after press(Else), cannot reach the next.
        Recorder handlers;
        Field field(handlers);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Counts from one, so that a failure names the step as one counts it in the table.
            INFO("step ", i + 1);
            // Without this the letters would pile up: after "L" and then "R" the second check
            // would see "LR".
            handlers.ran.clear();
            play(field, c.steps[i]);
            CHECK(handlers.ran == c.steps[i].ran);
        }
    }
}

TEST_CASE("what holds the capture")
{
    Recorder handlers;
    Field field(handlers);
    CHECK(!field.capturing());
    // Outside is also the captor's value while nothing is captured, so the two checks state the
    // same condition in two ways.
    CHECK(field.captor() == Spot::Outside);
    field.pressed(MouseButton::Left, Spot::RightHalf, true);
    CHECK(field.capturing());
    CHECK(field.captor() == Spot::RightHalf);
    // A second left press with no release between them: the newer press replaces the captor
    // instead of being ignored.
    field.pressed(MouseButton::Left, Spot::Elsewhere, true);
    CHECK(field.captor() == Spot::Elsewhere);
    field.released(MouseButton::Left);
    CHECK(!field.capturing());
    CHECK(field.captor() == Spot::Outside);
}

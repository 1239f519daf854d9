/*
 * Turns pointer events into handler calls, with m_captor as the only state that changes: a press
 * sets it, a release or a lost capture resets it, and reach() makes at most one handler call per
 * movement.
 */
#include "field.h"

namespace wippbalken {

void Field::pressed(MouseButton button, Spot at, bool leftHeld)
{
    endLostCapture(leftHeld);
    if (button == MouseButton::Left)
        capture(at);
}

void Field::doubleClicked(MouseButton button, Spot at, bool leftHeld)
{
    // Dropping a stale capture has to come first, or capturing() would still hold and block the
    // new one.
    endLostCapture(leftHeld);
    if (button == MouseButton::Left && !capturing())
        capture(at);
}

void Field::released(MouseButton button)
{
    if (button == MouseButton::Left)
        m_captor = Spot::Outside;
}

void Field::moved(Spot at, bool leftHeld)
{
    endLostCapture(leftHeld);
    reach(capturing() ? m_captor : at);
}

void Field::entered(Spot at)
{
    if (!capturing())
        reach(at);
}

void Field::captureLost()
{
    m_captor = Spot::Outside;
}

void Field::capture(Spot at)
{
    // Returns without touching m_captor, so a capture already held stays.
    if (at == Spot::Outside)
        return;
    m_captor = at;
}

void Field::endLostCapture(bool leftHeld)
{
    if (!leftHeld)
        m_captor = Spot::Outside;
}

void Field::reach(Spot at)
{
    if (at == Spot::LeftHalf)
        m_handlers.Label2MouseMove();
    else if (at == Spot::RightHalf)
        m_handlers.Label1MouseMove();
}

} // namespace wippbalken

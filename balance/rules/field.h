#pragma once

// The field below the bar as the pointer reaches it: which half a movement
// goes to, the left button's capture with its double click and its lost
// release, and which of the two handlers, named crosswise, runs. Each front
// end only finds what lies under the pointer and hands its pointer events
// on; this knows no toolkit.

namespace wippbalken {

// The handlers of the two halves: the left half (Label1) runs
// Label2MouseMove, the right half (Label2) Label1MouseMove.
class FieldHandlers
{
public:
    virtual ~FieldHandlers() = default;
    virtual void Label2MouseMove() = 0;
    virtual void Label1MouseMove() = 0;
};

// What lies under the pointer, the topmost control where several overlap:
// Label1 in the column the halves share, the bar on the field's top row.
enum class Spot {
    Outside,   // beyond the window
    Elsewhere, // the window, but neither half: the bar, a panel, a button
    LeftHalf,  // Label1
    RightHalf, // Label2
};

enum class MouseButton { Left, Right, Middle };

class Field
{
public:
    // The handlers must outlive the field.
    explicit Field(FieldHandlers &handlers) : m_handlers(handlers) {}

    // leftHeld: whether the left button is down as the event comes; a left
    // button that is not, while the field holds a capture, was released
    // where the window never heard of it.

    // A button went down over at. The left one captures the pointer for
    // what it went down on until its release: a half takes every movement
    // wherever the pointer goes, anything else in the window keeps them
    // from both halves. A press beyond the window captures nothing, nor do
    // the other buttons; a press moves nothing itself.
    void pressed(MouseButton button, Spot at, bool leftHeld);
    // The second press of a double click where the platform tells it apart:
    // it keeps a capture the first press of the pair made, and captures as
    // a press where there is none.
    void doubleClicked(MouseButton button, Spot at, bool leftHeld);
    void released(MouseButton button);
    // The pointer moved to at.
    void moved(Spot at, bool leftHeld);
    // The pointer came into the window at at: as a movement, unless a
    // capture holds the movements.
    void entered(Spot at);
    // The platform took the capture away, or the release happened where
    // the window could not see it.
    void captureLost();

    bool capturing() const { return m_captor != Spot::Outside; }
    // What the capture is for (Elsewhere for anything but a half); Outside
    // while there is none.
    Spot captor() const { return m_captor; }

private:
    void capture(Spot at);
    void endLostCapture(bool leftHeld);
    void reach(Spot at);

    FieldHandlers &m_handlers;
    Spot m_captor = Spot::Outside; // Outside: no capture
};

} // namespace wippbalken

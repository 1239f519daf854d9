#pragma once

namespace platform {

// The games start nothing and keep nothing. Started outside a desktop
// session (as under xvfb-run), Qt would leave two things behind: libdbus
// starts a session bus of its own (dbus-launch, a dbus-daemon and the
// accessibility services on it) that outlives the game and writes
// ~/.dbus/session-bus/, and Qt makes a runtime folder in the temporary
// folder and keeps it. Called before the application object is made: where
// no session bus is known, D-Bus is told that there is none; where no
// runtime folder is set, the game makes one of its own for the run, which
// removeLeftovers takes away again.
void avoidLeftovers();
void removeLeftovers();

} // namespace platform

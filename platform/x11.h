#pragma once

// What Qt's xcb platform leaves out of its talk with the X server. On any
// other platform these do nothing.
namespace platform {

// Held keys repeat as presses alone, and the release comes once, when the
// key goes up. Qt tells a repeat from a real release by peeking for a press
// right behind each release, which misses whenever that press has not been
// read yet; with XKB's detectable auto-repeat the server sends no release
// between the repeats at all. True where the server agreed.
bool useDetectableAutoRepeat();

} // namespace platform

/*
 * Builds the score window from the shared layout tables and leaves its behaviour to the base
 * class.
 */
#include "HighScore.h"

#include "keys/layout/tastenlayout.h"

THighForm::THighForm(platform::win32::Application &app)
    : Form(app, tippjagd::layout::HighForm, tippjagd::layout::HighControls,
           std::size(tippjagd::layout::HighControls),
           Options{WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, true, nullptr, true})
{
}

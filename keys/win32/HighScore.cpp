/*
 * Builds the score board window entirely from its layout tables.
 */
#include "HighScore.h"

#include "keys/layout/tastenlayout.h"

THighForm::THighForm(platform::win32::Application &app)
    : Form(app, tippjagd::layout::HighForm, tippjagd::layout::HighControls)
{
}

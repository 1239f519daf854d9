#pragma once

#include "platform/win32/form.h"

// The key game's score board: five ranks and a framed field, shown from the
// menu, above the main window while the program is active; resizable,
// with scroll bars when smaller than what it holds.
class THighForm : public platform::win32::Form
{
public:
    explicit THighForm(platform::win32::Application &app);
};

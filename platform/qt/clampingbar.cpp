/*
 * Brings a position into the bar's range before storing it: 120 on a bar of 0 to 100 becomes 100.
 */
#include "clampingbar.h"

#include <algorithm>

namespace platform {

ClampingBar::ClampingBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
}

void ClampingBar::setPosition(int position)
{
    setValue(std::clamp(position, minimum(), maximum()));
}

} // namespace platform

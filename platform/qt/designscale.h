#pragma once

class QWidget;

namespace platform {

// Window definitions are laid out at 96 pixels per inch for a window font
// whose text height is 13 pixels. Fonts given in points are first pinned to
// their pixel size at 96 dpi. On a screen of another logical dpi the window
// font is scaled by dpi : 96 and, where its text height then is not 13, every
// child's geometry and own font and the window's fixed client size by
// height : 13. At 96 dpi the window stays exactly as defined.
void applyDesignScaling(QWidget *form, double screenDpi);

// The logical dpi of the screen the form will show on.
double screenDpiFor(const QWidget *form);

// Font families of the original desktop mapped to what this system has.
void installFontSubstitutes();

constexpr int DesignDpi = 96;
constexpr int DesignTextHeight = 13;

} // namespace platform

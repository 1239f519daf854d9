#pragma once

#include <QByteArray>
#include <QImage>

#include <array>

namespace platform {

// The sizes a Windows program's icon holds: the title bar's and the small
// icons' 16, the window's and Explorer's 32 and 48, Explorer's largest 256.
constexpr std::array<int, 4> WindowsIconSizes{16, 32, 48, 256};

// A Windows icon file (.ico) that holds a picture of at most 16 colours at
// every size in WindowsIconSizes, each drawn with sharpScaled and stored in
// 16 colours: the picture's own colours in the order it lists them, its
// transparent pixels in the mask. Empty where the picture has more colours
// or pixels neither opaque nor transparent.
QByteArray windowsIconFile(const QImage &picture);

} // namespace platform

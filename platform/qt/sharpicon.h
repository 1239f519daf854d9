#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <array>

namespace platform {

// The sizes desktops ask an application icon for, from menus to launchers.
constexpr std::array<int, 6> IconSizes{16, 24, 32, 48, 64, 128};

// Scales a small pixel picture to size × size without blending any two of its
// pixels, so its hard edges stay hard. Enlarging repeats pixels. Shrinking
// keeps one source row (column) out of the few that fall on each output row
// (column), choosing the ones that keep the most contrast between
// neighbours, so one-pixel outlines and strokes survive where plain
// subsampling would drop every other one.
QImage sharpScaled(const QImage &picture, int size);

// An icon that holds the picture at every size in IconSizes, scaled sharply,
// so that no size is left for the platform to interpolate. Naming the format
// spares Qt loading every image plugin to find it out.
QIcon sharpIcon(const QString &path, const char *format = nullptr);

} // namespace platform

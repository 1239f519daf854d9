#pragma once

#include "platform/core/layoutdef.h"

#include <QString>
#include <QWidget>

#include <span>

class QMainWindow;

namespace platform {

// Builds a window from its definition, as the platform creates a form:
//  - the frame and the title bar's buttons as the definition asks; a single
//    border cannot be resized, its client area keeps the definition's size;
//  - the form's font, on the window or, where a menu bar takes the top, on
//    the client area below it, so that the menu keeps the desktop's font;
//  - every control with its component name as objectName, in the table's
//    stacking order (the earlier one lies above), its texts for screen
//    readers, and the table's tab order;
//  - the menu bar of a QMainWindow, with the items' ticks as given;
//  - scroll bars for a form with autoScroll where it is smaller than its
//    controls;
//  - the scaling of the whole to the screen (designscale.h), after which
//    labels that size themselves fit their text;
//  - centred on its screen when it is first shown (frame included), where
//    it keeps its place and size after that.
// Answers the widget that holds the controls.
QWidget *buildForm(QWidget *window, const layout::Form &form,
                   std::span<const layout::Control> controls,
                   std::span<const layout::Menu> menus = {});

// Tab and the arrows walk the focus through the form's direct controls in
// the table's order (layout::inFocusOrder, focusorder.h). Called once the
// window's own filters watch its controls, so that this one sees their keys
// first.
void walkFocusInTableOrder(QWidget *window, std::span<const layout::Control> controls);

// A control, menu or menu item of a built window, by its component name.
template <typename T>
T *component(const QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromUtf8(name));
}

} // namespace platform

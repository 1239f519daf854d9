#pragma once

#include <QMenu>

class QAction;

namespace platform {

// Menu ticks as the desktop platform keeps them: choosing an item only runs
// its handler, and a tick changes only when the program sets it. QAction's
// own checkable state is not used for this, because Qt flips it on every
// trigger before any handler runs. The tick and the grouping are dynamic
// properties of the action, so a window definition can give them:
//   "ticked"     bool  the item carries a tick
//   "radioItem"  bool  the item is one of a group of which one is ticked
//   "groupIndex" int   the group; radio items of one menu with the same
//                      index belong together (0 when not given)
bool isTicked(const QAction *item);

// Whether the item carries a tick at all, ticked or not.
bool carriesTicks(const QAction *item);

// Setting the value the item already has changes nothing. Ticking a radio
// item unticks every other radio item of the same group in the menus that
// hold it; unticking one ticks nothing else. Screen readers learn of every
// tick that changes.
void setTicked(QAction *item, bool ticked);

// A drop-down menu that draws those ticks: a bullet for a ticked radio
// item, a check mark for any other ticked item.
class Menu : public QMenu {
    Q_OBJECT
public:
    explicit Menu(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

} // namespace platform

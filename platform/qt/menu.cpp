/*
 * Holds menu ticks in dynamic properties of the actions, with no second copy elsewhere. setTicked
 * writes the property, announces real changes, clears the rest of a radio group and repaints the
 * menus that hold the action. Menu reads the same properties back whenever an item's style option
 * is filled.
 */
#include "menu.h"

#include "accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace platform {

namespace {

const char TickedProperty[] = "ticked";
const char RadioProperty[] = "radioItem";
const char GroupProperty[] = "groupIndex";

bool isRadio(const QAction *item)
{
    return item->property(RadioProperty).toBool();
}

int groupOf(const QAction *item)
{
    return item->property(GroupProperty).toInt();
}

void announceTick(QAction *item)
{
    QAccessible::State changed;
    // The event's state names the flag that changed, not its new value, so this is true for
    // unticking as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

QList<QMenu *> menusHolding(const QAction *item)
{
    QList<QMenu *> menus;
    // An action can also be attached to other widgets, such as tool bars; only menus count for
    // grouping and repainting.
    for (QObject *holder : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            menus.append(menu);
    return menus;
}

} // namespace

bool isTicked(const QAction *item)
{
    return item->property(TickedProperty).toBool();
}

bool carriesTicks(const QAction *item)
{
    // A property holding false still counts, and so does a radio item that has no tick property
    // yet.
    return item->property(TickedProperty).isValid() || isRadio(item);
}

void setTicked(QAction *item, bool ticked)
{
    // An item without the property already reads as unticked, yet setting it to false must go on:
    // storing the value is what makes carriesTicks true for it.
    if (isTicked(item) == ticked && item->property(TickedProperty).isValid())
        return;
    installAccessibility();
    const bool wasTicked = isTicked(item);
    item->setProperty(TickedProperty, ticked);
    if (wasTicked != ticked)
        announceTick(item);
    const QList<QMenu *> menus = menusHolding(item);
    if (ticked && isRadio(item)) {
        // An action may sit in several menus, so siblings are sought in each. Items without a
        // group index all read as group 0.
        for (QMenu *menu : menus)
            for (QAction *sibling : menu->actions())
                if (sibling != item && isRadio(sibling) && groupOf(sibling) == groupOf(item)) {
                    const bool siblingWasTicked = isTicked(sibling);
                    // Written to unticked siblings too, but only those that lose a tick are
                    // announced.
                    sibling->setProperty(TickedProperty, false);
                    if (siblingWasTicked)
                        announceTick(sibling);
                }
    }
    // An open menu shows the change at once.
    for (QMenu *menu : menus)
        menu->update();
}

Menu::Menu(QWidget *parent) : QMenu(parent)
{
    installAccessibility();
}

void Menu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call comes first because it fills the check fields from QAction's own state, which
    // would otherwise overwrite the values below.
    QMenu::initStyleOption(option, action);
    // Every item of a menu with ticks keeps the column for the marks, so the
    // texts line up whatever is ticked at the moment.
    const QList<QAction *> items = actions();
    if (std::any_of(items.cbegin(), items.cend(), carriesTicks))
        option->menuHasCheckableItems = true;
    if (!carriesTicks(action))
        return;
    option->checkType = isRadio(action) ? QStyleOptionMenuItem::Exclusive
                                        : QStyleOptionMenuItem::NonExclusive;
    option->checked = isTicked(action);
}

} // namespace platform

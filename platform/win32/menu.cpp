/*
 * Builds the menu bar from layout definitions and keeps the ticks in the system's own menu state,
 * with no copy held here. Items are named by command id, while radio items are examined by
 * position, so setTicked turns the id into a position first. It works on the one menu it is given;
 * menuHolding finds that popup from the bar.
 */
#include "menu.h"

#include "widetext.h"

namespace platform::win32 {

namespace {

bool isRadio(HMENU menu, UINT position)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(menu, position, TRUE, &info) && (info.fType & MFT_RADIOCHECK);
}

// Looks at this menu's own items only, not into its popups as the system's by-command lookups do;
// -1 means the id is not directly here.
int positionOf(HMENU menu, UINT id)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == id)
            return i;
    return -1;
}

} // namespace

bool isTicked(HMENU menu, UINT id)
{
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // GetMenuState gives -1, all bits set, for an unknown id; without the first test that would
    // read as ticked.
    return state != UINT(-1) && (state & MF_CHECKED);
}

void setTicked(HMENU menu, UINT id, bool on)
{
    if (isTicked(menu, id) == on)
        return;
    const int position = positionOf(menu, id);
    if (position < 0)
        return;
    // Unticking takes this plain path even for a radio item, since the radio call below moves a
    // tick but cannot leave its run without one.
    if (!on || !isRadio(menu, UINT(position))) {
        CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    // The run of radio items around this one goes through the system; any
    // radio item of the menu outside that run is unticked as well.
    int first = position;
    // With radio items at 0, 1 and 3 and a separator at 2, ticking 1 gives first 0 and last 1: the
    // loop unticks 3, the radio call unticks 0.
    int last = position;
    while (first > 0 && isRadio(menu, UINT(first - 1)))
        --first;
    const int count = GetMenuItemCount(menu);
    while (last + 1 < count && isRadio(menu, UINT(last + 1)))
        ++last;
    for (int i = 0; i < count; ++i)
        if ((i < first || i > last) && isRadio(menu, UINT(i)))
            CheckMenuItem(menu, UINT(i), MF_BYPOSITION | MF_UNCHECKED);
    CheckMenuRadioItem(menu, UINT(first), UINT(last), UINT(position), MF_BYPOSITION);
}

HMENU createMenuBar(const layout::Menu *menus, std::size_t count)
{
    HMENU bar = CreateMenu();
    for (std::size_t m = 0; m < count; ++m) {
        HMENU popup = CreatePopupMenu();
        for (std::size_t i = 0; i < menus[m].count; ++i) {
            const layout::MenuItem &item = menus[m].items[i];
            std::wstring caption = widen(item.caption);
            MENUITEMINFOW info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_STATE;
            info.fType = MFT_STRING | (item.radio ? MFT_RADIOCHECK : 0);
            info.fState = item.checked ? MFS_CHECKED : MFS_UNCHECKED;
            info.wID = UINT(item.id);
            info.dwTypeData = caption.data();
            InsertMenuItemW(popup, UINT(i), TRUE, &info);
        }
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                    widen(menus[m].caption).c_str());
    }
    return bar;
}

HMENU menuHolding(HMENU bar, UINT id)
{
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, id, MF_BYCOMMAND) != UINT(-1))
            return popup;
    }
    return nullptr;
}

} // namespace platform::win32

#pragma once

// A game's live window held against its table: what the front end builds
// from the table and must leave as the table has it (parents, places, kinds,
// fonts, alignment, bevels, the bar's range, what a screen reader is told,
// the menus). Texts are left out: the rules set them at the start, and the
// window tests hold them.

#include "platform/core/layoutdef.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <span>

namespace testsupport {

inline int fontPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
}

inline platform::BevelPanel::Bevel bevelOf(platform::layout::Bevel bevel)
{
    switch (bevel) {
    case platform::layout::Bevel::Raised: return platform::BevelPanel::Raised;
    case platform::layout::Bevel::Lowered: return platform::BevelPanel::Lowered;
    case platform::layout::Bevel::None: break;
    }
    return platform::BevelPanel::None;
}

// CLIENT: the widget that holds the form's direct controls. At 96 dpi.
inline void compareWithTable(const QWidget *client, const platform::layout::Form &form,
                             std::span<const platform::layout::Control> controls)
{
    namespace layout = platform::layout;
    for (const layout::Control &c : controls) {
        auto *w = client->findChild<QWidget *>(QString::fromUtf8(c.name));
        QVERIFY2(w, c.name);
        const QWidget *parent = c.parent ? client->findChild<QWidget *>(QString::fromUtf8(c.parent)) : client;
        QVERIFY2(w->parentWidget() == parent, c.name);
        // A label that sizes itself keeps only its place.
        QCOMPARE(w->pos(), QPoint(c.left, c.top));
        if (!(c.kind == layout::Kind::Label && c.autoSize))
            QCOMPARE(w->size(), QSize(c.width, c.height));
        const layout::Font &font = c.font.face ? c.font : form.font;
        QCOMPARE(w->font().family(), QString::fromUtf8(font.face));
        QCOMPARE(fontPixels(w->font()), std::abs(font.height));
        QCOMPARE(w->accessibleName(), QString::fromUtf8(c.accessibleName ? c.accessibleName : ""));
        QCOMPARE(w->accessibleDescription(), QString::fromUtf8(c.description ? c.description : ""));
        switch (c.kind) {
        case layout::Kind::Button:
            QVERIFY2(qobject_cast<QPushButton *>(w), c.name);
            QCOMPARE(bool(w->focusPolicy() & Qt::TabFocus), c.tabStop);
            break;
        case layout::Kind::Label: {
            auto *label = qobject_cast<QLabel *>(w);
            QVERIFY2(label, c.name);
            const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
            QCOMPARE(horizontal, c.align == layout::Align::Right ? Qt::AlignRight
                     : c.align == layout::Align::Centre         ? Qt::AlignHCenter
                                                                : Qt::AlignLeft);
            if (!c.autoSize)
                QVERIFY2(label->alignment() & Qt::AlignTop, c.name);
            break;
        }
        case layout::Kind::Panel: {
            auto *panel = qobject_cast<platform::BevelPanel *>(w);
            QVERIFY2(panel, c.name);
            QCOMPARE(panel->bevelOuter(), bevelOf(c.outer));
            QCOMPARE(panel->bevelInner(), bevelOf(c.inner));
            QCOMPARE(panel->bevelWidth(), c.bevelWidth);
            break;
        }
        case layout::Kind::ProgressBar: {
            auto *bar = qobject_cast<platform::ClampingBar *>(w);
            QVERIFY2(bar, c.name);
            QCOMPARE(bar->minimum(), c.minimum);
            QCOMPARE(bar->maximum(), c.maximum);
            break;
        }
        }
    }
}

// The menu bar as its table has it, ticks as at the start.
inline void compareWithTable(const QMenuBar *bar, std::span<const platform::layout::Menu> menus)
{
    const QList<QAction *> titles = bar->actions();
    QCOMPARE(titles.size(), qsizetype(menus.size()));
    for (qsizetype m = 0; m < titles.size(); ++m) {
        const platform::layout::Menu &menu = menus[m];
        QCOMPARE(titles[m]->text(), QString::fromUtf8(menu.caption));
        QVERIFY2(titles[m]->menu(), menu.name);
        QCOMPARE(titles[m]->menu()->objectName(), QString::fromUtf8(menu.name));
        const QList<QAction *> items = titles[m]->menu()->actions();
        QCOMPARE(items.size(), qsizetype(menu.count));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const platform::layout::MenuItem &item = menu.items[i];
            QCOMPARE(items[i]->objectName(), QString::fromUtf8(item.name));
            QCOMPARE(items[i]->text(), QString::fromUtf8(item.caption));
            QCOMPARE(items[i]->property("radioItem").toBool(), item.radio);
            QCOMPARE(items[i]->property("ticked").toBool(), item.checked);
        }
    }
}

} // namespace testsupport

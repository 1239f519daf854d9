/*
 * Supplies accessible interfaces for bevelled panels, menu actions that carry ticks, and window
 * classes derived directly from QWidget. installAccessibility registers accessibleFor, which Qt
 * calls with a class name and the object; it returns a new interface, or null to leave the
 * question to Qt's further search. The interfaces compute their answers from the live widget,
 * action or owning menu on each query, so no copy of the state has to be kept in step.
 */
#include "accessibility.h"

#include "bevelpanel.h"
#include "menu.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace platform {

namespace {

// The role is worked out anew on each query, so a panel that is given its first child control
// later changes from static text to a grouping.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(BevelPanel *panel) : QAccessibleWidget(panel) {}

    QAccessible::Role role() const override
    {
        const bool holdsControls =
            !widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
        return holdsControls ? QAccessible::Grouping : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        // The caption is only a fallback: an accessible name set on the widget wins and is
        // returned by the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const BevelPanel *>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// "B&eenden" reads "Beenden"; "&&" stands for one ampersand.
QString withoutMnemonic(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and copying the next character covers both cases: "A&&B" gives
        // "A&B". A lone ampersand at the very end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

// Finds the first single ampersand and returns the letter after it in upper case, or a null QChar
// if there is none: "Save && E&xit" gives X.
QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toUpper();
        // Steps over the second half of "&&"; otherwise it would be read as the start of a
        // mnemonic.
        ++i;
    }
    return {};
}

// A menu item whose tick the program keeps (see menu.h). Qt's own item reads
// QAction's checked state, which the platform leaves alone.
class TickedItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit TickedItemAccessible(QAction *item) : m_item(item) {}

    // Qt may hold this interface longer than the action lives. The QPointer turns null when the
    // action is destroyed, and an action that no menu holds is reported as invalid too.
    bool isValid() const override { return m_item && owner(); }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return owner() ? owner()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return withoutMnemonic(m_item->text());
        if (t == QAccessible::Accelerator) {
            // A real shortcut works without opening the menu, so it takes precedence over the Alt
            // and letter form built from the mnemonic.
            if (!m_item->shortcut().isEmpty())
                return m_item->shortcut().toString(QKeySequence::NativeText);
            const QChar letter = mnemonicOf(m_item->text());
            if (!letter.isNull())
                return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + letter;
        }
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const QMenu *menu = owner();
        if (!menu)
            return {};
        // actionGeometry is relative to the menu, while accessibility clients expect screen
        // coordinates, hence the shift by the menu's global origin.
        return menu->actionGeometry(m_item).translated(menu->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QMenu *menu = owner();
        // An item in a closed menu counts as invisible even if the action itself is set visible.
        if (!menu || !menu->isVisible() || !m_item->isVisible())
            s.invisible = true;
        if (menu && menu->activeAction() == m_item)
            s.focused = true;
        if (!m_item->isEnabled())
            s.disabled = true;
        // Set without asking QAction::isCheckable: accessibleFor creates this interface only for
        // items that carry ticks, and the tick comes from isTicked.
        s.checkable = true;
        s.checked = isTicked(m_item);
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the action interface is the second base class: its address
        // inside the object differs from that of the first, and a void pointer cannot be adjusted
        // afterwards.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // Pressing it chooses it, as a click does: the handler sets the tick.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Goes through trigger() so that the item's ordinary handlers run; nothing here touches
        // the tick itself.
        if (name == pressAction() && m_item->isEnabled())
            m_item->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QMenu *owner() const
    {
        if (!m_item)
            return nullptr;
        // An action can be attached to several objects, such as a tool bar and a menu; the first
        // QMenu in the list is taken as the owner.
        for (QObject *holder : m_item->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(holder))
                return menu;
        return nullptr;
    }

    QPointer<QAction> m_item;
};

// Installed only once QApplication is there (the panels and menus call it),
// so Qt's own factory, installed by QApplication, answers first for Qt's
// classes.
QAccessibleInterface *accessibleFor(const QString &key, QObject *object)
{
    // Qt asks once for every class from the object's own class upwards.
    if (auto *panel = qobject_cast<BevelPanel *>(object))
        return key == QLatin1String(BevelPanel::staticMetaObject.className())
            ? new PanelAccessible(panel) : nullptr;
    // Matching the literal name serves subclasses of QAction as well, once Qt's walk up the class
    // chain reaches "QAction". Items without ticks get null and keep Qt's own handling.
    if (auto *item = qobject_cast<QAction *>(object))
        return key == QLatin1String("QAction") && carriesTicks(item)
            ? new TickedItemAccessible(item) : nullptr;
    // A program's window class made straight from QWidget, such as a form:
    // Qt would call it a client area.
    if (object && object->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(object);
        const QMetaObject *meta = object->metaObject();
        const Qt::WindowType type = widget->windowType();
        // The superclass must be QWidget itself, so windows built on QDialog or QMainWindow fall
        // through to Qt. Comparing the key with the object's own class name answers on the first
        // step of the walk, before Qt reaches plain QWidget.
        if ((type == Qt::Window || type == Qt::Dialog)
            && meta->superClass() == &QWidget::staticMetaObject
            && key == QLatin1String(meta->className()))
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt keeps a factory only once.
    QAccessible::installFactory(accessibleFor);
}

} // namespace platform

/*
 * Walks an accessibility tree depth first, filing interfaces under their object's name and noting
 * children whose parent does not match.
 */
#include "accessibletree.h"

#include <QAccessible>
#include <QObject>

void collectAccessible(QAccessibleInterface *iface, QHash<QString, QAccessibleInterface *> &byName,
                       QStringList &strays)
{
    if (QObject *object = iface->object())
        byName.insert(object->objectName(), iface);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // A stray is noted but not walked into, so nothing below it is reached by this path.
        if (!child || !child->parent() || child->parent()->object() != iface->object()) {
            const QString parentName = iface->object() && !iface->object()->objectName().isEmpty()
                ? iface->object()->objectName()
                : iface->text(QAccessible::Name);
            strays << QStringLiteral("child %1 of %2").arg(i).arg(parentName);
            continue;
        }
        collectAccessible(child, byName, strays);
    }
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QAccessibleInterface;

// Every object a screen reader reaches from iface by walking down, by object
// name, and the children that would not lead it back up.
void collectAccessible(QAccessibleInterface *iface, QHash<QString, QAccessibleInterface *> &byName,
                       QStringList &strays);

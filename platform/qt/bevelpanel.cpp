#include "bevelpanel.h"

#include "accessibility.h"

#include <QAccessible>
#include <QPainter>

namespace platform {

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent)
{
    installAccessibility();
    // Panels are not tab stops; focus reaches them only when moved there.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void BevelPanel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    // A screen reader hears the new caption, such as the time in a status
    // line, unless a name of its own stands in for it.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void BevelPanel::setBevelOuter(Bevel bevel)
{
    m_outer = bevel;
    update();
}

void BevelPanel::setBevelInner(Bevel bevel)
{
    m_inner = bevel;
    update();
}

void BevelPanel::setBevelWidth(int width)
{
    m_width = width;
    update();
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    const auto bevel = [&](Bevel kind) {
        if (kind == None)
            return;
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor topLeft = kind == Raised ? light : dark;
        const QColor bottomRight = kind == Raised ? dark : light;
        for (int i = 0; i < m_width && r.width() > 1 && r.height() > 1; ++i) {
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(m_outer);
    bevel(m_inner);
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace platform

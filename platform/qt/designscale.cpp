/*
 * Fits a form laid out at 96 dpi to the screen, working from the font outwards. applyDesignScaling
 * pins point sizes to pixels, scales the form's font by the dpi ratio, measures the text height
 * that results, and applies height : 13 to the children and the form's size.
 */
#include "designscale.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform {

namespace {

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}

// A font of 8 points becomes 8 * 96 / 72 = 10.67, rounded to 11 pixels. A font already given in
// pixels reports a point size of -1 and is left alone.
void pinToDesignPixels(QWidget *w)
{
    QFont f = w->font();
    if (f.pointSizeF() > 0) {
        f.setPixelSize(int(std::lround(f.pointSizeF() * DesignDpi / 72.0)));
        w->setFont(f);
    }
}

void scaleFont(QWidget *w, double factor)
{
    QFont f = w->font();
    // The floor of 1 is there because QFont::setPixelSize rejects zero and negative sizes.
    f.setPixelSize(std::max(1, scaled(f.pixelSize(), factor)));
    w->setFont(f);
}

} // namespace

void applyDesignScaling(QWidget *form, double screenDpi)
{
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    // Pinning has to come before scaleFont, which reads pixelSize(); that is -1 while a font is
    // given in points.
    pinToDesignPixels(form);
    for (QWidget *child : children)
        if (child->testAttribute(Qt::WA_SetFont))
            pinToDesignPixels(child);

    if (std::lround(screenDpi) == DesignDpi)
        return;

    scaleFont(form, screenDpi / DesignDpi);
    const int textHeight = QFontMetrics(form->font()).height();
    if (textHeight == DesignTextHeight)
        return;

    // With a measured height of 16 the factor is 16 / 13 = 1.23, and a control 75 pixels wide
    // becomes 92.
    const double factor = double(textHeight) / DesignTextHeight;
    for (QWidget *child : children) {
        // A child that is a window of its own is placed in screen coordinates, not within the
        // form.
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        child->setGeometry(scaled(g.x(), factor), scaled(g.y(), factor),
                           scaled(g.width(), factor), scaled(g.height(), factor));
        if (child->testAttribute(Qt::WA_SetFont))
            scaleFont(child, factor);
    }
    const QSize min = form->minimumSize();
    const QSize max = form->maximumSize();
    // Equal limits mean a fixed size. A plain resize() would be held back by those limits, so both
    // are moved together.
    if (min == max) {
        form->setFixedSize(scaled(min.width(), factor), scaled(min.height(), factor));
    } else {
        form->resize(scaled(form->width(), factor), scaled(form->height(), factor));
    }
}

double screenDpiFor(const QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : DesignDpi;
}

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Sans Serif")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans")});
}

} // namespace platform

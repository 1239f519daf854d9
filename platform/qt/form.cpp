/*
 * Turns constant layout tables into live Qt widgets. buildForm sets the frame, picks the client
 * widget that holds the controls, creates them, settles stacking and tab order, adds menus, scales
 * the result and leaves a one-shot filter that centres the window when it first shows. While
 * building, controls are found again by their table names in a local hash, so names have to be
 * unique and a parent has to stand before its children. walkFocusInTableOrder is a later step that
 * finds the finished widgets by objectName.
 */
#include "form.h"

#include "bevelpanel.h"
#include "clampingbar.h"
#include "designscale.h"
#include "focusorder.h"
#include "menu.h"
#include "placement.h"
#include "pushbutton.h"
#include "x11.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// A null pointer is how a table leaves a text out; it becomes an empty string here.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8 ? utf8 : "");
}

// The sign of the height is dropped, so -11 gives 11 pixels. The height must not be 0, because Qt
// refuses a pixel size that is not positive.
QFont fontOf(const layout::Font &font)
{
    QFont f;
    f.setFamilies({text(font.face)});
    f.setPixelSize(std::abs(font.height));
    return f;
}

BevelPanel::Bevel bevelOf(layout::Bevel bevel)
{
    switch (bevel) {
    case layout::Bevel::Raised: return BevelPanel::Raised;
    case layout::Bevel::Lowered: return BevelPanel::Lowered;
    case layout::Bevel::None: break;
    }
    return BevelPanel::None;
}

Qt::WindowFlags frameOf(const layout::Form &form)
{
    // The platform's own frame where the definition keeps every default.
    if (form.border == layout::Border::Sizeable && form.minimizeButton && form.maximizeButton)
        return Qt::Window;
    // CustomizeWindowHint switches off Qt's default title bar, so every part that is wanted has to
    // be listed, the close button included.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (form.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Centres the window on its first showing; it keeps its place after that.
class FirstShowing : public QObject {
public:
    // The window is the parent and so frees this object. Without an outer size, the window's
    // current size counts as its client area and the frame comes on top.
    FirstShowing(QWidget *window, std::optional<QSize> outerSize)
        : QObject(window), m_window(window), m_outerSize(outerSize)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous show events come from the window system, for instance when a minimized
        // window is restored, and must not use up the one centring.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            // Removed before the move, so later showings leave the window where the user put it.
            // The event itself is passed on, as the filter answers false.
            m_window->removeEventFilter(this);
            if (m_outerSize)
                centreOnScreen(m_window, *m_outerSize);
            else
                centreOnScreen(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
    std::optional<QSize> m_outerSize;
};

// Makes the widget for one table row: the switch sets what is special to the kind, the lines after
// it what all kinds share. Geometry goes in with the table's own numbers, relative to the parent;
// buildForm scales it later.
QWidget *makeControl(const layout::Control &c, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (c.kind) {
    case layout::Kind::Button: {
        auto *button = new PushButton(parent);
        button->setText(text(c.text));
        // ClickFocus keeps the button out of the Tab chain but still lets a mouse click, or a call
        // to setFocus, give it the focus.
        if (!c.tabStop)
            button->setFocusPolicy(Qt::ClickFocus);
        w = button;
        break;
    }
    case layout::Kind::Label: {
        auto *label = new QLabel(parent);
        label->setText(text(c.text));
        const Qt::Alignment across = c.align == layout::Align::Right    ? Qt::AlignRight
                                     : c.align == layout::Align::Centre ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
        label->setAlignment(across | (c.autoSize ? Qt::AlignVCenter : Qt::AlignTop));
        // One of a fixed size covers what lies below it with its parent's
        // colour.
        label->setAutoFillBackground(!c.autoSize);
        w = label;
        break;
    }
    case layout::Kind::Panel: {
        auto *panel = new BevelPanel(parent);
        panel->setCaption(text(c.text));
        panel->setBevelOuter(bevelOf(c.outer));
        panel->setBevelInner(bevelOf(c.inner));
        panel->setBevelWidth(c.bevelWidth);
        w = panel;
        break;
    }
    case layout::Kind::ProgressBar: {
        auto *bar = new ClampingBar(parent);
        // The range goes in first, so that the position is set against its final limits.
        bar->setMinimum(c.minimum);
        bar->setMaximum(c.maximum);
        bar->setValue(c.position);
        w = bar;
        break;
    }
    }
    w->setObjectName(text(c.name));
    w->setGeometry(c.left, c.top, c.width, c.height);
    // Without a face of its own, the control inherits the font of its parent, and through it the
    // form's.
    if (c.font.face)
        w->setFont(fontOf(c.font));
    if (c.accessibleName)
        w->setAccessibleName(text(c.accessibleName));
    if (c.description)
        w->setAccessibleDescription(text(c.description));
    return w;
}

void buildMenuBar(QMainWindow *window, std::span<const layout::Menu> menus)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu"));
    // In the window, as the platform draws it, never the desktop's own.
    bar->setNativeMenuBar(false);
    window->setMenuBar(bar);
    for (const layout::Menu &m : menus) {
        auto *menu = new Menu(bar);
        menu->setObjectName(text(m.name));
        menu->setTitle(text(m.caption));
        bar->addAction(menu->menuAction());
        for (const layout::MenuItem &i : std::span(m.items, m.count)) {
            // The window owns the actions, which is also why a search by name from the window
            // finds them.
            auto *item = new QAction(window);
            item->setObjectName(text(i.name));
            item->setText(text(i.caption));
            if (i.radio)
                item->setProperty("radioItem", true);
            // An unticked radio item gets the property with the value false, while a plain
            // unticked item gets no property at all. Whether it exists therefore says something
            // that its value alone does not.
            if (i.radio || i.checked)
                item->setProperty("ticked", i.checked);
            menu->addAction(item);
        }
    }
}

} // namespace

QWidget *buildForm(QWidget *window, const layout::Form &form,
                   std::span<const layout::Control> controls, std::span<const layout::Menu> menus)
{
    window->setWindowFlags(frameOf(form));
    window->setObjectName(text(form.name));
    window->setWindowTitle(text(form.caption));
    const QSize size(form.width, form.height);

    // Where the controls go, and which widget carries the form's font.
    QWidget *client = window;
    QWidget *fontHolder = window;
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    if (mainWindow) {
        client = new QWidget(mainWindow);
        client->setObjectName(QStringLiteral("Client"));
        mainWindow->setCentralWidget(client);
        fontHolder = client;
    } else if (form.autoScroll) {
        auto *layout = new QVBoxLayout(window);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroller = new QScrollArea(window);
        scroller->setObjectName(QStringLiteral("Scroller"));
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        // Made without a parent, because setWidget hands it to the scroll area, which then owns
        // it.
        client = new QWidget;
        client->setObjectName(QStringLiteral("ScrollClient"));
        scroller->setWidget(client);
        layout->addWidget(scroller);
    }
    fontHolder->setFont(fontOf(form.font));

    // An equal minimum and maximum stop the user from resizing. This is only for sizes that mean
    // the client area; an outer size still contains a frame that is not known yet.
    if (!form.outerSize && form.border == layout::Border::Single) {
        // mainWindow's layout follows its client's fixed size.
        QWidget *sized = mainWindow ? client : window;
        sized->setMinimumSize(size);
        sized->setMaximumSize(size);
        if (mainWindow)
            mainWindow->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    if (!mainWindow)
        window->resize(size);

    QHash<QString, QWidget *> made;
    for (const layout::Control &c : controls) {
        // A parent name that is not in the hash yet gives a null parent, and the control would
        // become a window of its own. Parents must therefore precede their children in the table.
        QWidget *parent = c.parent ? made.value(text(c.parent)) : client;
        made.insert(text(c.name), makeControl(c, parent));
    }
    // Qt stacks the later sibling above; the table has the earlier above.
    for (auto c = controls.rbegin(); c != controls.rend(); ++c)
        made.value(text(c->name))->raise();
    // Links each tab stop to the one before it, passing over the other controls. With stops A and
    // C around a control B that is none, the single call is setTabOrder(A, C).
    QWidget *previous = nullptr;
    for (const layout::Control &c : controls) {
        if (!c.tabStop)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, made.value(text(c.name)));
        previous = made.value(text(c.name));
    }

    if (mainWindow && !menus.empty())
        buildMenuBar(mainWindow, menus);

    // These steps depend on each other: scaling needs all controls in place, the labels can only
    // be fitted once their fonts are final, and the scroll extent below measures the fitted
    // result.
    applyDesignScaling(fontHolder, screenDpiFor(window));
    for (const layout::Control &c : controls)
        if (c.kind == layout::Kind::Label && c.autoSize)
            made.value(text(c.name))->adjustSize();
    if (form.autoScroll) {
        // The scroll bars come when the window is smaller than this.
        const QRect used = client->childrenRect();
        // The offset is added so that the space left of and above the controls counts too: one
        // control at 10, 150 of 200 by 25, unscaled, needs 210 by 175.
        client->setMinimumSize(used.x() + used.width(), used.y() + used.height());
    }
    // Repeated after the scaling, so that the outer size is the table's own whatever happened to
    // the window before. The frame is taken off it at the first showing.
    if (form.outerSize)
        window->resize(size);
    if (form.stayOnTop)
        keepWithParentWindow(window);

    new FirstShowing(window, form.outerSize ? std::optional<QSize>(size) : std::nullopt);
    return client;
}

// Qt calls the event filter installed last first, which is why the moment of this call matters.
// The window owns the FocusOrder, and the order lists only what inFocusOrder accepts, in table
// order.
void walkFocusInTableOrder(QWidget *window, std::span<const layout::Control> controls)
{
    if (layout::holdsFocusItself(controls))
        return;
    QList<QWidget *> order;
    for (const layout::Control &c : controls)
        if (layout::inFocusOrder(c))
            order.append(component<QWidget>(window, c.name));
    new FocusOrder(order, window);
}

} // namespace platform

#include "qt/accessible.h"

#include "core/shown_names.h"
#include "qt/form1_window.h"
#include "qt/types.h"
#include "qt/ver_info_dialog.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <array>

namespace mirutena::qt {

namespace {

constexpr int elementCount = static_cast<int>(core::readingOrder.size());

// Qt's AT-SPI adaptor hands a reader rect() as it is, and childAt() the
// point it was given, where AT-SPI means the screen's own pixels: at a scale
// of 2 every place came out halved. So Qt 6.4 does, and so does every later
// qtbase read; the objects below convert their own places, Qt's own widgets
// (the dialog's) stay logical. A Qt that converts for itself would turn this
// off; the accessibility tests compare the places with the X server's.
constexpr bool readerTakesDevicePixels = QT_VERSION_MAJOR == 6;

// The main window as a frame with one child for each seen element.
class Form1Accessible final : public QAccessibleWidget
{
public:
    explicit Form1Accessible(Form1Window *window);
    ~Form1Accessible() override;

    const core::ElementTable &table() const { return form1().gadget().elements(); }
    // A design rectangle of the client area on the screen, as a reader
    // takes it.
    QRect toScreen(const core::Rect &design) const;
    // The design pixel under a reader's point of the screen.
    QPoint fromScreen(QPoint screen) const;
    QRect rect() const override { return toScreen(core::clientArea); }

    // The name is the caption's; the description is built when asked, so
    // that a minute turn sends no change of it.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return QString::fromStdString(form1().gadget().form().description());
        return QAccessibleWidget::text(kind);
    }
    // Beside the focus, the menu, as the keys open it.
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }
    void doAction(const QString &name) override;
    int childCount() const override { return elementCount; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    void tellChanges(core::ToldNames::Changes changed);

    // Where the label's text reaches after its first characters, from the
    // label's left edge.
    int advance(const core::Element &label, const QString &characters) const
    {
        return form1Window().measureText(*label.style, characters.toStdString()).width;
    }

private:
    const Form1Window &form1() const { return *static_cast<const Form1Window *>(widget()); }
    Form1Window &form1Window() const { return *static_cast<Form1Window *>(widget()); }

    std::array<QAccessible::Id, elementCount> children_ {};
};

// One seen element: a label as static text, an image as a graphic.
class ElementAccessible final : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    ElementAccessible(Form1Accessible &window, core::ElementId id)
        : window_(window)
        , id_(id)
    {
    }

    bool isValid() const override { return window_.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return window_.window(); }
    QAccessibleInterface *parent() const override { return &window_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? qtText(core::shownName(window_.table(), id_))
                                         : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return window_.toScreen(element().pixelRect()); }
    QAccessible::Role role() const override
    {
        return isLabel() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = isLabel();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && isLabel())
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    // The label's text, read-only, with neither caret nor selection.
    QString text(int start, int end) const override { return label().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(label().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    // A character's box spans the label's height, between the advances of
    // the text before it and through it.
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        const QRect box = rect();
        const int left = window_.advance(element(), label().left(offset));
        const int right = window_.advance(element(), label().left(offset + 1));
        return { box.left() + left, box.top(), right - left, box.height() };
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QRect box = rect();
        if (!box.contains(point))
            return -1;
        for (int offset = 0; offset != characterCount(); ++offset) {
            if (point.x() < box.left() + window_.advance(element(), label().left(offset + 1)))
                return offset;
        }
        return -1;
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    const core::Element &element() const { return window_.table().at(id_); }
    bool isLabel() const { return element().kind == core::ElementKind::Label; }
    QString label() const { return qtText(element().text); }

    Form1Accessible &window_;
    core::ElementId id_;
};

Form1Accessible::Form1Accessible(Form1Window *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
    for (int i = 0; i != elementCount; ++i) {
        const core::ElementId id = core::readingOrder[static_cast<std::size_t>(i)];
        children_[static_cast<std::size_t>(i)]
            = QAccessible::registerAccessibleInterface(new ElementAccessible(*this, id));
    }
}

Form1Accessible::~Form1Accessible()
{
    for (const QAccessible::Id id : children_)
        QAccessible::deleteAccessibleInterface(id);
}

void Form1Accessible::doAction(const QString &name)
{
    if (name != showMenuAction()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    // Once the client's request has been answered: the menu runs an event
    // loop of its own until it closes.
    Form1Window *window = &form1Window();
    QMetaObject::invokeMethod(
        window, [window] { window->gadget().openMenuFromKeyboard(); }, Qt::QueuedConnection);
}

QAccessibleInterface *Form1Accessible::child(int index) const
{
    if (index < 0 || index >= elementCount)
        return nullptr;
    return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
}

int Form1Accessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int i = 0; i != elementCount; ++i) {
        if (QAccessible::accessibleInterface(children_[static_cast<std::size_t>(i)]) == child)
            return i;
    }
    return -1;
}

QRect Form1Accessible::toScreen(const core::Rect &design) const
{
    const Form1Window &window = form1();
    const QWindow *handle = window.windowHandle();
    if (!readerTakesDevicePixels || !handle)
        return qtRect(design).translated(window.mapToGlobal(QPoint()));
    const QPoint corner
        = QHighDpi::toNativeGlobalPosition(window.mapToGlobal(QPointF()), handle).toPoint();
    return qtRect(window.gadget().scale().device(design)).translated(corner);
}

QPoint Form1Accessible::fromScreen(QPoint screen) const
{
    const Form1Window &window = form1();
    const QWindow *handle = window.windowHandle();
    if (!readerTakesDevicePixels || !handle)
        return window.mapFromGlobal(screen);
    const QPoint corner
        = QHighDpi::toNativeGlobalPosition(window.mapToGlobal(QPointF()), handle).toPoint();
    const common::Scale scale = window.gadget().scale();
    return { scale.designAt(screen.x() - corner.x()), scale.designAt(screen.y() - corner.y()) };
}

QAccessibleInterface *Form1Accessible::childAt(int x, int y) const
{
    const QPoint client = fromScreen(QPoint(x, y));
    const auto position = core::readingPositionAt(table(), client.x(), client.y());
    return position ? child(static_cast<int>(*position)) : nullptr;
}

void Form1Accessible::tellChanges(core::ToldNames::Changes changed)
{
    for (int i = 0; i != elementCount; ++i) {
        if (!changed.test(static_cast<std::size_t>(i)))
            continue;
        QAccessibleEvent event(child(i), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The dialog, its children in reading order instead of stacking order.
class VerInfoAccessible final : public QAccessibleWidget
{
public:
    explicit VerInfoAccessible(VerInfoDialog *dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog)
    {
    }

    int childCount() const override { return static_cast<int>(order().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> widgets = order();
        if (index < 0 || index >= widgets.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(widgets[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(order().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // Asked anew each time: the dialog may still be building its children.
    QList<QWidget *> order() const
    {
        return static_cast<const VerInfoDialog *>(widget())->readingOrder();
    }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String(Form1Window::staticMetaObject.className()))
        return new Form1Accessible(static_cast<Form1Window *>(object));
    if (className == QLatin1String(VerInfoDialog::staticMetaObject.className()))
        return new VerInfoAccessible(static_cast<VerInfoDialog *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    QAccessible::installFactory(accessibleFor);
}

// Before any window is built, in the program and in the tests alike.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleFactory)

} // namespace

void tellShownChanges(Form1Window &window, core::ToldNames::Changes changed)
{
    if (auto *shown
        = dynamic_cast<Form1Accessible *>(QAccessible::queryAccessibleInterface(&window)))
        shown->tellChanges(changed);
}

} // namespace mirutena::qt

/*
 * Turns a left click, or the press action of assistive technology, into the same Activated signal.
 */
#include "linux/ui/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace lexenta {
namespace {

class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        // A name set on the widget wins; only an empty one falls back to the label's text.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            emit static_cast<LinkLabel*>(widget())->Activated();
    }
};

QAccessibleInterface* AccessibleLinkFor(const QString& className, QObject* object)
{
    // Qt asks once for each class name up the object's inheritance chain; nullptr leaves the other
    // names to other factories.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()) && object && object->isWidgetType())
        return new AccessibleLink(static_cast<LinkLabel*>(object));
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    // The initialiser of a static local runs once, so later labels do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleLinkFor);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The pressed widget keeps the mouse until release, so a press dragged off the label also ends
    // here and is dropped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Activated();
}

}  // namespace lexenta

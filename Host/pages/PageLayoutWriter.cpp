/*
 * Walks the live Qt objects of a page and turns them back into JSON nodes, changing none of them.
 * Items and widgets are told apart by runtime type, and layouts and splitters write their children
 * through the same functions, so the recursion follows the nesting down to panels and plain
 * widgets. A grid or box puts the present position or stretch over a child's built attribute,
 * while a splitter fills in only a missing index. An empty object coming back up means the item
 * has nothing to write.
 */
#include "pages/PageLayoutWriter.h"

#include "panels/PanelDescription.h"
#include "panels/PanelEditor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QJsonArray>
#include <QSplitter>
#include <QStackedLayout>
#include <QVariant>

using namespace PanelDescription;

const char *const CPageLayoutWriter::builtAttributeProperty = "__layout_attribute__";

namespace {

const QString kTarget = QStringLiteral("target");
const QString kContent = QStringLiteral("content");
const QString kLayoutAttributeKey = QStringLiteral("layout_attribute");
const QString kWidgetTarget = QStringLiteral("widget");

} // namespace

QJsonObject CPageLayoutWriter::writeItem(QLayoutItem *item)
{
    if (QWidget *widget = item->widget())
        return writeWidget(widget);
    if (QLayout *layout = item->layout())
        return writeLayout(layout);
    // A spacer ends here, having neither widget nor layout; the grid and box writers skip the
    // empty node.
    return QJsonObject();
}

QJsonObject CPageLayoutWriter::writeWidget(QWidget *widget)
{
    if (auto *panel = qobject_cast<CPanelEditor *>(widget))
        return panel->configure();
    if (auto *splitter = qobject_cast<QSplitter *>(widget))
        return writeSplitter(splitter);
    // Nothing below such a widget is written: its own children or layout do not reach the
    // description.
    return QJsonObject{{kTarget, kWidgetTarget}};
}

namespace {

// The attribute a child was built with, to be completed with what the holder knows now.
QJsonObject builtAttribute(const QObject *child, const QJsonObject &node)
{
    // A panel's attribute is read from the node it has just described itself with, not from the
    // dynamic property.
    if (qobject_cast<const CPanelEditor *>(child))
        return objectValue(node, kLayoutAttributeKey);
    // An unset property converts to an empty object, so a child built without an attribute starts
    // from nothing.
    return child ? child->property(CPageLayoutWriter::builtAttributeProperty).toJsonObject() : QJsonObject();
}

QJsonObject builtAttribute(QLayoutItem *item, const QJsonObject &node)
{
    // The cast gives both branches a common type, as QWidget and QLayout do not convert to each
    // other.
    return builtAttribute(item->widget() ? static_cast<QObject *>(item->widget()) : item->layout(), node);
}

} // namespace

QJsonObject CPageLayoutWriter::writeLayout(QLayout *layout)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        QJsonArray content;
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem *item = grid->itemAt(i);
            QJsonObject node = writeItem(item);
            if (node.isEmpty())
                continue;
            int row = 0, col = 0, rowSpan = 0, colSpan = 0;
            grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
            // Inserting replaces a key already there, so stale positions give way while other keys
            // of the built attribute survive.
            QJsonObject attribute = builtAttribute(item, node);
            attribute.insert(QStringLiteral("row"), row);
            attribute.insert(QStringLiteral("col"), col);
            attribute.insert(QStringLiteral("row_span"), rowSpan);
            attribute.insert(QStringLiteral("col_span"), colSpan);
            // Stretch belongs to the grid's row and column, not to the child. It is read where the
            // child starts: one at row 1 spanning 2 rows carries the stretch of row 1, and
            // children sharing a row repeat the same value.
            attribute.insert(QStringLiteral("row_stretch"), grid->rowStretch(row));
            attribute.insert(QStringLiteral("col_stretch"), grid->columnStretch(col));
            node.insert(kLayoutAttributeKey, attribute);
            content.append(node);
        }
        return QJsonObject{{kTarget, QStringLiteral("grid_layout")}, {kContent, content}};
    }
    if (auto *stack = qobject_cast<QStackedLayout *>(layout)) {
        QJsonArray content;
        for (int i = 0; i < stack->count(); ++i) {
            QWidget *widget = stack->widget(i);
            QJsonObject node = writeWidget(widget);
            const QJsonObject attribute = builtAttribute(widget, node);
            // A stack has no position to add, as the order in the content array gives it; without
            // a built attribute the key is left out.
            if (!attribute.isEmpty())
                node.insert(kLayoutAttributeKey, attribute);
            content.append(node);
        }
        return QJsonObject{{kTarget, QStringLiteral("stacked_layout")}, {kContent, content}};
    }
    return writeBoxLayout(layout);
}

QJsonObject CPageLayoutWriter::writeBoxLayout(QLayout *layout)
{
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (!box)
        return QJsonObject();
    // The target tells the axis alone: RightToLeft is written like LeftToRight, and BottomToTop
    // like TopToBottom.
    const bool horizontal = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    QJsonArray content;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem *item = box->itemAt(i);
        QJsonObject node = writeItem(item);
        if (node.isEmpty())
            continue;
        QJsonObject attribute = builtAttribute(item, node);
        // The stretch is asked by the layout's index, not by the place in content, as skipped
        // spacers set the two apart: in panel, spacer, panel the second panel is item 2 but entry
        // 1.
        attribute.insert(QStringLiteral("stretch"), box->stretch(i));
        node.insert(kLayoutAttributeKey, attribute);
        content.append(node);
    }
    return QJsonObject{{kTarget, horizontal ? QStringLiteral("horizontal_layout") : QStringLiteral("vertical_layout")},
                       {kContent, content}};
}

QJsonObject CPageLayoutWriter::writeSplitter(QSplitter *splitter)
{
    QJsonObject node;
    node.insert(kTarget, splitter->orientation() == Qt::Vertical ? QStringLiteral("vertical_splitter")
                                                                 : QStringLiteral("horizontal_splitter"));
    // The state is binary and holds the pane sizes; Base64 makes it plain ASCII that a JSON string
    // can carry.
    node.insert(QStringLiteral("splitter_state"), QString::fromLatin1(splitter->saveState().toBase64()));
    if (!splitter->objectName().isEmpty())
        node.insert(QStringLiteral("object"), splitter->objectName());
    QJsonArray content;
    for (int i = 0; i < splitter->count(); ++i) {
        const QJsonObject child = writeSplitterChild(splitter->widget(i), i);
        if (!child.isEmpty())
            content.append(child);
    }
    node.insert(kContent, content);
    return node;
}

QJsonObject CPageLayoutWriter::writeSplitterChild(QWidget *child, int index)
{
    if (!child)
        return QJsonObject();
    QJsonObject node = writeWidget(child);
    QJsonObject attribute = builtAttribute(child, node);
    // Unlike a box's stretch, an index from the build wins over the present one: a child built
    // with index 2 keeps 2 even when it stands first, and one built without gets its current
    // position.
    if (!attribute.contains(QStringLiteral("index")))
        attribute.insert(QStringLiteral("index"), index);
    node.insert(kLayoutAttributeKey, attribute);
    return node;
}

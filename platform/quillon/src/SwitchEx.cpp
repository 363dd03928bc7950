/*
 * Lays out switch items and separator lines in a row or column and keeps one item checked as the
 * current one. Both kinds go through addEntry() into one list, whose order is the layout's and
 * whose positions are the public indexes. A click or a SetCurSel() call marks the item first and
 * then, if asked, runs its action. Mode, orientation and item size are kept here and pushed to the
 * items through setLook() whenever one changes.
 */
#include "Quillon/SwitchEx.h"

#include "PanelPalette.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QVariant>

namespace Quillon {

namespace {
// Holds a separator's thickness and also tells it from a switch item, on which the property is
// unset and reads as 0.
const char *const SeparatorProperty = "__switch_separator__";
}

CSwitchEx::CSwitchEx(QWidget *parent, Qt::Orientation orientation, const QMargins &margins)
    : QWidget(parent)
    , m_orientation(orientation)
{
    m_layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(margins);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setAttribute(Qt::WA_StyledBackground, false);
    // It fills all of itself: nothing is painted under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSwitchEx::~CSwitchEx() = default;

void CSwitchEx::setOrientation(Qt::Orientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    m_layout->setDirection(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Separators are fixed in size across the old direction and must be refitted before the items
    // get the new look.
    rebuildLayout();
}

void CSwitchEx::changeMode(int mode)
{
    m_mode = mode;
    applyLook();
    // applyLook() repaints only the items; the bar's own background depends on the mode too.
    update();
}

void CSwitchEx::setItemSize(int size)
{
    // Zero or less lets each item take its natural size from its text and image.
    m_itemSize = size;
    applyLook();
}

void CSwitchEx::SetPadding(int left, int top, int right, int bottom)
{
    m_layout->setContentsMargins(left, top, right, bottom);
}

SwitchItem *CSwitchEx::AddNormalSwitch(const QString &label, SwitchItem::Action action, bool switchFlag, QMenu *menu,
                                       const QString &lastText)
{
    auto *item = new SwitchItem(label, QStringList(), std::move(action), switchFlag, menu, lastText, this);
    addEntry(item);
    return item;
}

SwitchItem *CSwitchEx::AddImageSwitch(const QString &text, const QString &image1, const QString &image2,
                                      const QString &image3, SwitchItem::Action action, bool switchFlag,
                                      const QString &lastText)
{
    auto *item = new SwitchItem(text, {image1, image2, image3}, std::move(action), switchFlag, nullptr, lastText, this);
    addEntry(item);
    return item;
}

void CSwitchEx::AddSeparator(int width, bool visible)
{
    Q_UNUSED(visible)
    auto *line = new QFrame(this);
    // At least 1, because rebuildLayout() takes a thickness of 0 to mean an entry that is not a
    // separator.
    const int thickness = qMax(1, width);
    line->setProperty(SeparatorProperty, thickness);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, CPanelPalette::color(QStringLiteral("QTabBarBorder"), QColor(0x2e, 0x35, 0x41)));
    line->setPalette(pal);
    if (m_orientation == Qt::Horizontal)
        line->setFixedWidth(thickness);
    else
        line->setFixedHeight(thickness);
    addEntry(line);
}

void CSwitchEx::ClearAll()
{
    m_current = nullptr;
    const QList<QPointer<QWidget>> entries = m_entries;
    // Emptied before the widgets go, so indexes start from 0 again and new entries can be added at
    // once, while the old widgets still wait for deletion.
    m_entries.clear();
    for (const QPointer<QWidget> &entry : entries) {
        if (!entry)
            continue;
        m_layout->removeWidget(entry);
        entry->hide();
        // Later: ClearAll may run inside the action of one of these items.
        entry->deleteLater();
    }
    updateGeometry();
}

void CSwitchEx::SetCurSel(SwitchItem *item, bool notify)
{
    // Items of another bar, or of this one before a ClearAll(), are ignored.
    if (!item || indexOf(item) < 0)
        return;
    // Marked before the action runs: the action may clear the bar, so the item must not be touched
    // after it.
    markCurrent(item);
    if (notify)
        item->runAction();
}

void CSwitchEx::SetCurSel(int index, bool notify)
{
    SwitchItem *item = itemAt(index);
    if (item)
        SetCurSel(item, notify);
}

int CSwitchEx::GetCurSel() const
{
    return m_current ? indexOf(m_current) : -1;
}

void CSwitchEx::initCurSel(int index)
{
    SetCurSel(index, false);
}

// Length the bar needs along its direction to show its entries in full. The layout's spacing is 0,
// so margins and entries suffice: margins of 4 and 4, items of 64 and 50 and a separator of 1 give
// 123.
double CSwitchEx::GetMaximumSize() const
{
    const QMargins m = m_layout->contentsMargins();
    double total = m_orientation == Qt::Horizontal ? m.left() + m.right() : m.top() + m.bottom();
    for (const QPointer<QWidget> &entry : m_entries) {
        if (!entry)
            continue;
        if (auto *item = qobject_cast<SwitchItem *>(entry.data()))
            total += item->extent();
        else
            total += entry->property(SeparatorProperty).toInt();
    }
    return total;
}

// Separators take up an index but yield null here: after an item, a separator and an item, the
// second item is at 2 and index 1 selects nothing.
SwitchItem *CSwitchEx::itemAt(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return qobject_cast<SwitchItem *>(m_entries.at(index).data());
}

// A null item would match an entry whose widget was already deleted, so callers test for null
// first. Such entries stay in the list, which keeps the later indexes unchanged.
int CSwitchEx::indexOf(SwitchItem *item) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).data() == item)
            return i;
    }
    return -1;
}

QSize CSwitchEx::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    if (m_orientation == Qt::Horizontal)
        return QSize(hint.width(), qMax(hint.height(), 28));
    return hint;
}

void CSwitchEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor back;
    if (m_mode == LeftStrip || m_orientation == Qt::Vertical)
        back = CPanelPalette::color(QStringLiteral("LeftToolButtonBgColor"), QColor(0x12, 0x15, 0x1c));
    else
        back = CPanelPalette::color(QStringLiteral("QTabBarBack"), QColor(0x12, 0x15, 0x1c));
    p.fillRect(rect(), back);
    if (m_orientation == Qt::Horizontal)
        p.fillRect(QRect(0, height() - 1, width(), 1),
                   CPanelPalette::color(QStringLiteral("QTabBarBorder"), QColor(0x2e, 0x35, 0x41)));
}

void CSwitchEx::addEntry(QWidget *entry)
{
    // The list and the layout must grow together, as the indexes assume the same order in both.
    m_entries.append(entry);
    // Before the trailing stretch.
    m_layout->insertWidget(m_layout->count() - 1, entry);
    if (auto *item = qobject_cast<SwitchItem *>(entry)) {
        item->setLook(m_mode, m_orientation, m_itemSize);
        connect(item, &QAbstractButton::clicked, this, &CSwitchEx::onItemClicked);
    }
    // A child added to a bar on screen starts hidden, as does one hidden before: those show now.
    // Any other shows with the bar; showing it now would polish it for a bar of a view that may
    // never come to the front.
    if (entry->isHidden())
        entry->show();
    updateGeometry();
}

void CSwitchEx::markCurrent(SwitchItem *item)
{
    m_current = item;
    for (const QPointer<QWidget> &entry : qAsConst(m_entries)) {
        // Qt toggles a checkable button before it reports the click, so clicking the current item
        // unchecks it; this checks it again.
        if (auto *other = qobject_cast<SwitchItem *>(entry.data()))
            other->setChecked(other == item);
    }
}

void CSwitchEx::applyLook()
{
    for (const QPointer<QWidget> &entry : qAsConst(m_entries)) {
        if (auto *item = qobject_cast<SwitchItem *>(entry.data()))
            item->setLook(m_mode, m_orientation, m_itemSize);
    }
    updateGeometry();
}

void CSwitchEx::rebuildLayout()
{
    for (const QPointer<QWidget> &entry : qAsConst(m_entries)) {
        if (!entry)
            continue;
        const int thickness = entry->property(SeparatorProperty).toInt();
        if (thickness > 0) {
            entry->setMinimumSize(0, 0);
            entry->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (m_orientation == Qt::Horizontal)
                entry->setFixedWidth(thickness);
            else
                entry->setFixedHeight(thickness);
        }
    }
    applyLook();
}

void CSwitchEx::onItemClicked()
{
    auto *item = qobject_cast<SwitchItem *>(sender());
    if (!item)
        return;
    // A click always re-runs the action, also on the current item (re-opens its view).
    SetCurSel(item, true);
}

} // namespace Quillon

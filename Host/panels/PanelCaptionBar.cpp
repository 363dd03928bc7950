/*
 * Runs a panel's caption bar: titles, window buttons, widgets lent by the content, dragging, and a
 * painted background with an optional stock title. Clicks leave as signals, and the bar itself
 * maximises or closes nothing. Title tabs and the help, refresh and expansion buttons are made on
 * first use and inserted by position relative to items of the form, so the row keeps its order
 * whichever comes first. Dragging runs from press through move to release over one stored offset,
 * and needs a target and a snap function set beforehand. Setters store state that paintEvent reads
 * later.
 */
#include "panels/PanelCaptionBar.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/LayoutBounds.h"
#include "ui_PanelCaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/TabBarEX.h>
#include <Skin.h>

#include <QApplication>
#include <QBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

CPanelCaptionBar::CPanelCaptionBar(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CPanelCaptionBar)
    , m_backgroundKey(QStringLiteral("PanelCaption"))
    , m_stock(CHostContext::instance().emptyStock())
{
    m_ui->setupUi(this);
    // It fills all of itself: nothing is painted under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The group's character is what tells the link groups apart.
    m_ui->group->setTextVisible(true);
    m_ui->group->setRadius(2);
    // An empty name puts the group button into its icon state, so the bar starts out unlinked.
    setGroupName(QString());
    m_ui->minimize->setImages(QStringLiteral("/Button/Min"), QString(), QString(), QString());
    m_ui->maximize->setImages(QStringLiteral("/Button/Max"), QString(), QString(), QString());
    m_ui->close->setImages(QStringLiteral("panel/PanelClose"), QString(), QString(), QString());

    QObject::connect(m_ui->minimize, &QPushButton::clicked, this, &CPanelCaptionBar::clickMinimize);
    QObject::connect(m_ui->maximize, &QPushButton::clicked, this, &CPanelCaptionBar::clickMaximize);
    QObject::connect(m_ui->close, &QPushButton::clicked, this, &CPanelCaptionBar::clickClose);
    // The point is in the coordinates of the button's parent, not of the screen; a receiver that
    // opens a menu there has to map it first.
    QObject::connect(m_ui->group, &QPushButton::clicked, this,
                     [this] { emit clickGroup(m_ui->group->frameGeometry().bottomLeft()); });

    // The title colour follows watch-list membership of the primary window.
    if (IMainWindow *primary = CHostContext::instance().primaryWindow()) {
        // Membership is looked up while painting, so a change needs no more than a repaint, and
        // only when the stock title is shown.
        primary->connectWatchListChanged(this, [this] {
            if (m_stockTitle)
                update();
        });
    }
}

// The base destructor deletes every child still parented to the bar, so the lent widgets must be
// detached here, before it runs.
CPanelCaptionBar::~CPanelCaptionBar()
{
    // Caption widgets belong to the content, which outlives the bar's teardown.
    clearCaptionWidgets();
    delete m_ui;
}

// --- Items made when first shown ------------------------------------------------

QBoxLayout *CPanelCaptionBar::row() const
{
    // The cast is unchecked: the form's top layout has to stay a box layout, as the insertions by
    // index rely on it.
    return static_cast<QBoxLayout *>(layout());
}

// Without the spacer the result is the item count, which makes an insertion there an append.
int CPanelCaptionBar::indexOfSpacer() const
{
    QBoxLayout *items = row();
    for (int i = 0; i < items->count(); ++i) {
        if (items->itemAt(i)->spacerItem() == m_ui->horizontalSpacer)
            return i;
    }
    return items->count();
}

// Returns the existing tabs on later calls, so callers need not check whether they were made.
Quillon::CTabBarEX *CPanelCaptionBar::makeTitleTabs()
{
    if (m_titleTabs)
        return m_titleTabs;
    m_titleTabs = new Quillon::CTabBarEX(this);
    m_titleTabs->setObjectName(QStringLiteral("multi_title"));
    m_titleTabs->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_titleTabs->setProperty("drawSelectLine", true);
    m_titleTabs->ModifyCloseButtonSize(0, 0);
    m_titleTabs->SetMode(2);
    m_titleTabs->SetSpace(4);
    m_titleTabs->SetItemMargin(8, 8, 0, 0);
    m_titleTabs->SetLayoutStyle(4);
    QObject::connect(m_titleTabs, &Quillon::CTabBarEX::currentChanged, this, &CPanelCaptionBar::multiTitleChanged);
    // Right after the title label, taking a share of the row as in the form.
    row()->insertWidget(row()->indexOf(m_ui->title) + 1, m_titleTabs, 1);
    return m_titleTabs;
}

// Makes the button hidden, and hides it before the insertion because a layout shows a new child
// that was not hidden explicitly. The caller's show() brings it up.
CImageButton *CPanelCaptionBar::makeSmallButton(const char *name, const QString &toolTip, int index)
{
    auto *button = new CImageButton(this);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(14, 14);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setFlat(true);
    button->hide();
    row()->insertWidget(index, button);
    return button;
}

// Inserting at the spacer's index pushes the spacer on: with the spacer at 4, help takes 4 and the
// spacer moves to 5.
CImageButton *CPanelCaptionBar::makeHelp()
{
    if (!m_help) {
        // Before the spacer, sharing the row as the title tabs do.
        m_help = makeSmallButton("help", tr("说明"), indexOfSpacer());
        row()->setStretchFactor(m_help, 1);
        m_help->setImages(QStringLiteral("panel/PanelHelp"), QString(), QString(), QString());
        QObject::connect(m_help, &QPushButton::clicked, this, &CPanelCaptionBar::clickHelp);
    }
    return m_help;
}

CImageButton *CPanelCaptionBar::makeRefresh()
{
    if (!m_refresh) {
        // One past the spacer, wherever it is now. With the spacer at 4, refresh lands at 5; if
        // help is made afterwards it takes 4, and spacer and refresh move to 5 and 6, the same
        // order as when help is made first.
        m_refresh = makeSmallButton("refresh", tr("刷新"), indexOfSpacer() + 1);
        m_refresh->setImages(QStringLiteral("Refresh"), QStringLiteral("RefreshSel"), QStringLiteral("RefreshSel"),
                             QString());
        QObject::connect(m_refresh, &QPushButton::clicked, this, &CPanelCaptionBar::clickRefresh);
    }
    return m_refresh;
}

CImageButtonEX *CPanelCaptionBar::makeExpansion()
{
    if (!m_expansion) {
        m_expansion = new CImageButtonEX(this);
        m_expansion->setObjectName(QStringLiteral("expansion"));
        m_expansion->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_expansion->setFixedSize(45, 24);
        m_expansion->setFocusPolicy(Qt::NoFocus);
        m_expansion->setToolTip(tr("设置"));
        m_expansion->setFlat(true);
        m_expansion->hide();
        row()->insertWidget(row()->indexOf(m_ui->minimize), m_expansion);
        // The expansion button is the way to maximise a panel inside its page's splitters.
        QObject::connect(m_expansion, &QPushButton::clicked, this, &CPanelCaptionBar::clickMaxMin);
    }
    return m_expansion;
}

// Skips the title label, and the tabs if they exist: with the label at 0 the layout goes to 1 or
// 2. Tabs made later are inserted right after the label and push the layout on, so it stays behind
// them either way. A second layout lands in front of the first.
void CPanelCaptionBar::insertLayoutAfterTitles(QLayout *layout, int stretch)
{
    const int title = row()->indexOf(m_ui->title);
    row()->insertLayout(title + (m_titleTabs ? 2 : 1), layout, stretch);
}

// --- Titles ------------------------------------------------------------------

void CPanelCaptionBar::setMultiTitleMode(bool multi)
{
    if (multi == m_multiTitle)
        return;
    // The flag decides where addTitle writes, so the mode must be set before titles are added;
    // titles already given to the label are not carried over to the tabs.
    m_multiTitle = multi;
    if (multi)
        makeTitleTabs()->show();
    else if (m_titleTabs)
        m_titleTabs->hide();
    m_ui->title->setVisible(!multi);
}

// Adds a tab in multi-title mode and otherwise replaces the label's text. Only the title is cut;
// the shortcut is appended after that and shows in full. The key itself is registered on the bar's
// parent, so a bar without a parent displays the shortcut but does not react to it.
void CPanelCaptionBar::addTitle(const QString &title, const QString &shortcut)
{
    // Titles may come from a saved page: shown cut, like every name read from a file.
    const QString text = LayoutBounds::shownName(title) + shortcut;
    QWidget *target = parentWidget();
    if (m_multiTitle) {
        Quillon::CTabBarEX *tabs = m_titleTabs;
        const int index = tabs->AddTab(text);
        if (!shortcut.isEmpty() && target) {
            auto *key = new QShortcut(QKeySequence(shortcut, QKeySequence::NativeText), target);
            key->setContext(Qt::WindowShortcut);
            // The tab is remembered by its index, so tabs must not be reordered or removed after
            // this. With tabs as the receiver, the connection ends when they are destroyed, even
            // if the key lives on with the panel.
            QObject::connect(key, &QShortcut::activated, tabs, [tabs, index] { tabs->SetCurrentIndex(index); });
        }
        return;
    }
    m_ui->title->setText(text);
    if (!shortcut.isEmpty() && target) {
        auto *key = new QShortcut(QKeySequence(shortcut, QKeySequence::NativeText), target);
        key->setContext(Qt::WindowShortcut);
        QObject::connect(key, &QShortcut::activated, target, [target] { target->setFocus(); });
    }
}

void CPanelCaptionBar::setCurrentTitle(int index)
{
    // Without title tabs there is no tab to select.
    if (m_titleTabs && index < m_titleTabs->Count())
        m_titleTabs->SetCurrentIndex(index);
}

// Gives the label's text as shown, so already cut and with any shortcut addTitle appended; the
// tabs are not consulted.
QString CPanelCaptionBar::title() const
{
    return m_ui->title->text();
}

void CPanelCaptionBar::setTitle(const QString &title)
{
    m_ui->title->setText(LayoutBounds::shownName(title));
}

void CPanelCaptionBar::setTitleProperty(const QString &name, const QVariant &value)
{
    m_ui->title->setProperty(name.toUtf8().constData(), value);
}

// --- Buttons and flags ---------------------------------------------------------

void CPanelCaptionBar::hideWindowButtons()
{
    // The setting button is never shown, so never made.
    m_ui->group->hide();
    m_ui->minimize->hide();
    m_ui->maximize->hide();
    m_ui->close->hide();
}

void CPanelCaptionBar::showExpansion()
{
    makeExpansion()->show();
}

// Hiding a button that was never shown does not create it; the refresh button follows the same
// rule.
void CPanelCaptionBar::setHelpVisible(bool visible)
{
    if (visible)
        makeHelp()->show();
    else if (m_help)
        m_help->hide();
}

void CPanelCaptionBar::setRefreshVisible(bool visible)
{
    if (visible)
        makeRefresh()->show();
    else if (m_refresh)
        m_refresh->hide();
}

void CPanelCaptionBar::setGroupVisible(bool visible)
{
    m_ui->group->setVisible(visible);
}

// Double-click maximising goes with the button: a bar that hides the button also ignores the
// double click.
void CPanelCaptionBar::setMaximumVisible(bool visible)
{
    m_ui->maximize->setVisible(visible);
    m_maximizeOnDoubleClick = visible;
}

void CPanelCaptionBar::setDraggable(bool draggable)
{
    m_draggable = draggable;
}

void CPanelCaptionBar::setBottomLineVisible(bool visible)
{
    m_bottomLine = visible;
}

void CPanelCaptionBar::setStockTitleVisible(bool visible)
{
    m_stockTitle = visible;
}

// Applies to later setStock calls only; the stock already held is not checked again.
void CPanelCaptionBar::setMarketFilter(int filter)
{
    m_marketFilter = filter;
}

void CPanelCaptionBar::setBackgroundColorName(const QString &key)
{
    m_backgroundKey = key;
    update();
}

// The button shows either an icon or the group's text on a coloured ground, never both, so each
// branch also clears what the other one set.
void CPanelCaptionBar::setGroupName(const QString &group)
{
    m_ui->group->setText(group);
    if (group.isEmpty()) {
        m_ui->group->setImages(QStringLiteral("panel/PanelGroup"), QString(), QString(), QString());
        m_ui->group->setColorKeys(QString(), QString());
    } else {
        m_ui->group->setImages(QString(), QString(), QString(), QString());
        m_ui->group->setColorKeys(QStringLiteral("PanelText"), QStringLiteral("PanelGroupBack"));
    }
    m_ui->group->update();
}

QWidget *CPanelCaptionBar::groupButton() const
{
    return m_ui->group;
}

// --- Stock -------------------------------------------------------------------

void CPanelCaptionBar::setStock(const Quillon::tagCodeWithName &stock)
{
    // Filter 1 lets setcodes 0 and 1 through, filter 2 only setcode 2, and any other filter value
    // lets all through. A stock that is turned away leaves the previous one in place: with filter
    // 1, setcode 2 changes nothing on the bar.
    const int market = stock.setcode;
    if (m_marketFilter == 1 && market != 0 && market != 1)
        return;
    if (m_marketFilter == 2 && market != 2)
        return;
    // Stocks are compared by key alone, so a repeat of the current one costs no repaint.
    if (stock.key == m_stock.key)
        return;
    m_stock = stock;
    update();
}

// --- Caption widgets -------------------------------------------------------------

void CPanelCaptionBar::insertAt(int index, QWidget *widget)
{
    // A negative index means just before the group button. Widgets added that way keep their
    // order, since each one pushes the button on, while widgets inserted at 0 end up with the
    // latest first. Null and already inserted widgets are ignored.
    if (!widget || m_captionWidgets.contains(widget))
        return;
    // The list holds plain pointers and the insertion makes the bar the parent; content must take
    // its widget back with removeCaptionWidget before deleting it.
    m_captionWidgets.append(widget);
    if (auto *row = qobject_cast<QBoxLayout *>(layout())) {
        row->insertWidget(index < 0 ? row->indexOf(m_ui->group) : index, widget, 0, Qt::AlignVCenter);
        row->update();
    }
}

void CPanelCaptionBar::insertCaptionWidget(QWidget *widget)
{
    insertAt(-1, widget);
}

void CPanelCaptionBar::insertLeadingWidget(QWidget *widget)
{
    insertAt(0, widget);
}

void CPanelCaptionBar::detach(QWidget *widget)
{
    if (QLayout *row = layout())
        row->removeWidget(widget);
    // Leaves the widget hidden and without a parent, so from here its owner has to show it again
    // or delete it.
    widget->setParent(nullptr);
}

void CPanelCaptionBar::removeCaptionWidget(QWidget *widget)
{
    // Only widgets that came in through insertAt can be taken out, which keeps the form's own
    // buttons in place.
    if (!m_captionWidgets.removeOne(widget))
        return;
    detach(widget);
}

void CPanelCaptionBar::clearCaptionWidgets()
{
    // Works on a copy, with the member emptied first, so the list names no widget that is already
    // detached.
    const QList<QWidget *> widgets = m_captionWidgets;
    m_captionWidgets.clear();
    for (QWidget *widget : widgets)
        detach(widget);
}

void CPanelCaptionBar::setCaptionWidgetsEnabled(bool enabled)
{
    for (QWidget *widget : qAsConst(m_captionWidgets))
        widget->setEnabled(enabled);
}

// --- Mouse ---------------------------------------------------------------------

void CPanelCaptionBar::setDragTarget(QWidget *target, SnapFunction snap)
{
    m_dragTarget = target;
    m_snap = std::move(snap);
}

QPoint CPanelCaptionBar::cursorInPlacement(const QMouseEvent *event) const
{
    // pos() of a child is relative to its parent and that of a window is global, so the cursor is
    // taken in the same system. Coordinates of the bar would not do, because the bar moves along
    // with the target.
    QWidget *placement = m_dragTarget && !m_dragTarget->isWindow() ? m_dragTarget->parentWidget() : nullptr;
    return placement ? placement->mapFromGlobal(event->globalPos()) : event->globalPos();
}

void CPanelCaptionBar::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Distance from the target's corner to the cursor: a press at (130, 45) on a target at (100,
    // 40) stores (30, 5).
    if (m_dragTarget)
        m_pressOffset = cursorInPlacement(event) - m_dragTarget->pos();
}

void CPanelCaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A null offset means that no drag is under way, and mouseMoveEvent stops on it.
    m_pressOffset = QPoint();
}

// The base version, which would treat the second click as a press, is left out on purpose of the
// drag: the offset stays null after the first release, so moving during a double click drags
// nothing.
void CPanelCaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (m_maximizeOnDoubleClick)
        emit clickMaximize();
}

void CPanelCaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    QWidget *target = m_dragTarget;
    if (m_pressOffset.isNull() || !m_draggable || !target || !m_snap)
        return;
    const QPoint cursor = cursorInPlacement(event);
    // How far the target lags behind the cursor. With offset (30, 5), target at (100, 40) and
    // cursor at (150, 45) it is (20, 0). It is measured from the current position on every move,
    // so the drag distance is a threshold for each step and not just for the start.
    const QPoint displacement = cursor - m_pressOffset - target->pos();
    if (displacement.manhattanLength() <= QApplication::startDragDistance())
        return;
    // The snap function has the last word on the position; getting the current one back means no
    // move.
    const QPoint to = m_snap(target->frameGeometry().translated(displacement));
    if (to == target->pos())
        return;
    target->move(to);
    // A panel keeps the cursor where the snap left it; a window follows the cursor as pressed.
    if (!target->isWindow())
        m_pressOffset = cursor - target->pos();
}

// --- Painting --------------------------------------------------------------------

void CPanelCaptionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRect area = rect();
    // The whole rectangle has to be filled first, since the opaque-paint attribute means Qt erases
    // nothing beforehand.
    skin.fillRect(&painter, QRectF(area), m_backgroundKey);
    if (m_bottomLine)
        skin.drawLine(&painter, QStringLiteral("PanelCaptionBarLine"), QPointF(area.bottomLeft()),
                      QPointF(area.bottomRight()), Qt::SolidLine, 1.0);
    if (m_stockTitle && m_stock.key != CHostContext::instance().emptyStock().key) {
        // The two-argument arg fills both places in one pass, so a percent sign in the first text
        // is not taken for a placeholder.
        const QString text =
            QStringLiteral("%1.%2").arg(Quillon::GetSetCodeStr(m_stock.setcode), QString::fromUtf8(m_stock.code));
        const QString colorKey =
            Quillon::IsInZXG(m_stock.key) ? QStringLiteral("ZxgTxt") : QStringLiteral("PanelTitle");
        // Both sides move by -5, which shifts the rectangle without narrowing it: on a bar 300
        // wide the text centres at 145 instead of 150.
        skin.drawText(&painter, QRectF(area.adjusted(-5, 0, -5, 0)), Qt::AlignCenter, colorKey,
                      QStringLiteral("PanelCaptionTitle"), text);
    }
}

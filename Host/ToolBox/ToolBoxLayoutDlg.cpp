/*
 * Runs a frameless toolbox dialog around one panel, keeping a current stock for it and doing its
 * own resizing, dragging and snapping. The shared state is m_stock: the search edit, the panel,
 * the tool buttons and the saved state all work from it. A stock comes in through setStock,
 * takeStock or OnKeyGuyFinished, and the last two also hand it to the panel. attachPanel has to
 * run before createKeyGuy, takeStock and OnKeyGuyFinished, which return early while the search
 * edit or panel is missing. Raw keys and mouse events enter through preEvent, while drags of the
 * caption bar are corrected by snapToNeighbours.
 */
#include "ToolBox/ToolBoxLayoutDlg.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"
#include "core/KeyText.h"
#include "core/LayoutBounds.h"
#include "core/WindowHelper.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"

#include <Quillon/KeyGuy.h>
#include <Skin.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

CToolBoxLayoutDlg::CToolBoxLayoutDlg(const QByteArray &frameId, QWidget *parent)
    : QDialog(parent)
    , m_frameId(frameId)
    , m_stock(CHostContext::instance().emptyStock())
{
    // Frameless removes the system border and title bar, so closing, moving and resizing depend on
    // the panel's caption bar and on handleFrameMouse.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    // The margin of 2 leaves a strip around the contents, as wide as the border that
    // handleFrameMouse tests for and wide enough for the outline of paintEvent.
    m_layout->setContentsMargins(2, 2, 2, 2);
    // Never shown: the panel leaves it for the dialog's layout in attachPanel.
    m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::ClickFocus);
    m_endPoint.connect(QCoreApplication::applicationDirPath());
}

CToolBoxLayoutDlg::~CToolBoxLayoutDlg()
{
    // It was created without a parent, so Qt's parent-child cleanup does not cover it.
    delete m_content;
    m_endPoint.disconnect();
}

void CToolBoxLayoutDlg::setStock(int market, const QString &code)
{
    // Updates m_stock and the search edit but does not tell the panel. A caller that wants the
    // panel to follow calls broadcastStock afterwards, as onToolButtonClicked does; before
    // attachPanel this is enough, because attachPanel passes m_stock on.
    Quillon::GetStock(static_cast<short>(market), code.toUtf8().constData(), m_stock);
    showStockInSearch();
}

void CToolBoxLayoutDlg::showStockInSearch()
{
    // The edit does not exist before attachPanel, so an earlier stock is only stored and
    // attachPanel calls this again. Without a stock the text is cleared.
    if (m_searchEdit)
        m_searchEdit->setText(hasStock() ? QString::fromUtf8(m_stock.code) : QString());
}

bool CToolBoxLayoutDlg::hasStock() const
{
    // "No stock" is the host's empty stock value, the same one the constructor starts from, and
    // not an empty code.
    return m_stock != CHostContext::instance().emptyStock();
}

void CToolBoxLayoutDlg::currentStock(int &market, QString &code) const
{
    market = static_cast<int>(m_stock.setcode);
    code = QString::fromUtf8(m_stock.code);
}

QJsonObject CToolBoxLayoutDlg::saveState() const
{
    // The panel's configuration is the base object and the dialog's keys are inserted after it, so
    // "class", "geometry", "setcode" and "code" replace keys of the same name from the panel.
    QJsonObject object;
    if (m_panel)
        object = m_panel->configure();
    // Where the user sees it, which a window manager need not have told Qt.
    const QRect g = shownGeometry(this);
    int market = -1;
    QString code;
    currentStock(market, code);
    object.insert(QStringLiteral("class"), QStringLiteral("CToolBoxLayoutDlg"));
    object.insert(QStringLiteral("geometry"),
                  QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    // Narrowed to a signed 8-bit value before saving: 0 to 127 stay as they are, while 255 would
    // be written as -1.
    object.insert(QStringLiteral("setcode"), int(qint8(market)));
    object.insert(QStringLiteral("code"), code);
    return object;
}

namespace {

// How much of a text read from the file a warning repeats.
constexpr int LoggedTextLength = 64;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Lowers what keeps window larger than most along an axis (its minimum, the size its layout
// asks for, a fixed size) to most; false when nothing was larger.
bool lowerSizeLimits(QWidget &window, const QSize &most)
{
    // A widget without a usable hint reports -1 for it, which expandedTo drops in favour of the
    // explicit minimum.
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    bool lowered = false;
    // An explicit minimum also overrides the layout's along its axis.
    if (least.width() > most.width()) {
        // Has to be read before the minimum changes. For a width fixed at 900 and a limit of 700,
        // the minimum becomes 700 first; testing afterwards would compare 700 with 900, miss the
        // fixed size and leave the dialog stretchable between the two.
        const bool fixed = window.minimumWidth() == window.maximumWidth();
        window.setMinimumWidth(most.width());
        if (fixed)
            window.setMaximumWidth(most.width());
        lowered = true;
    }
    if (least.height() > most.height()) {
        const bool fixed = window.minimumHeight() == window.maximumHeight();
        window.setMinimumHeight(most.height());
        if (fixed)
            window.setMaximumHeight(most.height());
        lowered = true;
    }
    return lowered;
}

} // namespace

void CToolBoxLayoutDlg::restoreState(const QJsonObject &state, QScreen *fallback)
{
    // Reads the geometry, viewtype and label only; the saved "setcode" and "code" are not applied
    // here, so the stock has to be set separately.
    const QString geometryText = state.value(QStringLiteral("geometry")).toString();
    const QStringList fields = geometryText.split(QLatin1Char(','));
    int numbers[4] = {};
    // toInt writes its success into the loop's own condition. For "10,20,abc,300" the third field
    // ends the loop with complete false, and the dialog's geometry is left alone. Fields after the
    // fourth are ignored.
    bool complete = fields.size() >= 4;
    for (int i = 0; complete && i < 4; ++i)
        numbers[i] = fields.at(i).toInt(&complete, 10);
    if (complete) {
        // A damaged file's numbers: a dialog larger than every screen keeps the event loop
        // painting it, and some do not even make a QRect. The entry's own minimum counts
        // too: it would make the dialog as large again.
        const QSize minimum = minimumSize().expandedTo(minimumSizeHint());
        const QRect placed = boundedWindowGeometry(numbers[0], numbers[1], numbers[2], numbers[3], fallback, minimum);
        if (!placed.isNull()) {
            // Comes before setGeometry, which would otherwise enlarge the dialog to its minimum
            // again: with a minimum width of 1200 and a placed width of 800, the limit must drop
            // to 800 first.
            const bool lowered = lowerSizeLimits(*this, placed.size());
            // Raising a size to the minimum is what Qt does anyway; that says nothing of the file.
            const bool cut =
                placed.width() < numbers[2] || placed.height() < numbers[3] || numbers[2] <= 0 || numbers[3] <= 0;
            const bool moved = placed.topLeft() != QPoint(numbers[0], numbers[1]);
            if (lowered || cut || moved) {
                const QString saved = lowered ? QStringLiteral("%1 with minimum %2")
                                                    .arg(geometryText.left(LoggedTextLength), sizeText(minimum))
                                              : geometryText.left(LoggedTextLength);
                QString used = QStringLiteral("%1,%2,%3,%4")
                                   .arg(placed.x())
                                   .arg(placed.y())
                                   .arg(placed.width())
                                   .arg(placed.height());
                if (lowered)
                    used += QStringLiteral(" with minimum ") + sizeText(minimum.boundedTo(placed.size()));
                // One pass: a label may hold "%1" itself.
                qWarning().noquote() << QStringLiteral(
                                            "toolboxLayoutDlg.json: dialog \"%1\" (viewtype %2): geometry %3 "
                                            "out of the screens' bounds or caption out of reach, %4 used")
                                            .arg(state.value(QStringLiteral("label")).toString().left(LoggedTextLength),
                                                 QString::number(state.value(QStringLiteral("viewtype")).toInt(0)),
                                                 saved, used);
            }
            setGeometry(placed);
        }
    }
    // Outside the geometry block on purpose of order: these two dialog ids get the property even
    // when the geometry is missing or unreadable.
    const int viewType = state.value(QStringLiteral("viewtype")).toInt(0);
    if (viewType == ToolBoxDialogId::KeyGuyTool || viewType == ToolBoxDialogId::DataManager)
        setProperty("__active_state__", true);
}

void CToolBoxLayoutDlg::attachPanel(CPanelEditor *panel)
{
    if (!panel)
        return;
    m_panel = panel;
    // The bar stays where it is: its panel owns it and uses it until the panel's own end,
    // so taking it would leave the panel a dangling bar.
    CPanelCaptionBar *bar = panel->captionBar();
    QObject::connect(bar, &CPanelCaptionBar::clickClose, this, &QWidget::close);
    QObject::connect(bar, &CPanelCaptionBar::clickMinimize, this, &QWidget::showMinimized);
    QObject::connect(bar, &CPanelCaptionBar::clickMaximize, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    bar->setFocusPolicy(Qt::StrongFocus);
    // Dragging the bar moves the dialog, never the panel inside it.
    bar->setDragTarget(this, [this](const QRect &frame) { return snapToNeighbours(frame); });
    // The stock comes from the panel itself here, so setStock, which only updates the dialog's
    // side, is sufficient.
    QObject::connect(panel, &CPanelEditor::wizardStockChosen, this, &CToolBoxLayoutDlg::setStock);

    auto *edit = new QLineEdit(this);
    edit->setFixedHeight(25);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText,
                     QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PlaceholderText")));
    edit->setPalette(palette);
    edit->addAction(QuillonSkin::CSkin::Instance().GetIcon(QStringLiteral("Search")), QLineEdit::LeadingPosition);
    edit->setPlaceholderText(tr("请输入名称/代码"));
    // Stays hidden until createKeyGuy shows it; dialogs without that call keep the edit but never
    // display it.
    edit->hide();
    // Right below the bar, in the panel's own column.
    auto *column = qobject_cast<QBoxLayout *>(panel->layout());
    // indexOf gives -1 for a bar that is not directly in the column, which makes this 0 and
    // selects the fallback. A bar at index 0 gives 1, the slot right after it. In the fallback the
    // edit still lands above the panel, because the panel is added to m_layout later.
    const int below = column ? column->indexOf(bar) + 1 : 0;
    if (below > 0)
        column->insertWidget(below, edit);
    else
        m_layout->addWidget(edit);
    // Set before followTradeLock and showStockInSearch, since both skip the edit while this member
    // is null.
    m_searchEdit = edit;

    m_layout->addWidget(panel);
    m_layout->update();
    followTradeLock(panel);
    // The dialog opens or comes back with its stock: the panel holds what the search shows.
    showStockInSearch();
    panel->showStock(m_stock);
}

void CToolBoxLayoutDlg::followTradeLock(CPanelEditor *panel)
{
    // The panel's bar is the dialog's caption: it stays clear of the lock.
    panel->setLockCoversCaption(false);
    // No page routes presses to a dialog's panel: the padlock press is taken in eventFilter.
    panel->installEventFilter(this);
    // The search edit's wizard hands its stock to the panel's trade widgets.
    const auto follow = [this](bool locked) {
        if (m_searchEdit)
            m_searchEdit->setEnabled(!locked);
    };
    QObject::connect(panel, &CPanelEditor::tradeLockChanged, this, follow);
    // The signal reports later changes only, so the current state is applied once by hand; a panel
    // that is already locked would otherwise leave the edit enabled.
    follow(panel->isLocked());
}

bool CToolBoxLayoutDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is offered to the panel but not swallowed on its account: the base class's
        // result decides whether it travels on.
        if (auto *panel = qobject_cast<CPanelEditor *>(watched))
            panel->requestUnlock(watched, static_cast<QMouseEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

QLineEdit *CToolBoxLayoutDlg::searchEdit() const
{
    return m_searchEdit;
}

void CToolBoxLayoutDlg::createKeyGuy(int type)
{
    // The edit is made in attachPanel, so calling this earlier has no effect.
    if (!m_searchEdit)
        return;
    m_searchEdit->show();
    m_keyGuy = new CKeyGuy(this);
    m_keyGuy->setKeyGuyType(type);
    m_keyGuy->bindEdit(m_searchEdit, KEYGUY_DIRECTION_DOWN);
    QObject::connect(m_keyGuy, &CKeyGuy::keyguyFinished, this, &CToolBoxLayoutDlg::OnKeyGuyFinished);
}

void CToolBoxLayoutDlg::addToolButtons(const QJsonArray &buttons)
{
    if (buttons.isEmpty())
        return;
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    for (const QJsonValue &value : buttons) {
        const QJsonObject button = value.toObject();
        auto *push = new QPushButton(this);
        push->setObjectName(QStringLiteral("ToolBoxBtn"));
        push->setFixedSize(60, 30);
        push->setIcon(QuillonSkin::CSkin::Instance().GetIcon(
            QStringLiteral("toolButton/%1").arg(button.value(QStringLiteral("icon")).toString())));
        push->setText(LayoutBounds::shownName(button.value(QStringLiteral("title")).toString()));
        push->setIconSize(QSize(16, 16));
        // A missing or non-numeric "viewid" becomes 0. The value is captured by copy, so the
        // button does not depend on the JSON after this loop.
        const int viewid = button.value(QStringLiteral("viewid")).toInt(0);
        QObject::connect(push, &QPushButton::clicked, this, [this, viewid] { onToolButtonClicked(viewid); });
        row->addWidget(push);
    }
    // The expanding spacer takes the spare width and keeps the buttons together at the left.
    row->addItem(new QSpacerItem(0, 30, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_layout->addLayout(row);
}

void CToolBoxLayoutDlg::onToolButtonClicked(int viewid)
{
    // This id opens no dialog. It sends a "Zxg" message whose command depends on whether the stock
    // is already in the list, so the same button adds and removes.
    if (viewid == ToolBoxDialogId::WatchListToggle) {
        QJsonObject stock;
        stock.insert(QStringLiteral("setcode"), static_cast<int>(m_stock.setcode));
        stock.insert(QStringLiteral("code"), QString::fromUtf8(m_stock.code));
        QJsonObject message;
        message.insert(QStringLiteral("cmd"),
                       Quillon::IsInZXG(m_stock.key) ? QStringLiteral("DelZxg") : QStringLiteral("AddZxg"));
        message.insert(QStringLiteral("stocks"), QJsonArray{stock});
        m_endPoint.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"),
                               QJsonDocument(message).toJson(QJsonDocument::Compact));
        return;
    }
    int id = viewid;
    // Only a present stock can switch the id: with setcode 1 the other-market dialog opens, while
    // setcode 2 or no stock keeps the requested one.
    if (id == ToolBoxDialogId::KeyGuyTool && hasStock() && m_stock.setcode != 2)
        id = ToolBoxDialogId::KeyGuyToolOtherMarket;
    IMainWindow *frame = CHostContext::instance().findMainWindow(m_frameId);
    if (!frame)
        return;
    // The cast yields null when no dialog came back or it is of another class; then no stock is
    // handed over.
    auto *opened = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(id));
    if (opened && hasStock()) {
        // The order matters: broadcastStock reads the opened dialog's m_stock, which setStock has
        // just filled, and brings its panel up to date.
        opened->setStock(static_cast<int>(m_stock.setcode), QString::fromUtf8(m_stock.code));
        opened->broadcastStock();
    }
}

void CToolBoxLayoutDlg::broadcastStock()
{
    // Builds the same kind of content that OnKeyGuyFinished accepts, so the panel receives a stock
    // in one form whether it was typed or handed over.
    QJsonObject content;
    content.insert(QStringLiteral("setcode"), static_cast<int>(m_stock.setcode));
    content.insert(QStringLiteral("code"), QString::fromUtf8(m_stock.code));
    content.insert(QStringLiteral("content_type"), KeyGuyContentType::Stock);
    if (m_panel)
        m_panel->keyguyFinished(content);
}

void CToolBoxLayoutDlg::takeStock(const QJsonObject &stock, const QJsonObject &param)
{
    // Without a panel m_stock stays unchanged too, so the dialog does not claim a stock that no
    // panel shows.
    if (!m_panel)
        return;
    m_panel->takeStock(stock, param);
    // What the panel now holds is the dialog's stock: shown, saved and handed on.
    jsonToStock(stock, m_stock);
    showStockInSearch();
}

void CToolBoxLayoutDlg::OnKeyGuyFinished(const QJsonObject &content)
{
    // Results of other content types are dropped whole: neither the panel, the edit nor m_stock
    // changes.
    if (content.value(QStringLiteral("content_type")).toInt() != KeyGuyContentType::Stock)
        return;
    if (!m_panel)
        return;
    m_panel->keyguyFinished(content);
    if (m_searchEdit) {
        m_searchEdit->setText(content.value(QStringLiteral("code")).toString());
        // While the edit has the focus preEvent leaves keys to it; giving up the focus lets the
        // next key press reach the panel.
        m_searchEdit->clearFocus();
    }
    jsonToStock(content, m_stock);
}

// --- Edge resizing and keys --------------------------------------------------------

bool CToolBoxLayoutDlg::takesPreEvent(QEvent::Type type)
{
    // Names the same five types that preEvent has cases for; keep the two switches in step when
    // adding one.
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

bool CToolBoxLayoutDlg::preEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod: {
        // Typing in a text field must stay there, or the panel would take the characters as its
        // own keys.
        if (isTextInputWidget(focusWidget()))
            return false;
        return m_panel ? CPanelEditor::dispatchKeyEvent(m_panel, event) : false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return handleFrameMouse(static_cast<QMouseEvent *>(event));
    default: return false;
    }
}

bool CToolBoxLayoutDlg::handleFrameMouse(QMouseEvent *event)
{
    // Screen coordinates keep their meaning while the dialog's left or top edge moves, which
    // positions relative to the dialog would not.
    const QPoint p = event->globalPos();
    const int area = hitTestFrameBorder(this, p, 2);
    // A null m_pressPos stands for "no press being tracked"; the release below restores that
    // state.
    const bool pressed = !m_pressPos.isNull();

    if (event->type() == QEvent::MouseButtonPress) {
        if (isMaximized() || area == RegionNone)
            return false;
        m_pressPos = p;
        m_pressArea = area;
        // A press inside is remembered as well but passed on, so child widgets get their clicks;
        // only a press on the border is kept here.
        return area != RegionInside;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (pressed) {
            m_pressPos = QPoint();
            m_pressArea = RegionNone;
            unsetCursor();
        }
        return false;
    }

    if (!pressed) {
        // With no press tracked, a move only adjusts the cursor to the region under it. A
        // maximized dialog cannot be resized, so it gets no resize cursor.
        if (!isMaximized() && area != RegionNone) {
            unsetCursor();
            setCursor(frameRegionCursor(area));
        }
        return false;
    }
    // A drag that began inside belongs to the child widgets and must not turn into a resize when
    // it crosses the border.
    if (m_pressArea == RegionNone || m_pressArea == RegionInside)
        return false;

    QRect g = geometry();
    if (resizeFromBorder(g, m_pressArea, p - m_pressPos, minimumSize())) {
        setGeometry(g);
        // The offset is measured from the last applied step, not from the original press. Pressed
        // at x 500 and moved to 510, the edge shifts by 10; a move to 515 then adds 5, where an
        // unchanged start would add 15. If nothing was resized the start stays, so small movements
        // add up.
        m_pressPos = p;
        m_pressArea = hitTestFrameBorder(this, p, 2);
    }
    return true;
}

void CToolBoxLayoutDlg::keyPressEvent(QKeyEvent *event)
{
    // Not passed on: Escape must not close the dialog.
    event->accept();
}

void CToolBoxLayoutDlg::paintEvent(QPaintEvent *)
{
    if (!isActiveWindow())
        return;
    QPainter painter(this);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so both are
    // reduced by 1 to keep the right and bottom lines visible.
    QuillonSkin::CSkin::Instance().drawRect(&painter, QRectF(rect().adjusted(0, 0, -1, -1)),
                                            QStringLiteral("PopupBorder"), Qt::SolidLine, 1.0);
}

// --- Snapping ----------------------------------------------------------------------

QPoint CToolBoxLayoutDlg::snapToNeighbours(const QRect &proposed)
{
    // The dialog itself is left out, as it would otherwise be its own nearest neighbour. Without a
    // main window or container the list stays empty and only the screen limits apply.
    QList<QRect> neighbours;
    if (IMainWindow *frame = CHostContext::instance().findMainWindow(m_frameId)) {
        if (CAbstractViewContainer *container = frame->viewHost()) {
            const QList<QWidget *> dialogs = container->toolBoxDialogs();
            for (QWidget *dialog : dialogs) {
                if (dialog != this)
                    neighbours.append(dialog->frameGeometry());
            }
        }
    }
    // Snapping comes first and the screen limit last, so a neighbour near the edge cannot pull the
    // dialog off the available area. The screen is the one under the snapped centre, or the
    // dialog's present screen when the centre lies on none.
    const QRect snapped(snapAgainst(proposed, neighbours), proposed.size());
    QScreen *target = QGuiApplication::screenAt(snapped.center());
    if (!target)
        target = screen();
    return target ? keepInside(snapped, target->availableGeometry()) : snapped.topLeft();
}

QPoint CToolBoxLayoutDlg::snapAgainst(const QRect &P, const QList<QRect> &neighbours)
{
    QPoint best;
    bool haveBest = false;
    for (const QRect &N : neighbours) {
        int side = 0;
        // The code tells which edge or corner of the neighbour N is met, and side which one of P
        // meets it. For code RegionTop with N.top() 300 and P 200 high, side RegionTop aligns both
        // tops at 300; otherwise P goes above at 100 and covers 100 to 299.
        const int code = dockPosition(N, P, 50, &side);
        QPoint T = P.topLeft();
        switch (code) {
        case RegionTop: T.setY(side == RegionTop ? N.top() : N.top() - P.height()); break;
        case RegionBottom: T.setY(side == RegionBottom ? N.bottom() - P.height() : N.bottom()); break;
        case RegionLeft: T.setX(side == RegionLeft ? N.left() : N.left() - P.width()); break;
        case RegionRight: T.setX(side == RegionRight ? N.right() - P.width() : N.right()); break;
        case RegionTopRight:
        case RegionBottomRight:
        case RegionBottomLeft:
        case RegionTopLeft: {
            const QPoint K = code == RegionTopRight      ? N.topRight()
                             : code == RegionBottomRight ? N.bottomRight()
                             : code == RegionBottomLeft  ? N.bottomLeft()
                                                         : N.topLeft();
            // K is the neighbour's corner, and side picks the corner of P laid on it. With K at
            // (400,300), P sized 200 by 100 and side RegionBottomRight, P moves to (200,200).
            if (side == RegionTopLeft)
                T = K;
            else if (side == RegionTopRight)
                T = K - QPoint(P.width(), 0);
            else if (side == RegionBottomRight)
                T = K - QPoint(P.width(), P.height());
            else if (side == RegionBottomLeft)
                T = K - QPoint(0, P.height());
            break;
        }
        default: break;
        }
        const QPoint offset = T - P.topLeft();
        // A neighbour that asks for no move must not count as the nearest, or its length of 0
        // would beat every real snap.
        if (offset.isNull())
            continue;
        // The smallest sum of horizontal and vertical movement wins: (8,3) with 11 beats (0,-12)
        // with 12. On a tie the earlier neighbour stays; with no candidate best remains (0,0).
        if (!haveBest || offset.manhattanLength() < best.manhattanLength()) {
            best = offset;
            haveBest = true;
        }
    }
    return P.topLeft() + best;
}

QPoint CToolBoxLayoutDlg::keepInside(const QRect &proposed, const QRect &area)
{
    QPoint place = proposed.topLeft();
    // QRect::right() is left + width - 1, hence the + 1. In an area spanning 0 to 1919, a dialog
    // 300 wide at x 1800 moves to 1620 and ends exactly at 1919.
    if (proposed.right() > area.right())
        place.setX(area.right() - proposed.width() + 1);
    // Checked after the right edge so that the left one wins for a dialog wider than the area:
    // 2000 wide on 0 to 1919 gives -80 above and 0 here. The vertical pair works alike, which
    // keeps the caption at the top in reach.
    if (place.x() < area.left())
        place.setX(area.left());
    if (proposed.bottom() > area.bottom())
        place.setY(area.bottom() - proposed.height() + 1);
    if (place.y() < area.top())
        place.setY(area.top());
    return place;
}

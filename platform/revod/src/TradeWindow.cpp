/*
 * Builds one frame's trade window and keeps its account line, status line and lock state current
 * through signals from the shared account and lock objects. The constructor makes the widgets
 * first, then the connections, and finally calls both update methods itself, because the signals
 * report only later changes. The first show also chooses the window's position.
 */
#include "TradeWindow.h"

#include "AssetWidget.h"
#include "OrderWidget.h"
#include "PositionsWidget.h"
#include "SimAccount.h"
#include "TradeLock.h"
#include "TradeService.h"
#include "TradeStyle.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

CTradeWindow::CTradeWindow(const QByteArray &frameId, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_frameId(frameId)
{
    setObjectName(QStringLiteral("revodTradeWindow"));
    // Set on the window, the sheet also reaches the children made below.
    TradeStyle::follow(this);
    resize(920, 560);

    m_account = new QLabel(this);
    m_lock = new QPushButton(tr("锁定交易"), this);
    m_lock->setToolTip(tr("锁定后需输入交易密码才能继续交易"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_account, 1);
    top->addWidget(m_lock);

    m_order = new COrderWidget(QJsonObject{{QStringLiteral("module"), QStringLiteral("order")}}, this);
    m_order->setFixedWidth(280);
    m_asset = new CAssetWidget(QJsonObject{{QStringLiteral("module"), QStringLiteral("asset")}}, this);
    m_positions = new CPositionsWidget(QJsonObject{{QStringLiteral("module"), QStringLiteral("positions")}}, this);

    auto *positionsTitle = new QLabel(tr("持仓明细"), this);
    positionsTitle->setProperty("role", "caption");
    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(m_asset);
    right->addWidget(positionsTitle);
    right->addWidget(m_positions, 1);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setProperty("role", "divider");
    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    body->addWidget(m_order);
    body->addWidget(divider);
    body->addLayout(right, 1);

    m_status = new QLabel(this);
    m_status->setProperty("role", "status");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(m_status);

    CTradeLock *lock = CTradeLock::instance();
    lock->watch(frameId);
    // The click only asks for the lock. The button and the order form change when lockedChanged
    // arrives, so a lock made elsewhere looks the same here.
    connect(m_lock, &QPushButton::clicked, this, [this] { CTradeLock::instance()->lock(m_frameId); });
    connect(lock, &CTradeLock::lockedChanged, this, &CTradeWindow::updateLock);
    // Fills and refused orders share one status line, and the latest message replaces the one
    // before.
    connect(CSimAccount::instance(), &CSimAccount::orderFilled, m_status, &QLabel::setText);
    connect(CSimAccount::instance(), &CSimAccount::changed, this, &CTradeWindow::updateAccount);
    connect(m_order, &COrderWidget::orderRefused, m_status, &QLabel::setText);
    updateAccount();
    updateLock(lock->isLocked());
}

void CTradeWindow::showEvent(QShowEvent *event)
{
    // The first time it opens, over the main window whose command opened it.
    if (!m_placed) {
        // Later shows skip the placing, so the window stays where the user moved it.
        m_placed = true;
        QWidget *owner = CTradeLock::frameWindow(m_frameId);
        if (!owner)
            owner = QApplication::activeWindow();
        // The active window may be this very one, which cannot serve as its own owner; null then
        // centres it on the primary screen.
        placeOver(owner != this ? owner : nullptr);
    }
    QWidget::showEvent(event);
}

void CTradeWindow::placeOver(QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect target(QPoint(), frameGeometry().size());
    target.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    // Kept whole on the owner's screen where it fits.
    target.moveLeft(qMax(area.left(), qMin(target.left(), area.right() - target.width() + 1)));
    // QRect::bottom() is top plus height minus one, hence the + 1. On an area from 0 to 1079 a
    // window 560 high has its top at 520 at most, so 700 becomes 520. For a window taller than the
    // area that limit falls above the top edge, and the outer qMax keeps the title bar in view.
    target.moveTop(qMax(area.top(), qMin(target.top(), area.bottom() - target.height() + 1)));
    move(target.topLeft());
}

void CTradeWindow::updateAccount()
{
    const CTradeService &service = CTradeService::instance();
    const QString user = service.loggedUser();
    const QString mode = service.realMode() ? tr("实盘") : tr("模拟");
    setWindowTitle(tr("交易 (%1)").arg(mode));
    // The two-argument arg() fills both places in one pass, so a %2 inside the user name stays
    // text.
    m_account->setText(user.isEmpty() ? tr("未登录交易账号，使用演示资金")
                                      : tr("资金账号 %1  %2").arg(user, service.loggedName()));
}

void CTradeWindow::updateLock(bool locked)
{
    // Unlocking needs the password of a logged-in account and the bus to carry the message.
    const bool canLock = CTradeLock::instance()->available() && CTradeService::instance().isLoggedIn();
    // The button only ever locks: while trading is locked it is disabled and just shows the state.
    m_lock->setEnabled(canLock && !locked);
    m_lock->setText(locked ? tr("交易已锁定") : tr("锁定交易"));
    // Only the order form is disabled; the positions and the asset summary stay usable.
    m_order->setEnabled(!locked);
}

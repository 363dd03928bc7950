/*
 * Runs the toast through three timers that hand over to one another: popup() places a one-pixel
 * strip and starts the rise, the end of the rise starts the hold unless stay mode is set, and the
 * end of the hold starts the fade, which closes the window. The timer slots share the current top,
 * height, hold count and opacity, which popup() resets for each run. setStay() belongs before
 * popup(), since the rise reads the flag when it ends. Painting uses the same flag to choose
 * between the service list and the single message.
 */
#include "frame/ScrollingWidget.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "ui_ScrollingWidget.h"
#include "widgets/CaptionBar.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>
#include <Skin.h>

namespace {

constexpr int RiseIntervalMs = 5;
constexpr int HoldIntervalMs = 1000;
constexpr int HoldTicks = 5;
constexpr int FadeIntervalMs = 200;
constexpr int RowHeight = 30;

} // namespace

CScrollingWidget::CScrollingWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CScrollingWidget>())
{
    // The caption bar reads the flags when it is built: logo, title and close only.
    setWindowFlags((Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_ui->setupUi(this);
    // The rise starts one pixel high; the caption must not hold the window open.
    m_ui->verticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
    setWindowTitle(tr("警告"));
    m_ui->caption->setMoveMode(CCaptionBar::FixedWindow);
    m_ui->caption->setBackgroundKey(QStringLiteral("CScrollingCaptionBg"));

    m_riseTimer = new QTimer(this);
    m_holdTimer = new QTimer(this);
    m_fadeTimer = new QTimer(this);
    connect(m_riseTimer, &QTimer::timeout, this, &CScrollingWidget::onRiseTimer);
    connect(m_holdTimer, &QTimer::timeout, this, &CScrollingWidget::onHoldTimer);
    connect(m_fadeTimer, &QTimer::timeout, this, &CScrollingWidget::onFadeTimer);

    // The filter lets the toast follow the primary window. Without such a window at this point
    // none is installed.
    if (QWidget *primary = CHostContext::instance().primaryWindowWidget())
        primary->installEventFilter(this);
}

// Defined here because destroying the unique_ptr needs the complete Ui type, which the header only
// declares.
CScrollingWidget::~CScrollingWidget() = default;

CCaptionBar *CScrollingWidget::captionBar() const
{
    return m_ui->caption;
}

void CScrollingWidget::setServiceStates(const ConnectionTable &services)
{
    m_services = services;
    // Cleared first, so that a table without a disconnected service ends an earlier alarm.
    m_alarm = false;
    for (const ConnectionInfo &info : qAsConst(m_services)) {
        if (info.status == ConnectionStatus::Disconnected)
            m_alarm = true;
    }
    update();
}

void CScrollingWidget::popup()
{
    QWidget *primary = CHostContext::instance().primaryWindowWidget();
    if (!primary)
        return;
    m_holdTicks = 0;
    m_currentHeight = 1;
    // An earlier fade leaves the window almost fully transparent, so the opacity has to be full
    // again before show().
    m_fadeOpacity = 1.0;
    setWindowOpacity(1.0);

    const QRect area = primary->geometry();
    // With the primary window's right at 999 and bottom at 799, the target is (698, 576) and the
    // counted top starts at 776. The window is shown at 775, which is also where the first tick
    // puts it, and 200 ticks bring it to 576.
    m_currentTop = area.bottom() - 23;
    resize(ToastWidth, 1);
    m_target = QPoint(area.right() - ToastWidth - 1, area.bottom() - 223);
    move(m_target.x(), area.bottom() - 24);
    show();
    m_riseTimer->start(RiseIntervalMs);
}

// Each tick lifts the top and adds to the height by one pixel, so the bottom edge stands still
// while the toast slides out. The height is full after 199 ticks; the last one only moves the
// window and ends the rise, about a second after popup().
void CScrollingWidget::onRiseTimer()
{
    --m_currentTop;
    if (m_currentHeight != FullHeight) {
        ++m_currentHeight;
        resize(ToastWidth, m_currentHeight);
    }
    move(m_target.x(), m_currentTop);
    if (m_currentTop <= m_target.y()) {
        m_riseTimer->stop();
        if (!m_stay)
            m_holdTimer->start(HoldIntervalMs);
    }
}

void CScrollingWidget::onHoldTimer()
{
    // The test is for equality, so the count has to start at 0, as popup() leaves it.
    if (++m_holdTicks == HoldTicks) {
        m_holdTimer->stop();
        m_fadeTimer->start(FadeIntervalMs);
    }
}

void CScrollingWidget::onFadeTimer()
{
    // The timer keeps running under the mouse, so the fade starts over from full opacity once the
    // mouse has left.
    if (m_hovered) {
        m_fadeOpacity = 1.0;
        setWindowOpacity(1.0);
        return;
    }
    // Ten subtractions of 0.1 leave a tiny positive remainder in binary floating point, so it is
    // the eleventh tick that closes the toast, about 2.2 seconds into the fade.
    m_fadeOpacity -= 0.1;
    if (m_fadeOpacity <= 0.0) {
        m_fadeTimer->stop();
        close();
    } else {
        setWindowOpacity(m_fadeOpacity);
    }
}

void CScrollingWidget::reposition()
{
    QWidget *primary = CHostContext::instance().primaryWindowWidget();
    if (!primary)
        return;
    const QRect area = primary->geometry();
    m_target = QPoint(area.right() - width() - 1, area.bottom() - 223);
    resize(ToastWidth, FullHeight);
    move(m_target);
}

bool CScrollingWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves of the primary window count, and only while the toast is visible. The base result
    // is returned, so the move still reaches the window itself.
    if (event->type() == QEvent::Move && isVisible() && watched == CHostContext::instance().primaryWindowWidget())
        reposition();
    return QWidget::eventFilter(watched, event);
}

void CScrollingWidget::enterEvent(QEvent *event)
{
    m_hovered = true;
    QWidget::enterEvent(event);
}

void CScrollingWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    QWidget::leaveEvent(event);
}

void CScrollingWidget::closeEvent(QCloseEvent *event)
{
    // The toast can be closed in the middle of a fade; without the stop, later ticks would go on
    // lowering the opacity and call close() again.
    m_fadeTimer->stop();
    event->accept();
    emit SignalWidgetClose();
}

QString CScrollingWidget::headline() const
{
    return m_alarm ? tr("系统发生异常") : tr("系统工作正常");
}

// An unknown service type, or a status other than the two handled here, gives an empty string.
QString CScrollingWidget::serviceText(int connectionType, int status)
{
    if (status == ConnectionStatus::Connected) {
        switch (connectionType) {
        case ConnectionType::Quote: return tr("行情服务：正常");
        case ConnectionType::Trade: return tr("交易服务：正常");
        case ConnectionType::TradePush: return tr("交易推送服务：正常");
        default: return QString();
        }
    }
    if (status == ConnectionStatus::Disconnected) {
        switch (connectionType) {
        case ConnectionType::Quote: return tr("行情服务：已断开");
        case ConnectionType::Trade: return tr("交易服务：已断开");
        case ConnectionType::TradePush: return tr("交易推送服务：已断开");
        default: return QString();
        }
    }
    return QString();
}

void CScrollingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QString colour = QStringLiteral("WHITE");
    const QString font = QStringLiteral("Stock");
    skin.fillRect(&painter, rect(), QStringLiteral("CScrollingWidgetBg"));
    const QRect inner = rect().adjusted(5, 5, -5, -5);

    if (!m_stay) {
        const QRect line(inner.left(), 40, inner.width(), RowHeight);
        skin.drawText(&painter, line, Qt::AlignCenter, colour, font, m_message);
        return;
    }

    const QRect head(QPoint(25, 35), QPoint(inner.right(), 35 + RowHeight - 1));
    skin.drawText(&painter, head, Qt::AlignLeft | Qt::AlignVCenter, colour, font, headline());

    // Rows start at 70, 100 and 130. At full height the footer begins at 170, so three rows fit
    // above it and a fourth, from 160 to 189, would run into it.
    int top = 70;
    for (auto it = m_services.constBegin(); it != m_services.constEnd(); ++it) {
        const ConnectionInfo &info = it.value();
        QString image;
        if (info.status == ConnectionStatus::Connected)
            image = QStringLiteral("GreenCheck");
        else if (info.status == ConnectionStatus::Disconnected)
            image = QStringLiteral("RedCross");
        if (!image.isEmpty()) {
            const QRect icon(75, top, RowHeight, RowHeight);
            skin.drawImage(&painter, QRectF(icon.adjusted(7, 7, -7, -7)), image, 1, 0, false, false);
            const QRect text(QPoint(105, top), QPoint(inner.right(), top + RowHeight - 1));
            skin.drawText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, colour, font,
                          serviceText(it.key(), info.status));
        }
        // Advances for a service without an icon as well, which leaves its row blank.
        top += RowHeight;
    }

    // The footer hangs from the bottom edge, which lies above the rows while the window is still
    // growing; at height 1 it would start at -29.
    if (m_currentHeight == FullHeight) {
        const QRect footer(0, height() - RowHeight, width(), RowHeight);
        skin.drawLine(&painter, QStringLiteral("CScrollingWidgetLine"), footer.topLeft(), footer.topRight(),
                      Qt::SolidLine, 2.0);
        if (m_alarm) {
            const QRect text(QPoint(25, footer.top()), footer.bottomRight());
            skin.drawText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, colour, font, tr("正在尝试重新连接"));
        }
    }
}

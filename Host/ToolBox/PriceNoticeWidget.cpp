/*
 * Lists fired price notices in a small popup that hides itself after a while. A bus message names
 * a notice by uID; onMessageReceived looks it up in the system configuration, appends its texts to
 * m_lines and pops the window up. m_first is the index of the upper line shown and is kept equal
 * to the scroll bar's value, whether the bar or the wheel moves it. paintEvent draws two lines
 * from m_first on and records in m_listRect the area in which the wheel scrolls. loadFiredNotices
 * fills the same list from the stored notices without showing the window.
 */
#include "ToolBox/PriceNoticeWidget.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/WindowHelper.h"

#include <Skin.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

namespace {

const int kWidth = 251;
const int kHeight = 171;
// Distance of the window's top from the main window's bottom edge while it follows it.
const int kFollowOffset = 194;
const int kHideAfterMs = 10000;
const int kVisibleLines = 2;
const int kTextIndent = 5;

} // namespace

PriceNoticeWidget::PriceNoticeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_PriceNoticeWidget)
{
    setWindowFlags((windowFlags() | Qt::FramelessWindowHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    ui->setupUi(this);
    setWindowTitle(tr("消息"));
    ui->caption->setMoveMode(CCaptionBar::FixedWindow);
    setFixedSize(kWidth, kHeight);
    ui->verticalScrollBar->hide();

    // The followed window is set here and nowhere else, so the primary window has to exist before
    // this object does. popUp looks the window up afresh to find the screen.
    m_mainWindow = CHostContext::instance().primaryWindowWidget();
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);

    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(QByteArrayLiteral("ToolBoxSet"), QByteArrayLiteral("PriceNotice"));
    connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &PriceNoticeWidget::onMessageReceived);
    connect(ui->verticalScrollBar, &QScrollBar::valueChanged, this, &PriceNoticeWidget::setScrollValue);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kHideAfterMs);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

PriceNoticeWidget::~PriceNoticeWidget()
{
    m_endPoint.disconnect();
    delete ui;
}

PriceNoticeWidget *PriceNoticeWidget::instance()
{
    // The pointer turns null by itself when deleteLater destroys the window, so it cannot dangle.
    static QPointer<PriceNoticeWidget> window;
    if (!window) {
        window = new PriceNoticeWidget;
        // A top-level window must go before the application object does.
        connect(qApp, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
    }
    return window.data();
}

QString PriceNoticeWidget::stockText(const Quillon::PriceNotice &notice)
{
    const Quillon::tagCodeWithName &stock = notice.stock;
    // The length is capped at the array's size, so a name or code that fills its array without a
    // terminating zero is not read past the end.
    const QString name = QString::fromUtf8(stock.name, int(qstrnlen(stock.name, sizeof stock.name)));
    const QString code = QString::fromUtf8(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
    // Gives the name followed by the code in brackets. The code alone goes through arg(), so a
    // percent sign in the name is left as it is.
    return name + QStringLiteral("(%1)").arg(code);
}

QString PriceNoticeWidget::conditionText(const Quillon::PriceNotice &notice)
{
    // A price of 12.5 with 2 decimals reads "12.50". A condition other than the two below shows
    // the bare price.
    QString price = QString::number(notice.price, 'f', notice.decimals);
    if (notice.condition == Quillon::PriceRisesTo)
        return tr("价格上涨到%1").arg(price);
    if (notice.condition == Quillon::PriceFallsTo)
        return tr("价格下跌到%1").arg(price);
    return price;
}

QString PriceNoticeWidget::formatTime(const Quillon::PriceNotice &notice)
{
    return packedToDateTime(notice.fireTime).toString(QStringLiteral("hh:mm:ss"));
}

void PriceNoticeWidget::onMessageReceived(const QByteArray &topic, const QByteArray &payload)
{
    // A payload that does not parse gives a null document, which isObject() rejects along with
    // arrays.
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject() || topic != "PriceNotice")
        return;
    const QJsonObject message = document.object();
    if (message.value(QStringLiteral("cmd")).toString() != QLatin1String("PriceNoticed"))
        return;
    const QString uID = message.value(QStringLiteral("uID")).toString();
    const Quillon::PriceNotice notice = CHostContext::instance().systemConfig().getPriceNotice(uID);
    // A notice removed since it fired has nothing left to show.
    if (notice.uID.isEmpty() || notice.uID != uID.toUtf8())
        return;
    // The time text comes from the message here, whereas loadFiredNotices formats the stored
    // fireTime.
    appendLine({stockText(notice), conditionText(notice), message.value(QStringLiteral("time")).toString()});
    popUp(true);
}

void PriceNoticeWidget::appendLine(const PriceNoticeLine &line)
{
    m_lines.append(line);
    updateScrollBar();
    update();
}

void PriceNoticeWidget::updateScrollBar()
{
    // The last line can be scrolled up to the first slot: 5 lines give a range of 0 to 4. An empty
    // list gives 0 to 0, and the bar appears from the third line on.
    ui->verticalScrollBar->setRange(0, qMax(0, m_lines.size() - 1));
    ui->verticalScrollBar->setVisible(m_lines.size() > kVisibleLines);
}

void PriceNoticeWidget::loadFiredNotices()
{
    for (const Quillon::PriceNotice &notice : qAsConst(CHostContext::instance().systemConfig().getPriceNotice())) {
        // Lines go straight into m_lines, so the bar and the repaint are handled once after the
        // loop. Nothing here clears the list: a second call adds the same notices again.
        if (notice.noticed)
            m_lines.append({stockText(notice), conditionText(notice), formatTime(notice)});
    }
    updateScrollBar();
    update();
}

void PriceNoticeWidget::popUp(bool startTimer)
{
    if (isVisible()) {
        raise();
    } else {
        QWidget *main = CHostContext::instance().primaryWindowWidget();
        QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            // Both edges count from the last pixel of the area: with right() 2559 and bottom()
            // 1399 the window goes to 2307, 1228.
            move(available.right() - width() - 1, available.bottom() - kHeight);
        }
        show();
    }
    // Starting a running timer begins its ten seconds anew, so a later notice keeps the window up
    // longer. Without startTimer a running countdown goes on unchanged.
    if (startTimer)
        m_hideTimer->start();
}

void PriceNoticeWidget::setScrollValue(int value)
{
    // The bar's valueChanged ends here, also when wheelEvent sets the bar; m_first then already
    // has that value.
    m_first = value;
    update();
}

void PriceNoticeWidget::followMainWindow()
{
    if (!m_mainWindow)
        return;
    resize(kWidth, kHeight);
    const QRect frame = m_mainWindow->geometry();
    // With the main window's bottom() at 1039 the top goes to 845, and the 171 rows end at 1015,
    // which is 24 above that edge.
    move(frame.right() - width() - 1, frame.bottom() - kFollowOffset);
}

bool PriceNoticeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Move && isVisible())
        followMainWindow();
    // The event is passed on, so the main window still handles its own move.
    return QWidget::eventFilter(watched, event);
}

void PriceNoticeWidget::wheelEvent(QWheelEvent *event)
{
    // A notch of 120 gives 8 and one of -120 gives -8; either moves the list by a single line.
    const int step = event->angleDelta().y() * 8 / 120;
    // m_listRect is empty until the first paint, so the wheel does nothing before that.
    if (!m_listRect.contains(event->position()))
        return;
    if (step <= 0) {
        // The bar's maximum is the last index, so m_first stays within the list.
        if (m_first + 1 <= ui->verticalScrollBar->maximum())
            ++m_first;
    } else if (m_first - 1 >= 0) {
        --m_first;
    }
    ui->verticalScrollBar->setValue(m_first);
    update();
}

void PriceNoticeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    skin.fillRect(&painter, QRectF(rect()), QStringLiteral("PanelCaption"));

    QRect list = ui->horizontalLayout->contentsRect();
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // whenever the whole window is not shown.
    if (!ui->verticalScrollBar->isHidden())
        list.setRight(list.right() - ui->verticalScrollBar->width());
    m_listRect = QRectF(list);
    const int half = list.height() / 2;

    // The slot is the upper half first and is moved down at the end of each round. For a list 120
    // high at top 0, half is 60: the first slot runs from 0 to 59, the second from 61 to 119.
    QRectF slot(m_listRect);
    slot.setBottom(slot.bottom() - (half + 1));
    for (int i = 0; i < kVisibleLines; ++i) {
        const int index = m_first + i;
        // Scrolled to the last line, the second slot has no line and stays empty.
        if (index < 0 || index >= m_lines.size())
            break;
        const PriceNoticeLine &line = m_lines.at(index);
        // The slot is cut into quarters: the stock sits at the bottom of the upper left one and
        // the condition at the top of the lower left one, so the two texts meet in the middle. The
        // time is level with the stock on the right.
        const double w = slot.width() / 2;
        const double h = slot.height() / 2;
        skin.drawText(&painter, QRectF(slot.left() + kTextIndent, slot.top(), w, h), Qt::AlignLeft | Qt::AlignBottom,
                      QStringLiteral("WHITE"), QStringLiteral("Stock"), line.stock);
        skin.drawText(&painter, QRectF(slot.left() + kTextIndent, slot.top() + h, w, h), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("WHITE"), QStringLiteral("Stock"), line.condition);
        skin.drawText(&painter, QRectF(slot.left() + w, slot.top(), w, h), Qt::AlignHCenter | Qt::AlignBottom,
                      QStringLiteral("WHITE"), QStringLiteral("Stock"), line.time);
        slot.setTop(slot.top() + half + 1);
        slot.setBottom(slot.bottom() + half);
    }
}

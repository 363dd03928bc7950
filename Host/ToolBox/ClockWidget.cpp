/*
 * Draws the quote server's time in a small frameless window and loops a warning sound while an
 * alarm is on. A half-second timer stores the server time in m_time and asks for a repaint;
 * paintEvent draws that stored value. setAlarm sets the flag and starts the ten-second timer,
 * while popUp is what starts the sound, so setAlarm(true) has to come before popUp for the alarm
 * to be heard. After followPrimaryWindow the visible window also moves along with the primary main
 * window.
 */
#include "ToolBox/ClockWidget.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"

#include <Quillon/QuillonFunctions.h>
#include <Skin.h>

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

const int kWidth = 251;
const int kHeight = 171;
const int kFollowOffset = 194;
const int kTickMs = 500;
const int kAlarmMs = 10000;
// The caption's move mode of this window; the bar moves the window in it as in MoveWindow.
const int kCaptionMoveMode = 3;

QDate serverDate(int yyyymmdd)
{
    // 20240315 splits into 2024, 3 and 15; 0 splits into three zeros, which QDate treats as
    // invalid.
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

} // namespace

CClockWidget::CClockWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_CClockWidget)
{
    setWindowFlags((windowFlags() | Qt::FramelessWindowHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    ui->setupUi(this);
    setWindowTitle(tr("小时钟"));
    setFixedSize(kWidth, kHeight);
    ui->caption->setLogo(QStringLiteral("Clock"));
    ui->caption->setMoveMode(kCaptionMoveMode);

    const int date = Quillon::GetHQServerDate();
    ui->label_TimeZone->setText(tr("北京(CN)"));
    ui->label_Date->setText(dateText(date));
    ui->label_Week->setText(weekText(date));

    m_sound.setSource(QUrl(QStringLiteral("qrc:///ClockWarning.wav")));
    m_sound.setVolume(1.0);
    // The sound has no end of its own: onAlarmTimeout stops it.
    m_sound.setLoopCount(QSoundEffect::Infinite);

    m_tickTimer = new QTimer(this);
    m_tickTimer->setInterval(kTickMs);
    connect(m_tickTimer, &QTimer::timeout, this, &CClockWidget::updateTime);
    m_tickTimer->start();
    m_alarmTimer = new QTimer(this);
    m_alarmTimer->setSingleShot(true);
    connect(m_alarmTimer, &QTimer::timeout, this, &CClockWidget::onAlarmTimeout);
    // Fills m_time now, so that the first paint does not have to wait for a tick.
    updateTime();
}

CClockWidget::~CClockWidget()
{
    delete ui;
}

QString CClockWidget::dateText(int yyyymmdd)
{
    return serverDate(yyyymmdd).toString(QStringLiteral("yyyy-MM-dd"));
}

QString CClockWidget::weekText(int yyyymmdd)
{
    const QDate date = serverDate(yyyymmdd);
    // dayOfWeek() is 0 for an invalid date and would index the names at -1.
    if (!date.isValid())
        return QStringLiteral("--");
    const QString names[] = {tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"),
                             tr("星期五"), tr("星期六"), tr("星期日")};
    return names[date.dayOfWeek() - 1];
}

void CClockWidget::updateTime()
{
    m_time = Quillon::GetHQServerTime();
    update();
}

void CClockWidget::popUp()
{
    if (isVisible()) {
        raise();
    } else {
        QWidget *main = CHostContext::instance().primaryWindowWidget();
        QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            // For an available area of 1920 by 1040 at the origin, right() is 1919 and bottom()
            // 1039, so the window goes to 1667, 868.
            move(available.right() - width() - 1, available.bottom() - kHeight);
        }
        show();
    }
    if (m_alarm)
        m_sound.play();
}

void CClockWidget::setAlarm(bool on)
{
    // Setting the same state again returns before the timer is touched, so it does not prolong a
    // running alarm.
    if (on == m_alarm)
        return;
    m_alarm = on;
    update();
    m_alarmTimer->start(kAlarmMs);
}

void CClockWidget::onAlarmTimeout()
{
    if (m_alarm) {
        m_alarm = false;
        if (m_sound.isPlaying())
            m_sound.stop();
    }
    update();
}

void CClockWidget::followPrimaryWindow()
{
    // The filter comes off the earlier window first; otherwise that window would go on sending its
    // events here after the primary window has changed.
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_mainWindow = CHostContext::instance().primaryWindowWidget();
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);
}

bool CClockWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Move && isVisible()) {
        resize(kWidth, kHeight);
        const QRect frame = m_mainWindow->geometry();
        move(frame.right() - width() - 1, frame.bottom() - kFollowOffset);
    }
    return QWidget::eventFilter(watched, event);
}

void CClockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    skin.fillRect(&painter, QRectF(rect()), QStringLiteral("PanelCaption"));
    const QRect labels = ui->horizontalLayout->contentsRect();
    skin.fillRect(&painter, QRectF(labels), QStringLiteral("FrameCaption"));
    // The time is centred between the caption and the label row. With a caption bottom of 29 and
    // labels from 140, the band starts at 30 and is 110 high.
    const QRectF band(0, ui->caption->geometry().bottom() + 1, width(),
                      labels.top() - ui->caption->geometry().bottom() - 1);
    // The alarm shows in the skin's rising colour.
    skin.drawText(&painter, band, Qt::AlignCenter, m_alarm ? QStringLiteral("UP") : QStringLiteral("WHITE"),
                  QStringLiteral("ClockTime"), m_time.toString(QStringLiteral("hh:mm:ss")));
}

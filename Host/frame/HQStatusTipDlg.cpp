/*
 * Draws a small frameless window that tells whether quotes are connected. setConnected() stores
 * the state and its text, while popup() slides the window up from the bottom right of the screen
 * and starts a wait. When the wait ends, fadeOut() turns the window transparent and
 * onFadeFinished() hides it; the close button ends the wait and hides it at once.
 */
#include "frame/HQStatusTipDlg.h"

#include "widgets/ImageButton.h"

#include <Skin.h>

#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
const int kRiseMs = 1000;
const int kWaitMs = 5000;
const int kFadeMs = 1000;
const int kTextTop = 40;
const int kImageTop = 75;
} // namespace

HQStatusTipDlg::HQStatusTipDlg(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HQStatusTipDlg"));
    resize(251, 173);
    setWindowTitle(tr("HQStatusTipDlg"));
    m_closeButton = new CImageButton(this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setGeometry(230, 10, 12, 12);
    m_closeButton->setText(tr("X"));

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_closeButton->setImage(QStringLiteral("CloseBtn"), CImageButton::SingleFrame, false, false);
    connect(m_closeButton, &QPushButton::clicked, this, &HQStatusTipDlg::onCloseClicked);
}

HQStatusTipDlg::~HQStatusTipDlg() = default;

// True means the state changed and a repaint was asked for; raising the window is left to popup().
bool HQStatusTipDlg::setConnected(bool connected)
{
    if (connected == m_connected)
        return false;
    m_connected = connected;
    m_text = connected ? tr("行情已连接") : tr("行情已断开");
    update();
    return true;
}

void HQStatusTipDlg::popup()
{
    QScreen *where = screen();
    const QRect area = where ? where->availableGeometry() : QRect();
    // Starts just at the bottom edge and rises by its own height: with an available area of 1920
    // by 1040 at the origin, right() is 1919 and bottom() 1039, so x is 1668 and y goes from 1039
    // to 866.
    move(area.right() - width(), area.bottom());
    // A finished fade leaves the opacity at 0, so without this the next popup would be invisible.
    setWindowOpacity(1.0);
    // A fade still running would hide the toast that was just raised again.
    if (m_fade) {
        m_fade->stop();
        delete m_fade;
    }
    if (m_rise) {
        m_rise->stop();
        delete m_rise;
    }
    show();

    m_rise = new QPropertyAnimation(this, "pos", this);
    m_rise->setDuration(kRiseMs);
    m_rise->setStartValue(pos());
    m_rise->setEndValue(QPoint(area.right() - width(), area.bottom() - height()));
    m_rise->start();

    // A wait already running is kept, not started anew: raised again after 3 s, the window fades 2
    // s later. The wait also covers the rise, which leaves about 4 s at rest.
    if (m_waitTimer)
        return;
    m_waitTimer = new QTimer(this);
    connect(m_waitTimer, &QTimer::timeout, this, &HQStatusTipDlg::fadeOut);
    m_waitTimer->start(kWaitMs);
}

void HQStatusTipDlg::stopWait()
{
    if (!m_waitTimer)
        return;
    m_waitTimer->stop();
    disconnect(m_waitTimer, nullptr, this, nullptr);
    // fadeOut() gets here from this timer's own timeout signal, so the timer must outlive the
    // call.
    m_waitTimer->deleteLater();
    m_waitTimer = nullptr;
}

void HQStatusTipDlg::fadeOut()
{
    stopWait();
    if (m_fade) {
        m_fade->stop();
        delete m_fade;
    }
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    // Stopping a fade before its end does not emit finished, so a popup() that interrupts one is
    // not hidden by onFadeFinished().
    connect(m_fade, &QPropertyAnimation::finished, this, &HQStatusTipDlg::onFadeFinished);
    m_fade->start();
}

void HQStatusTipDlg::onCloseClicked()
{
    stopWait();
    hide();
}

void HQStatusTipDlg::onFadeFinished()
{
    delete m_rise;
    // The fade is still inside its finished signal.
    if (m_fade)
        m_fade->deleteLater();
    m_fade = nullptr;
    // A transparent window would still take clicks.
    hide();
}

void HQStatusTipDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    skin.fillRect(&painter, QRectF(rect()), QStringLiteral("HqStatusDlgBg"));
    skin.drawText(&painter, QRectF(0, kTextTop, width(), height() - kTextTop), Qt::AlignHCenter | Qt::AlignTop,
                  QStringLiteral("HqStatusDlgTxt"), QStringLiteral("Title"), m_text);
    // Both images are placed by the size of the connected one, so they sit alike.
    const QSize image = skin.GetBitmapSize(QStringLiteral("HqConnect"));
    const double area = height() - kImageTop;
    // Centred across the window and in the space below kImageTop: an image of 51 by 60 in the 251
    // by 173 window lands at x 100 and y 75 + (98 - 60) / 2 = 94.
    const QPoint at(int((width() - image.width()) / 2.0), int(kImageTop + (area - image.height()) / 2.0));
    skin.drawImage(&painter, QPointF(at), m_connected ? QStringLiteral("HqConnect") : QStringLiteral("HqDisconnect"), 1,
                   0, false, false);
}

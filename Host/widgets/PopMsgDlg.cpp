/*
 * Runs a toast through slide, stay and fade. popup() starts the slide and the stay timer together,
 * the timer calls fadeOut(), and the end of the fade leads to onFadeFinished(), which closes the
 * dialog; the close button cuts this short. The timer and animations sit in QPointers, which turn
 * null on deletion and so also tell whether a step exists.
 */
#include "widgets/PopMsgDlg.h"

#include "widgets/ImageButton.h"

#include <Skin.h>

#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
const int kSlideMs = 1000;
// Counted from popup(), not from the end of the slide, so the toast rests for about 4 of these 5
// seconds.
const int kStayMs = 5000;
const int kFadeMs = 1000;
const int kTextTop = 40;
const int kPictureTop = 75;
} // namespace

CPopMsgDlg::CPopMsgDlg(const QString &text, const QString &imageName, QWidget *parent)
    : QDialog(parent)
    , m_text(text)
    , m_imageName(imageName)
{
    setObjectName(QStringLiteral("CPopMsgDlg"));
    resize(265, 183);
    setWindowTitle(tr("CPopMsgDlg"));
    m_closeButton = new CImageButton(this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setGeometry(240, 10, 16, 16);
    m_closeButton->setText(tr("PushButton"));

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_closeButton->setImage(QStringLiteral("CloseBtn"), CImageButton::SingleFrame, false, false);
    connect(m_closeButton, &QPushButton::clicked, this, &CPopMsgDlg::onCloseClicked);
}

CPopMsgDlg::~CPopMsgDlg() = default;

// QRect::right() and bottom() give the last pixel inside. For a 1920 by 1040 work area at the
// origin and a 265 by 183 toast, the start is (1654, 1039) and the rest position (1654, 856).
QPoint CPopMsgDlg::startPosition(const QRect &workArea, const QSize &size)
{
    return QPoint(workArea.right() - size.width(), workArea.bottom());
}

QPoint CPopMsgDlg::restPosition(const QRect &workArea, const QSize &size)
{
    return QPoint(workArea.right() - size.width(), workArea.bottom() - size.height());
}

// Centres the picture in the band below kPictureTop and drops fractions. For a 265 by 183 toast
// and an 80 by 60 picture, x is 92.5 cut to 92 and y is 75 + (108 - 60) / 2 = 99.
QPoint CPopMsgDlg::picturePosition(const QSize &toast, const QSize &picture)
{
    const double band = toast.height() - kPictureTop;
    const double x = (toast.width() - picture.width()) / 2.0;
    const double y = kPictureTop + (band - picture.height()) / 2.0;
    return QPoint(int(x), int(y));
}

void CPopMsgDlg::popup()
{
    QScreen *where = screen();
    const QRect workArea = where ? where->availableGeometry() : QRect();
    move(startPosition(workArea, size()));
    // An earlier fade may have left the opacity at 0.
    setWindowOpacity(1.0);
    show();

    // A second popup while sliding replaces the running slide instead of racing it.
    if (m_slide) {
        m_slide->stop();
        delete m_slide;
    }
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(pos());
    m_slide->setEndValue(QPoint(pos().x(), workArea.bottom() - height()));
    m_slide->start();

    // A second popup during the stay keeps the first timer, so it does not prolong the stay.
    if (m_stayTimer)
        return;
    m_stayTimer = new QTimer(this);
    connect(m_stayTimer, &QTimer::timeout, this, &CPopMsgDlg::fadeOut);
    m_stayTimer->start(kStayMs);
}

void CPopMsgDlg::fadeOut()
{
    if (m_stayTimer) {
        m_stayTimer->stop();
        disconnect(m_stayTimer, &QTimer::timeout, this, &CPopMsgDlg::fadeOut);
        delete m_stayTimer;
    }
    if (m_fade)
        return;
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->start();
    // Connecting after start() is in time: the fade has a duration, so it finishes later, from the
    // event loop.
    connect(m_fade, &QPropertyAnimation::finished, this, &CPopMsgDlg::onFadeFinished);
}

void CPopMsgDlg::onFadeFinished()
{
    delete m_slide;
    // The fade is still inside its finished signal: let it go when control returns.
    if (m_fade)
        m_fade->deleteLater();
    m_fade = nullptr;
    // Also deletes the dialog if Qt::WA_DeleteOnClose is set.
    accept();
}

void CPopMsgDlg::onCloseClicked()
{
    // Keeps the timer from starting a fade on a toast already closed.
    if (m_stayTimer) {
        m_stayTimer->stop();
        disconnect(m_stayTimer, &QTimer::timeout, this, &CPopMsgDlg::fadeOut);
    }
    hide();
    accept();
}

void CPopMsgDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    skin.fillRect(&painter, QRectF(rect()), QStringLiteral("HqStatusDlgBg"));
    skin.drawText(&painter, QRectF(0, kTextTop, width(), height() - kTextTop), Qt::AlignHCenter | Qt::AlignTop,
                  QStringLiteral("HqStatusDlgTxt"), QStringLiteral("Title"), m_text);
    // Every toast picture is laid out by the size of "HqConnect", so both pictures sit alike.
    const QPoint at = picturePosition(size(), skin.GetBitmapSize(QStringLiteral("HqConnect")));
    skin.drawImage(&painter, QPointF(at), m_imageName, 1, 0, false, false);
}

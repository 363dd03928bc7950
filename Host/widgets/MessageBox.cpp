/*
 * Builds a message box on a form with six button places and waits for its answer. Both
 * constructors take the same path: setUpBox() fills in icon, text and title and works out a size,
 * placeButton() fills the places from the left, and finishBox() hides the rest, starts a countdown
 * if one is asked for and sets the final size. They differ in the source of order and labels: a
 * flag set follows standardOrder() with standard labels, a list keeps its own order and may bring
 * its own texts. A click or the end of the countdown finishes the dialog with the button's integer
 * value.
 */
#include "widgets/MessageBox.h"

#include "core/HostContext.h"

#include <Skin.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimerEvent>

namespace {
// Must match place(): finishBox() uses the pointer for every index below this count without a null
// check.
const int kPlaceCount = 6;

// Buttons that take the default when placed; the last one placed keeps it.
bool makesItselfDefault(QMessageBox::StandardButton button)
{
    return button == QMessageBox::Ok || button == QMessageBox::Save || button == QMessageBox::Open
           || button == QMessageBox::Yes;
}
} // namespace

const QList<QMessageBox::StandardButton> &CMessageBox::standardOrder()
{
    // A flag missing here gets no button from either constructor, and one added here needs a label
    // in standardLabel() too.
    static const QList<QMessageBox::StandardButton> order = {
        QMessageBox::Ok,     QMessageBox::Save,           QMessageBox::SaveAll, QMessageBox::Open,
        QMessageBox::Yes,    QMessageBox::YesToAll,       QMessageBox::No,      QMessageBox::NoToAll,
        QMessageBox::Abort,  QMessageBox::Retry,          QMessageBox::Ignore,  QMessageBox::Close,
        QMessageBox::Cancel, QMessageBox::Discard,        QMessageBox::Help,    QMessageBox::Apply,
        QMessageBox::Reset,  QMessageBox::RestoreDefaults};
    return order;
}

QString CMessageBox::standardLabel(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return tr("确定");
    case QMessageBox::Save: return tr("保存");
    case QMessageBox::SaveAll: return tr("全部保存");
    case QMessageBox::Open: return tr("打开");
    case QMessageBox::Yes: return tr("是");
    case QMessageBox::YesToAll: return tr("全是");
    case QMessageBox::No: return tr("否");
    case QMessageBox::NoToAll: return tr("全否");
    case QMessageBox::Abort: return tr("终止");
    case QMessageBox::Retry: return tr("重试");
    case QMessageBox::Ignore: return tr("忽略");
    case QMessageBox::Close: return tr("关闭");
    case QMessageBox::Cancel: return tr("取消");
    case QMessageBox::Discard: return tr("放弃");
    case QMessageBox::Help: return tr("帮助");
    case QMessageBox::Apply: return tr("应用");
    case QMessageBox::Reset: return tr("重置");
    case QMessageBox::RestoreDefaults: return tr("还原默认值");
    // NoButton or a combination of flags has no label of its own and gives an empty string.
    default: return QString();
    }
}

CMessageBox::CMessageBox(QWidget *parent, int iconCode, const QString &text, const QString &title,
                         QMessageBox::StandardButtons buttons, int countdownSeconds)
    : QDialog(parent)
{
    const QSize size = setUpBox(iconCode, text, title);
    int placed = 0;
    // The position follows standardOrder(), not the way the caller wrote the flags: Cancel | Yes |
    // No places Yes, No, Cancel on btn1 to btn3. When the six places are full, placeButton()
    // returns false and further flags are dropped.
    for (QMessageBox::StandardButton flag : standardOrder()) {
        if (!buttons.testFlag(flag))
            continue;
        if (placeButton(placed, flag, standardLabel(flag)))
            ++placed;
    }
    finishBox(size, placed, countdownSeconds);
}

CMessageBox::CMessageBox(QWidget *parent, int iconCode, const QString &text, const QString &title,
                         const QList<QMessageBox::StandardButton> &buttons, const QStringList &texts,
                         int countdownSeconds)
    : QDialog(parent)
{
    const QSize size = setUpBox(iconCode, text, title);
    int placed = 0;
    for (QMessageBox::StandardButton element : buttons) {
        for (QMessageBox::StandardButton flag : standardOrder()) {
            // An element may combine several flags and then yields several buttons, so texts are
            // counted by buttons placed, not by elements. With {Ok | Cancel, Help}, texts 0, 1 and
            // 2 go to Ok, Cancel and Help. NoButton matches no flag and uses up no text.
            if ((int(element) & int(flag)) != int(flag))
                continue;
            // A caller that gives fewer texts than buttons still gets readable buttons.
            const QString label = placed < texts.size() ? texts.at(placed) : standardLabel(flag);
            if (placeButton(placed, flag, label))
                ++placed;
        }
    }
    finishBox(size, placed, countdownSeconds);
}

CMessageBox::~CMessageBox() = default;

QSize CMessageBox::setUpBox(int iconCode, const QString &text, const QString &title)
{
    setupUi(this);
    // The caption bar was built from the plain dialog's flags (title, menu, close),
    // so it shows logo, title and a close button that rejects the box.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    caption->setFixedHeight(30);

    // SP_CustomBase stands for "no icon" here, as none of the four message icons has that value.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (iconCode) {
    case Information: pixmap = QStyle::SP_MessageBoxInformation; break;
    case Warning: pixmap = QStyle::SP_MessageBoxWarning; break;
    case Critical: pixmap = QStyle::SP_MessageBoxCritical; break;
    case Question: pixmap = QStyle::SP_MessageBoxQuestion; break;
    default: break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(extent, extent));
    } else {
        icon->hide();
    }

    // Texts come from web pages and the trade library too: never let them carry markup.
    msg->setTextFormat(Qt::PlainText);
    msg->setText(text);
    msg->adjustSize();
    QSize size = msg->sizeHint();
    // Room for margins and icon is added to the text's own size. A text of 300x20 with an icon
    // gives 500x120, without one 460x100; finishBox() adds another 25 to the height when there are
    // buttons.
    if (iconCode != NoIcon)
        size += QSize(200, 100);
    else
        size += QSize(160, 80);

    setWindowTitle(title);
    caption->update();
    return size;
}

QPushButton *CMessageBox::place(int index) const
{
    switch (index) {
    case 0: return btn1;
    case 1: return btn2;
    case 2: return btn3;
    case 3: return btn4;
    case 4: return btn5;
    case 5: return btn6;
    default: return nullptr;
    }
}

bool CMessageBox::placeButton(int index, QMessageBox::StandardButton button, const QString &label)
{
    QPushButton *target = place(index);
    if (!target)
        return false;
    target->setText(label);
    if (makesItselfDefault(button))
        target->setDefault(true);
    // The value becomes the dialog's result. The standard flags are neither 0 nor 1, so a click
    // cannot be mistaken for a rejected box, and done() emits finished() without accepted() or
    // rejected().
    const int value = int(button);
    connect(target, &QPushButton::clicked, this, [this, value] { done(value); });
    return true;
}

void CMessageBox::finishBox(QSize size, int placed, int countdownSeconds)
{
    for (int i = placed; i < kPlaceCount; ++i)
        place(i)->hide();

    m_countdown = countdownSeconds;
    // Zero or a negative number means no countdown. The count replaces the label of btn1, which is
    // the Ok button in a box made by showCountdown(). The timer starts here, when the box is
    // built, not when it is shown.
    if (m_countdown > 0) {
        btn1->setText(tr("确定(%1)").arg(m_countdown));
        btn1->setDefault(true);
        startTimer(1000, Qt::CoarseTimer);
    }

    if (placed > 0)
        size.rheight() += 25;
    resize(size);
    // One wait at a time: modal to one window, a box let the others take input and delete what
    // it returns into.
    setWindowModality(Qt::ApplicationModal);
}

void CMessageBox::timerEvent(QTimerEvent *)
{
    // N is shown at once; the box ends with Ok after exactly N seconds.
    --m_countdown;
    // With 3 seconds the label reads 3 at first, then 2 and 1 after the first two ticks; the third
    // tick reaches 0 and ends the box.
    if (m_countdown < 1) {
        done(QMessageBox::Ok);
        return;
    }
    btn1->setText(tr("确定(%1)").arg(m_countdown));
}

void CMessageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().fillRect(&painter, QRectF(rect()), QStringLiteral("PopupClient"));
}

int CMessageBox::showMessage(QWidget *parent, int icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    return showMessageWithTitle(parent, icon, text, QCoreApplication::applicationName(), buttons);
}

int CMessageBox::showMessageWithTitle(QWidget *parent, int icon, const QString &text, const QString &title,
                                      QMessageBox::StandardButtons buttons)
{
    return run(new CMessageBox(parent, icon, text, title, buttons, -1));
}

int CMessageBox::showCountdown(QWidget *parent, int icon, const QString &text, int seconds)
{
    return run(new CMessageBox(parent, icon, text, QCoreApplication::applicationName(), QMessageBox::Ok, seconds));
}

int CMessageBox::question(QWidget *parent, int icon, const QString &text)
{
    // A rejected box returns 0, which is neither Yes nor No, so callers should test for Yes rather
    // than for "not No".
    return showMessage(parent, icon, text, QMessageBox::Yes | QMessageBox::No);
}

int CMessageBox::showCustom(QWidget *parent, int icon, const QString &text, const QString &title,
                            const QList<QMessageBox::StandardButton> &buttons, const QStringList &texts)
{
    return run(new CMessageBox(parent, icon, text, title, buttons, texts, -1));
}

// Takes over `box`, which must have been created with new and must not be used by the caller
// afterwards.
int CMessageBox::run(CMessageBox *box)
{
    // Its parent may go while it waits (a quit that cannot wait), and the box with it.
    const QPointer<CMessageBox> guard(box);
    const int answer = CHostContext::instance().modalWaits().exec(*box);
    // The guard is null if the box went with its parent, and deleting null does nothing. Deleting
    // `box` itself would then free it twice.
    delete guard.data();
    return answer;
}

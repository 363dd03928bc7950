/*
 * Builds a title strip into the window it sits in and drives that window: dragging, minimising,
 * maximising and closing all act on window(). The constructor reads the window's flags once and
 * leaves an item's pointer null when its flag is missing, so later methods test the pointer first.
 * Press, move and release share the pressed, moving and dragged flags, which decide whether a drag
 * moves, restores or maximises the window. An event filter on the window keeps these flags and the
 * maximise button in step with state changes made elsewhere.
 */
#include "widgets/CaptionBar.h"

#include "core/LogCategories.h"
#include "widgets/ImageButton.h"

#include <Skin.h>

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

namespace {
// Qt::Dialog is 0x3 and includes the Qt::Window bit 0x1, so the whole value is compared: a plain
// window gives 0x1 and fails. Qt::Tool (0xb) contains both bits and passes.
bool isDialogType(Qt::WindowFlags flags)
{
    return (flags & Qt::Dialog) == Qt::Dialog;
}
} // namespace

CCaptionBar::CCaptionBar(QWidget *parent)
    : QWidget(parent)
{
    QWidget *win = window();
    const Qt::WindowFlags flags = win->windowFlags();
    m_dialogType = isDialogType(flags);
    setAttribute(Qt::WA_OpaquePaintEvent, m_backgroundVisible);

    m_outerRow = new QHBoxLayout(this);
    m_outerRow->setContentsMargins(9, 0, 9, 0);
    m_outerRow->setSpacing(8);

    if (flags & Qt::WindowSystemMenuHint)
        m_outerRow->addWidget(m_logo = createLogo(QStringLiteral("logo")), 0, Qt::AlignVCenter);

    if (flags & Qt::WindowTitleHint) {
        m_title = new QLabel(this);
        m_title->setFixedHeight(20);
        m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_title->setAlignment(Qt::AlignVCenter);
        m_title->setText(win->windowTitle());
        m_outerRow->addWidget(m_title, 0, Qt::AlignVCenter);
        // Later window title changes overwrite whatever setTitle() put in the label.
        connect(win, &QWidget::windowTitleChanged, m_title, &QLabel::setText);
    }

    // An empty layout holding the owner's place between the title and the window buttons;
    // addButton() and addSpacerItem() fill it later.
    m_ownerArea = new QHBoxLayout();
    m_ownerArea->setSpacing(16);
    m_outerRow->addLayout(m_ownerArea, 0);

    if (flags & Qt::WindowMinimizeButtonHint) {
        m_minimize = createWindowButton(QStringLiteral("/Button/Min"), tr("最小化"), 14);
        m_outerRow->addWidget(m_minimize, 0, Qt::AlignVCenter);
        connect(m_minimize, &QPushButton::clicked, this, &CCaptionBar::onMinimize);
    }

    if (flags & Qt::WindowMaximizeButtonHint) {
        const bool maximized = win->isMaximized();
        m_maximize = createWindowButton(maximized ? QStringLiteral("/Button/Window") : QStringLiteral("/Button/Max"),
                                        maximized ? tr("还原") : tr("最大化"), 14);
        m_outerRow->addWidget(m_maximize, 0, Qt::AlignVCenter);
        connect(m_maximize, &QPushButton::clicked, this, &CCaptionBar::onMaximizeRestore);
    }
    // The drag state must be reset whenever the window ends up maximised, whoever maximised it.
    win->installEventFilter(this);

    if (flags & Qt::WindowCloseButtonHint) {
        m_close = createWindowButton(QStringLiteral("/Button/Close"), tr("关闭"), 15);
        m_outerRow->addWidget(m_close, 0, Qt::AlignVCenter);
        connect(m_close, &QPushButton::clicked, this, &CCaptionBar::onClose);
    }
}

CImageButton *CCaptionBar::createLogo(const QString &image)
{
    auto *logo = new CImageButton(this);
    logo->setImage(image, CImageButton::SingleFrame, false, true);
    logo->setFlat(true);
    logo->setFixedSize(16, 16);
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    logo->setFocusPolicy(Qt::ClickFocus);
    return logo;
}

CImageButton *CCaptionBar::createWindowButton(const QString &image, const QString &tooltip, int size)
{
    auto *button = new CImageButton(this);
    button->setImages(image, QString(), QString(), QString());
    button->setFixedSize(size, size);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFlat(true);
    button->setToolTip(tooltip);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

void CCaptionBar::setBackgroundVisible(bool visible)
{
    m_backgroundVisible = visible;
    // With its background it fills all of itself: nothing is painted under it first.
    setAttribute(Qt::WA_OpaquePaintEvent, visible);
    update();
}

void CCaptionBar::setTitleVisible(bool visible)
{
    if (!m_title)
        return;
    m_title->setVisible(visible);
    m_ownerArea->update();
}

void CCaptionBar::setLogoVisible(bool visible)
{
    if (!m_logo)
        return;
    m_logo->setVisible(visible);
    m_ownerArea->update();
}

void CCaptionBar::setButtonSpacing(int spacing)
{
    m_ownerArea->setSpacing(spacing);
    m_ownerArea->update();
}

// Adding a widget makes the bar its parent, so the parent test drops a second add of the same
// widget. It also drops a widget created with the bar as parent; pass one with another parent or
// none.
void CCaptionBar::addButton(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    if (!widget || widget->parentWidget() == this)
        return;
    m_ownerArea->addWidget(widget, stretch, alignment);
    m_ownerArea->update();
}

void CCaptionBar::addSpacerItem(QSpacerItem *spacer)
{
    m_ownerArea->addSpacerItem(spacer);
    m_ownerArea->update();
}

void CCaptionBar::setMoveMode(int mode)
{
    m_moveMode = mode;
}

void CCaptionBar::setTitle(const QString &title)
{
    if (m_title)
        m_title->setText(title);
}

// Only fills a gap: a logo already there, from the flags or an earlier call, is kept. Index 0 puts
// the new one before the title.
void CCaptionBar::setLogo(const QString &image)
{
    if (m_logo)
        return;
    m_logo = createLogo(image);
    m_outerRow->insertWidget(0, m_logo, 0, Qt::AlignVCenter);
}

bool CCaptionBar::isPressed() const
{
    return m_pressed;
}

void CCaptionBar::setCloseEnabled(bool enabled)
{
    if (m_close)
        m_close->setEnabled(enabled);
}

void CCaptionBar::setBackgroundKey(const QString &key)
{
    m_backgroundKey = key;
}

// Reads the window type at each call, not m_dialogType, so flags changed after construction count
// here.
QString CCaptionBar::effectiveBackgroundKey() const
{
    if (!m_backgroundKey.isEmpty())
        return m_backgroundKey;
    return isDialogType(window()->windowFlags()) ? QStringLiteral("PopupCaption") : QStringLiteral("FrameCaption");
}

void CCaptionBar::updateMaximizeButton()
{
    if (!m_maximize)
        return;
    if (window()->isMaximized()) {
        m_maximize->setImages(QStringLiteral("/Button/Window"), QString(), QString(), QString());
        m_maximize->setToolTip(tr("还原"));
    } else {
        m_maximize->setImages(QStringLiteral("/Button/Max"), QString(), QString(), QString());
        m_maximize->setToolTip(tr("最大化"));
    }
    m_maximize->setFixedSize(14, 14);
}

// Clearing m_dragged on maximising lets the next MainFrameMove drag restore the window again. The
// event is watched, not consumed.
bool CCaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        updateMaximizeButton();
        if (window()->isMaximized()) {
            m_dragged = false;
            m_maximizeOnRelease = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CCaptionBar::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Pointer relative to the window's corner: a press at (500, 210) on a window at (400, 200)
    // gives (100, 10), and a move to (530, 240) then targets (430, 230).
    m_pressOffset = event->globalPos() - window()->pos();
    m_pressGlobal = event->globalPos();
    m_pressed = true;
    m_moving = false;
}

void CCaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // The base class's double-click handler calls mousePressEvent(), so m_pressed is set then too;
    // m_doubleClicked keeps the held second click from dragging the window until the release.
    if (m_doubleClicked || !m_pressed)
        return;
    QWidget *win = window();
    if (!win->isWindow())
        return;

    // The threshold is on the distance moved since the press, so that a window can be
    // dragged anywhere, the desktop's top-left corner included.
    if (!m_moving && (event->globalPos() - m_pressGlobal).manhattanLength() <= QApplication::startDragDistance())
        return;
    // Stays set until release, so coming back within the threshold does not stall the drag.
    m_moving = true;
    const QPoint target = event->globalPos() - m_pressOffset;

    // The first drag step on a maximised window only restores it. m_dragged then keeps this branch
    // from running again, and the next move event carries the window along.
    if (m_moveMode == MainFrameMove && !m_dragged && win->isMaximized()) {
        qCDebug(lcHostWidgets) << "正常化主窗口";
        win->showNormal();
        m_dragged = true;
        m_maximizeOnRelease = false;
        return;
    }

    if (m_moveMode != FixedWindow) {
        win->move(target);
        // When the window sits at target this leaves the offset as it was; otherwise later moves
        // go on from where the window really is.
        m_pressOffset = event->globalPos() - win->pos();
    }

    if (m_moveMode == MainFrameMove) {
        // Arming needs the pointer on global row 0 and m_dragged set by an earlier step; leaving
        // the row disarms again. m_dragged survives a release and is cleared when the window gets
        // maximised.
        if (event->globalPos().y() != 0) {
            m_dragged = true;
            m_maximizeOnRelease = false;
        } else if (m_dragged && !win->isMaximized()) {
            m_maximizeOnRelease = true;
        }
    }
}

void CCaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    m_doubleClicked = false;
    m_pressOffset = QPoint();
    m_pressed = false;
    m_moving = false;
    if (m_moveMode == MainFrameMove && m_maximizeOnRelease) {
        qCDebug(lcHostWidgets) << "最大化主窗口";
        window()->showMaximized();
        m_dragged = false;
        m_maximizeOnRelease = false;
    }
}

void CCaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    qCDebug(lcHostWidgets) << "mouseDoubleClickEvent";
    m_doubleClicked = true;
    QWidget::mouseDoubleClickEvent(event);
    if (m_maximize && event->button() == Qt::LeftButton)
        onMaximizeRestore();
}

void CCaptionBar::onMinimize()
{
    QWidget *win = window();
    if (win->isWindow())
        win->showMinimized();
}

void CCaptionBar::onMaximizeRestore()
{
    QWidget *win = window();
    if (!win->isWindow())
        return;
    if (win->isMaximized())
        win->showNormal();
    else
        win->showMaximized();
}

void CCaptionBar::onClose()
{
    QWidget *win = window();
    if (!win->isWindow())
        return;
    auto *dialog = qobject_cast<QDialog *>(win);
    // reject() ends a modal dialog with the Rejected result its exec() caller waits for; other
    // windows get close(), which a closeEvent can refuse.
    if (m_dialogType && win->isModal() && dialog)
        dialog->reject();
    else
        win->close();
}

void CCaptionBar::paintEvent(QPaintEvent *)
{
    if (!m_backgroundVisible)
        return;
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().fillRect(&painter, QRectF(rect()), effectiveBackgroundKey());
}

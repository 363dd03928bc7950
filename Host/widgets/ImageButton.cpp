/*
 * Draws a button from skin images or picture files, choosing the image afresh at each paint from
 * the enabled, down, checked and cursor state. The setters store their values and request a
 * repaint; currentFrame() turns the state into an image name and frame, and paintEvent() layers
 * background, image and text. File pictures are requested from the paint itself and kept in
 * m_fileImages until a setter replaces the images. Because hover is polled and not stored, the
 * event handlers mainly trigger repaints. The SkinButton functions hold the hover and background
 * rules shared with CImageButtonEX.
 */
#include "widgets/ImageButton.h"

#include "core/HostContext.h"

#include <Skin.h>

#include <cmath>
#include <limits>
#include <QCursor>
#include <QEvent>
#include <QPainter>

namespace {
// NaN stands for "no translucency". It compares unequal even to itself, so it has to be tested
// with std::isfinite(), not with ==.
const double kNoAlpha = std::numeric_limits<double>::quiet_NaN();

} // namespace

// geometry() is in the parent's coordinates, so the cursor is mapped there too. A button without a
// parent never counts as hovered.
bool SkinButton::isCursorOver(const QWidget *button)
{
    const QWidget *parent = button->parentWidget();
    if (!parent)
        return false;
    return button->geometry().contains(parent->mapFromGlobal(QCursor::pos()));
}

// The radius has no effect when alpha is finite, and an alpha of 0 is finite too, so it takes the
// translucent path.
void SkinButton::paintBackground(QPainter *painter, const QRectF &area, const QString &key, double alpha, double radius)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (std::isfinite(alpha))
        skin.fillRectAlpha(painter, area, key, alpha);
    else
        skin.fillRoundRect(painter, area, radius, key);
}

CImageButton::CImageButton(QWidget *parent)
    : QPushButton(parent)
    , m_configuredAlpha(kNoAlpha)
    , m_currentAlpha(kNoAlpha)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// The hover, pressed and disabled names stay as they were, because the single-frame and strip
// modes read only m_normalImage.
void CImageButton::setImage(const QString &image, int mode, bool flagA, bool flagB)
{
    m_imageMode = mode;
    m_flagA = flagA;
    m_flagB = flagB;
    m_normalImage = image;
    m_imagesAreFiles = false;
    m_fileImages.clear();
    update();
}

void CImageButton::storeImages(const QString &normal, const QString &hover, const QString &pressed,
                               const QString &disabled, bool files)
{
    m_imageMode = SeparateImages;
    m_imagesAreFiles = files;
    m_normalImage = normal;
    // Hover must be settled before pressed, which falls back to the result. With normal "a", hover
    // "b" and the rest empty, pressed becomes "b" and disabled "a"; with hover empty too, pressed
    // becomes "a".
    m_hoverImage = hover.isEmpty() ? normal : hover;
    m_pressedImage = pressed.isEmpty() ? m_hoverImage : pressed;
    m_disabledImage = disabled.isEmpty() ? normal : disabled;
    m_fileImages.clear();
    update();
}

void CImageButton::setImages(const QString &normal, const QString &hover, const QString &pressed,
                             const QString &disabled)
{
    storeImages(normal, hover, pressed, disabled, false);
}

void CImageButton::setImageFiles(const QString &normal, const QString &hover, const QString &pressed,
                                 const QString &disabled)
{
    storeImages(normal, hover, pressed, disabled, true);
}

void CImageButton::setTextOffset(int offset)
{
    m_textOffset = offset;
    update();
}

void CImageButton::setTextVisible(bool visible)
{
    m_textVisible = visible;
    update();
}

void CImageButton::setColorKeys(const QString &textColorKey, const QString &backgroundKey)
{
    m_textColorKey = textColorKey;
    m_backgroundKey = backgroundKey;
    update();
}

// Takes effect at once, even under the cursor; the next enterEvent() suspends it and leaveEvent()
// brings it back.
void CImageButton::setBackgroundAlpha(double alpha)
{
    m_configuredAlpha = alpha;
    m_currentAlpha = alpha;
    update();
}

void CImageButton::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void CImageButton::setDefaultButtonLook()
{
    setTextVisible(true);
    setColorKeys(QStringLiteral("DefaultButtonText"), QStringLiteral("DefaultButtonBack"));
    setRadius(2);
}

bool CImageButton::isHovered() const
{
    return SkinButton::isCursorOver(this);
}

// Disabled is tested before down or checked, and hover comes last: a checked, enabled button under
// the cursor gives index 2 in HoverStrip. PressedStrip looks at isDown() alone, so being checked
// does not change its frame. An unknown mode yields an empty name.
CImageButton::Frame CImageButton::currentFrame() const
{
    const bool downOrChecked = isDown() || isChecked();
    switch (m_imageMode) {
    case SingleFrame: return {m_normalImage, 1, 0};
    case PressedStrip: return {m_normalImage, 2, isDown() ? 1 : 0};
    case HoverStrip: return {m_normalImage, 3, downOrChecked ? 2 : (isHovered() ? 1 : 0)};
    case FullStrip: return {m_normalImage, 4, !isEnabled() ? 3 : (downOrChecked ? 2 : (isHovered() ? 1 : 0))};
    case SeparateImages: {
        QString image = m_normalImage;
        if (!isEnabled())
            image = m_disabledImage;
        else if (downOrChecked)
            image = m_pressedImage;
        else if (isHovered())
            image = m_hoverImage;
        return {image, 1, 0};
    }
    default: return {QString(), 1, 0};
    }
}

CPictureFiles::Use CImageButton::filePictureFor(const QString &path)
{
    // In device pixels, as the paint draws it: no paint scales it.
    const QSize shown = (QSizeF(size()) * devicePixelRatioF()).toSize();
    // A reference into the hash: operator[] adds a null entry for a new path, and the assignment
    // below replaces the stored one. An entry of the right size that has stopped waiting is
    // reused, so repaints do not request it again. A 100 by 30 button at a ratio of 1.5 asks for
    // 150 by 45.
    CPictureFiles::Use &picture = m_fileImages[path];
    // Asked again while it waits: one whose turn came while the button was off the screen
    // waits for this paint.
    if (!picture || picture->size() != shown || picture->state() == CPictureFiles::Picture::State::Waiting)
        picture = CHostContext::instance().pictureFiles().use(path, shown, this);
    return picture;
}

// Looks up without requesting, so the result is null until a paint has asked for the current
// state's picture.
QImage CImageButton::filePicture() const
{
    const CPictureFiles::Use picture = m_fileImages.value(currentFrame().image);
    return picture && picture->state() == CPictureFiles::Picture::State::Shown ? picture->image() : QImage();
}

bool CImageButton::picturePending() const
{
    const CPictureFiles::Use picture = m_fileImages.value(currentFrame().image);
    return picture && picture->state() == CPictureFiles::Picture::State::Waiting;
}

// Hover is read at paint time, so a move needs a repaint to show, for instance, a held button
// being dragged off its area.
void CImageButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    update();
}

void CImageButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // While the cursor is inside, the background is the opaque rounded one, whatever alpha was
    // configured.
    m_currentAlpha = kNoAlpha;
    update();
}

void CImageButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_currentAlpha = m_configuredAlpha;
    update();
}

void CImageButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CImageButton::checkStateSet()
{
    QPushButton::checkStateSet();
    update();
}

void CImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRectF area(rect());

    if (!m_backgroundKey.isEmpty())
        SkinButton::paintBackground(&painter, area, m_backgroundKey, m_currentAlpha, m_radius);

    const Frame frame = currentFrame();
    if (m_imagesAreFiles) {
        const CPictureFiles::Use picture = filePictureFor(frame.image);
        if (picture->state() == CPictureFiles::Picture::State::Shown)
            painter.drawImage(area, picture->image());
    } else {
        skin.drawImage(&painter, area, frame.image, frame.count, frame.index, m_flagA, m_flagB);
    }

    // This second fill covers the full area and does not use m_currentAlpha, so a visible text
    // with a background key also hides a translucent background.
    if (m_textVisible && !text().isEmpty()) {
        // The text gets a fresh background of its own so that it never sits on the image.
        if (!m_backgroundKey.isEmpty())
            skin.fillRoundRect(&painter, area, m_radius, m_backgroundKey);
        if (!m_textColorKey.isEmpty())
            painter.setPen(skin.GetColor(m_textColorKey));
        // Only the left edge moves, so the centred text shifts by half the offset: 20 on a button
        // 100 wide moves its centre from 50 to 60.
        painter.drawText(rect().adjusted(m_textOffset, 0, 0, 0), Qt::AlignCenter, text());
    }
}

/*
 * Paints a button as a row of fixed-size items over an optional skin background. Items are stored
 * in order; at paint time itemBoxes() gives each a rectangle and itemImage() picks the picture for
 * the current state, so neither result is cached. The background layers, which are fill, hover
 * border and half fill, are drawn first and only when a background key is set. Hover and the
 * translucent or opaque choice come from the SkinButton functions, and the mouse and state
 * handlers exist to repaint and to switch the alpha.
 */
#include "widgets/ImageButtonEX.h"

#include "widgets/ImageButton.h"

#include <Skin.h>

#include <limits>
#include <QCursor>
#include <QEvent>
#include <QPainter>

namespace {
const double kNoAlpha = std::numeric_limits<double>::quiet_NaN();
}

CImageButtonEX::CImageButtonEX(QWidget *parent)
    : QPushButton(parent)
    , m_textKey(QStringLiteral("ImageButtonEXText"))
    , m_configuredAlpha(kNoAlpha)
    , m_currentAlpha(kNoAlpha)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// Types other than Text store the string as an image name, the same for all four states. An item
// whose picture changes with the state has to be filled in by the caller and passed to
// appendItem().
CImageButtonEXItem CImageButtonEX::makeItem(int type, const QString &imageOrText, double width, double height)
{
    CImageButtonEXItem item;
    item.type = type;
    item.width = width;
    item.height = height;
    if (type == CImageButtonEXItem::Text) {
        item.text = imageOrText;
    } else {
        item.normalImage = imageOrText;
        item.hoverImage = imageOrText;
        item.pressedImage = imageOrText;
        item.disabledImage = imageOrText;
    }
    return item;
}

void CImageButtonEX::appendItem(const CImageButtonEXItem &item)
{
    m_items.append(item);
}

void CImageButtonEX::addItem(int type, const QString &imageOrText, double width, double height)
{
    m_items.append(makeItem(type, imageOrText, width, height));
}

// An index outside the row is ignored: with three items, 3 does not append. The whole item is
// replaced, including separate state images it may have had.
void CImageButtonEX::setItem(int index, int type, const QString &imageOrText, double width, double height)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = makeItem(type, imageOrText, width, height);
}

void CImageButtonEX::clearItems()
{
    m_items.clear();
}

void CImageButtonEX::setForegroundKey(const QString &key)
{
    m_foregroundKey = key;
    update();
}

void CImageButtonEX::setBackgroundKey(const QString &key)
{
    m_backgroundKey = key;
    update();
}

void CImageButtonEX::setBorderKey(const QString &key)
{
    m_borderKey = key;
    update();
}

void CImageButtonEX::setHoverBorderKey(const QString &key)
{
    m_hoverBorderKey = key;
    update();
}

void CImageButtonEX::setHoverBorder(double border)
{
    m_hoverBorder = border;
    update();
}

void CImageButtonEX::setTextKey(const QString &key)
{
    m_textKey = key;
    update();
}

void CImageButtonEX::setBackgroundAlpha(double alpha)
{
    m_configuredAlpha = alpha;
    m_currentAlpha = alpha;
    update();
}

void CImageButtonEX::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void CImageButtonEX::setHalfFill(int half)
{
    m_halfFill = half;
    update();
}

bool CImageButtonEX::isHovered() const
{
    return SkinButton::isCursorOver(this);
}

// Odd sizes round so that the halves overlap. For a height of 31, h / 2 is 15: BottomHalf covers
// rows 15 to 30 and TopHalf rows 0 to 15, 16 rows each. Other values of half give a null
// rectangle, which paintEvent() takes as no half fill.
QRect CImageButtonEX::halfFillRect(const QRect &area, int half)
{
    const int h = area.height();
    const int w = area.width();
    switch (half) {
    case BottomHalf: return area.adjusted(0, h / 2, 0, 0);
    case TopHalf: return area.adjusted(0, 0, 0, -h / 2);
    case RightHalf: return area.adjusted(w / 2, 0, 0, 0);
    case LeftHalf: return area.adjusted(0, 0, -w / 2, 0);
    default: return QRect();
    }
}

// At a height of 40, a spacer 10 wide followed by a 20 by 20 image puts the image at x 10, y 10,
// and the next item starts at x 30. An item taller than the button gets a negative y and sticks
// out equally above and below.
QVector<QRectF> CImageButtonEX::itemBoxes() const
{
    QVector<QRectF> boxes;
    boxes.reserve(m_items.size());
    double x = 0.0; // never rounded: fractional widths add up exactly
    for (const CImageButtonEXItem &item : m_items) {
        switch (item.type) {
        case CImageButtonEXItem::Spacer:
        case CImageButtonEXItem::Image:
        case CImageButtonEXItem::Text:
            boxes.append(QRectF(x, (height() - item.height) / 2.0, item.width, item.height));
            x += item.width;
            break;
        // The null box keeps the list the same length as m_items, since paintEvent() uses one
        // index for both.
        default: boxes.append(QRectF()); break;
        }
    }
    return boxes;
}

// The first match wins: disabled, then down or checked, then hovered. Names are returned as
// stored, with no fallback for an empty one.
QString CImageButtonEX::itemImage(const CImageButtonEXItem &item) const
{
    if (!isEnabled())
        return item.disabledImage;
    if (isDown() || isChecked())
        return item.pressedImage;
    if (isHovered())
        return item.hoverImage;
    return item.normalImage;
}

void CImageButtonEX::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    update();
}

void CImageButtonEX::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // Drops the translucency while the cursor is inside; leaveEvent() restores m_configuredAlpha.
    m_currentAlpha = kNoAlpha;
    update();
}

void CImageButtonEX::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_currentAlpha = m_configuredAlpha;
    update();
}

void CImageButtonEX::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// The checked state selects the pressed image, so a change made through setChecked() has to
// repaint.
void CImageButtonEX::checkStateSet()
{
    QPushButton::checkStateSet();
    update();
}

void CImageButtonEX::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRectF area(rect());

    if (!m_backgroundKey.isEmpty()) {
        SkinButton::paintBackground(&painter, area, m_backgroundKey, m_currentAlpha, m_radius);

        // Tested in the button's own coordinates, so unlike isHovered() this also works without a
        // parent. m_hoverBorder acts as a switch here; the line is 1.0 wide for any positive
        // value.
        if (m_hoverBorder > 0 && rect().contains(mapFromGlobal(QCursor::pos()))) {
            // Owners that only set a border key still get a visible hover border.
            const QString borderKey = m_hoverBorderKey.isEmpty() ? m_borderKey : m_hoverBorderKey;
            // One pixel less each way, so that the line along the right and bottom edges stays
            // inside the widget.
            skin.drawRect(&painter, QRectF(rect().adjusted(0, 0, -1, -1)), borderKey, Qt::SolidLine, 1.0);
        }

        // A radius of 0 squares the corners on that side: BottomHalf leaves the top corners
        // rounded and fills the bottom ones out.
        const QRect half = halfFillRect(rect(), m_halfFill);
        if (!half.isNull())
            skin.fillRoundRect(&painter, QRectF(half), 0.0, m_backgroundKey);
    }

    const QVector<QRectF> boxes = itemBoxes();
    for (int i = 0; i < m_items.size(); ++i) {
        const CImageButtonEXItem &item = m_items.at(i);
        // Each state has an image of its own, hence one frame at index 0. Spacers and unknown
        // types draw nothing.
        if (item.type == CImageButtonEXItem::Image)
            skin.drawImage(&painter, boxes.at(i), itemImage(item), 1, 0, false, false);
        else if (item.type == CImageButtonEXItem::Text)
            skin.drawText(&painter, boxes.at(i), Qt::AlignCenter, m_foregroundKey, m_textKey, item.text);
    }
}

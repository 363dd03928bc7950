/*
 * Makes the item copyable although QObject is not: both copy operations take over the eight data
 * fields and leave the QObject part alone.
 */
#include "widgets/ImageButtonEXItem.h"

CImageButtonEXItem::CImageButtonEXItem()
    : QObject(nullptr)
{
}

// The base is a fresh QObject without a parent or connections. A field added to the class must be
// copied here and in operator=.
CImageButtonEXItem::CImageButtonEXItem(const CImageButtonEXItem &other)
    : QObject(nullptr)
    , normalImage(other.normalImage)
    , hoverImage(other.hoverImage)
    , pressedImage(other.pressedImage)
    , disabledImage(other.disabledImage)
    , text(other.text)
    , type(other.type)
    , width(other.width)
    , height(other.height)
{
}

CImageButtonEXItem &CImageButtonEXItem::operator=(const CImageButtonEXItem &other)
{
    if (this != &other) {
        normalImage = other.normalImage;
        hoverImage = other.hoverImage;
        pressedImage = other.pressedImage;
        disabledImage = other.disabledImage;
        text = other.text;
        type = other.type;
        width = other.width;
        height = other.height;
    }
    return *this;
}

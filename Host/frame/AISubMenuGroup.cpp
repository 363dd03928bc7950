/*
 * Supplies the image-skinned drawing that the plain group leaves to overrides: title colour key,
 * badge and highlight.
 */
#include "frame/AISubMenuGroup.h"

#include "frame/SubMenuBar.h"

#include <Quillon/QuillonTypes.h>
#include <Skin.h>

#include <QPainter>

namespace {
const int kBadgeSpace = 15;
const int kBadgeTop = 3;
const QSize kBadgeSize(60, 20);
} // namespace

QString AISubMenuGroup::titleColorKey() const
{
    return QStringLiteral("AiMenuWidgetCaption");
}

// The badge starts 15 past the title text, measured in the skin's font for the painter's device: a
// title at left 10 with text 48 wide puts it at 10 + 48 + 15 = 73. Its size is fixed, whatever the
// image's own.
void AISubMenuGroup::paintTitleBadge(QPainter &painter, const QRect &title)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const double width =
        skin.textSize(painter.device(), QStringLiteral("MenuWidgetText"), titleText()).width() + kBadgeSpace;
    const QRect badge(int(title.left() + width), title.top() + kBadgeTop, kBadgeSize.width(), kBadgeSize.height());
    // The group's command text names the badge image.
    skin.drawImage(&painter, QRectF(badge), QString::fromStdString(node()->command), 1, 0, false, false);
}

void AISubMenuGroup::paintHighlight(QPainter &painter, const QRect &cell)
{
    QuillonSkin::CSkin::Instance().drawImage(&painter, QRectF(cell), QStringLiteral("itemBg"), 1, 0, false, false);
}

#pragma once
// A group of the image-skinned sub-menu popup: its own caption colour, an image badge
// beside a text title and an image under the highlighted item.

#include "frame/SubMenuGroup.h"

class AISubMenuGroup : public CSubMenuGroup
{
public:
    using CSubMenuGroup::CSubMenuGroup;

protected:
    QString titleColorKey() const override;
    void paintTitleBadge(QPainter &painter, const QRect &title) override;
    void paintHighlight(QPainter &painter, const QRect &cell) override;
};

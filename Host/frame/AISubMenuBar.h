#pragma once
// The sub-menu popup with the image skin: a background image, image highlights and
// image badges beside the group titles; layout and behaviour as the plain popup.

#include "frame/SubMenuBar.h"

class AISubMenuBar : public CSubMenuBar
{
    Q_OBJECT
public:
    AISubMenuBar(Quillon::MenuItemConfig *item, IMainWindow *frame);

protected:
    void paintEvent(QPaintEvent *event) override;
};

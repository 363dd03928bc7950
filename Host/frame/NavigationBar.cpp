/*
 * Stacks widgets, layouts and spacers in one vertical layout and fills its background through the
 * skin, asking by key at each paint.
 */
#include "frame/NavigationBar.h"

#include <Skin.h>

#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 14, 0, 40);
    m_layout->setSpacing(14);
    // It fills all of itself: nothing is painted under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NavigationBar::addWidget(QWidget *widget)
{
    // Adding a widget makes the strip its parent, so a second call with the same widget does
    // nothing, and neither does null.
    if (!widget || widget->parentWidget() == this)
        return;
    m_layout->addWidget(widget, 0, Qt::AlignHCenter);
    m_layout->update();
}

void NavigationBar::addLayout(QLayout *layout)
{
    if (!layout || layout->parentWidget() == this)
        return;
    m_layout->addLayout(layout);
    m_layout->update();
}

void NavigationBar::addSpacerItem(QSpacerItem *spacer)
{
    if (!spacer)
        return;
    m_layout->addSpacerItem(spacer);
    m_layout->update();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().fillRect(&painter, rect(), QStringLiteral("MainFrameCaption"));
}

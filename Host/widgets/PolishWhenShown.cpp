/*
 * Swallows a PolishRequest, by returning true, while isVisible() is false, which includes widgets
 * inside a hidden ancestor.
 */
#include "widgets/PolishWhenShown.h"

#include <QEvent>
#include <QWidget>

CPolishWhenShown::CPolishWhenShown(QObject *parent)
    : QObject(parent)
{
}

bool CPolishWhenShown::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::PolishRequest || !watched->isWidgetType())
        return false;
    return !static_cast<QWidget *>(watched)->isVisible();
}

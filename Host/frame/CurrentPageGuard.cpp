/*
 * Remembers the current page at construction and, on destruction, reports changed views if it
 * differs; a null or deleted stack reports nothing.
 */
#include "frame/CurrentPageGuard.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"

CurrentPageGuard::CurrentPageGuard(QStackedWidget *stack)
    : m_stack(stack)
    , m_page(stack ? stack->currentWidget() : nullptr)
{
}

CurrentPageGuard::~CurrentPageGuard()
{
    if (m_stack && m_stack->currentWidget() != m_page)
        CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChanged);
}

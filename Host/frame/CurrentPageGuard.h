#pragma once
// Saves the screen scheme when the page stack's current page differs at the end
// of a scope from what it was at the start (a page change made by input).

#include <QPointer>
#include <QStackedWidget>

class CurrentPageGuard
{
public:
    explicit CurrentPageGuard(QStackedWidget *stack);
    ~CurrentPageGuard();

    CurrentPageGuard(const CurrentPageGuard &) = delete;
    CurrentPageGuard &operator=(const CurrentPageGuard &) = delete;

private:
    QPointer<QStackedWidget> m_stack;
    QWidget *m_page = nullptr; // compared only, never dereferenced
};

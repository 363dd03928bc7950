#pragma once
// The views of a main window as pages: the central page stack, the list of view pages
// in opening order, and the history tab popup that mirrors them (tab i is page i).
// The container's views become pages here; a page made current is activated in the
// container, the navigation follows it and the modules hear "ViewChange". The pages are
// also what the window's frame scheme describes and restores.

#include "core/ArrangementBounds.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

class CFrameNavigation;
class CViewContainer;
class QStackedWidget;
class QWidget;

class CFramePages : public QObject
{
    Q_OBJECT

public:
    CFramePages(QStackedWidget &stack, CViewContainer &views, CFrameNavigation &navigation,
                LocalCommunication::EndPoint &endPoint, const QByteArray &frameId);
    ~CFramePages() override;

    QList<QWidget *> pages() const { return m_pages; }
    // The fixed view (CLayoutView) activated or opened last.
    QWidget *currentLayoutView() const { return m_currentLayoutView; }
    Quillon::CTabBarEX *historyTabBar() const { return m_historyTabBar; }

    // A view the container made: a page, made current when front.
    void addView(QWidget *view, bool front);
    // The navigation selects the item of the page in front again: a click that opened nothing
    // leaves no other item selected.
    void reselectNavigation();
    void retitle(QWidget *page, const QString &title);
    // The container activated a view of its own accord.
    void viewActivated(QWidget *view);
    static void viewAttributeChanged(QWidget *view, int i);
    void activate(QWidget *view);
    void closeAt(int index);
    void closeOthers();
    void currentChanged(int index);
    // Pages closed by the container itself.
    void clear();
    // Pages still listed stop calling back (the window is going away).
    void disconnectPages();

    void createHistoryTabBar();
    void deleteHistoryTabBar();
    void toggleHistoryTabs();
    // Under the button that toggles it.
    void setHistoryAnchor(QWidget *button) { m_historyAnchor = button; }
    void placeHistoryTabs();

    // The pages as the "views" of a frame scheme; *current is the position of the current
    // page there (-1 when it is left out).
    QJsonArray describe(int *current) const;
    // What describe() keeps of the pages, counted as a start takes it.
    ArrangementCounts arrangement() const;
    // The web views of the views describe() keeps, built or waiting, and those a restore
    // refused them: what restoring describe() in a window of its own would build again.
    int webViewPlaces() const;
    // One view of a frame scheme by its "class"; null when nothing opened.
    QWidget *openFromScheme(const QJsonObject &view, bool front);
    // Replaces the pages by the views of a frame scheme, its current view in front (else the
    // first that opened) and the navigation's first-level choice; false when none opened.
    bool restore(const QJsonObject &frameScheme);
    // What restoring a frame scheme would add as a window of its own, counted from what it
    // lists: the window, its views, their pages and panels.
    static ArrangementCounts schemeArrangement(const QJsonObject &frameScheme);

private:
    void removeDeletedPage(QWidget *page);
    // restore() but for telling what the views left out.
    bool restoreViews(const QJsonObject &frameScheme);
    // Whether describe() writes the page.
    bool isKept(const QWidget *page) const;

    QStackedWidget &m_stack;
    CViewContainer &m_views;
    CFrameNavigation &m_navigation;
    LocalCommunication::EndPoint &m_endPoint;
    QByteArray m_frameId;
    QList<QWidget *> m_pages;
    QPointer<QWidget> m_currentLayoutView;
    Quillon::CTabBarEX *m_historyTabBar = nullptr;
    QPointer<QWidget> m_historyAnchor;
    // Set while a page is being made current, and while the container's own activation
    // of a page is handled: the page change either causes is part of the same switch.
    QWidget *m_activatingView = nullptr;
    QWidget *m_containerActivation = nullptr;
};

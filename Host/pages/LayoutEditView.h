#pragma once
// The custom workspace of a main window: one tab per custom page above a
// stack that shows the page of the current tab.

#include "core/AbstractViewContainer.h"
#include "core/IMainWindow.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CLayoutEditWidget;
class CPanelToolBox;
class QMouseEvent;
class QObject;
class QStackedWidget;
class QTabBar;

class CLayoutEditView : public QWidget
{
    Q_OBJECT

public:
    CLayoutEditView(CAbstractViewContainer *container, QWidget *parent);
    ~CLayoutEditView() override;

    // {"panels": page descriptions, "current": index}.
    void loadPages(const QJsonObject &scheme);
    QJsonObject pagesScheme() const;
    void addPage(const QJsonObject &page);
    void closePage(int index);
    void clearPages();
    CLayoutEditWidget *currentPage() const;
    // Mouse input for the current page; false without one.
    bool routeMouseEvent(QObject *watched, QMouseEvent *event);
    int pageCount() const;
    CLayoutEditWidget *page(int index) const;
    // Every page, from the last tab to the first.
    void lockTrade();
    void unlockTrade();

    // The smallest n >= 1 that no tab "自定义(n)" uses.
    int nextCustomNumber(const QString &text) const;
    bool isTabNameFree(const QString &name) const;

    // The open free panels of all pages, summed per panel type.
    PanelOpenCounts openCounts() const;
    // show false hides the panel picker; show true offers it (forced, or when its button is checked).
    void showToolBox(bool show, bool force);
    CPanelToolBox *toolBox() const { return m_toolBox; }

private:
    void onCurrentTabChanged(int index);

    QPointer<CAbstractViewContainer> m_container;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    CPanelToolBox *m_toolBox = nullptr;
};

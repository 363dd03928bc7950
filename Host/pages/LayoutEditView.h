#pragma once
// The custom workspace of a main window: one tab per custom page above a
// stack that shows the page of the current tab, a page menu on the current
// tab, and the panel toolbox that creates panels on the current page.

#include "core/AbstractViewContainer.h"
#include "core/IMainWindow.h"
#include "pages/LayoutEditWidget.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>

class CCustomWidget;
class CImageButtonEX;
class CPanelToolBox;
class QAbstractButton;
class QMouseEvent;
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
    // The user's new page: an empty object adds a blank page, made current. False, with one
    // box and nothing added, when the arrangement would pass what a start builds.
    bool addPage(const QJsonObject &page);
    // The user closes a page.
    void closePage(int index);
    void clearPages();
    CLayoutEditWidget *currentPage() const;
    int pageCount() const;
    CLayoutEditWidget *page(int index) const;
    QTabBar *tabBar() const { return m_tabBar; }
    // Mouse input for the current page; true when the event is consumed, false without a page.
    bool routeMouseEvent(QObject *watched, QMouseEvent *event);
    // Trading is locked or unlocked for the whole program: every trade panel follows,
    // on any page of any window and in floating dialogs.
    void lockTrade();
    void unlockTrade();

    // Numbered names: a new page's "自定义(n)" and a copy's "base(n)". The same text builds
    // a name and finds the taken numbers, and in every language: these are names that saved
    // pages and templates keep.
    static QString customPageBase();
    static QString customPageName(int number);
    static QString numberedName(const QString &base, int number);
    // Tabs are numbered and found by their pages' whole titles, never by the cut tab texts.
    int nextCustomNumber(const QString &text) const;
    int nextCopyNumber(const QString &base) const;
    QStringList tabNames() const;
    QString tabName(int index) const;
    bool isTabNameFree(const QString &name) const;

    // The open free panels of all pages, summed per panel type.
    PanelOpenCounts openCounts() const;
    // What a scheme keeps of every tab (CLayoutEditWidget::arrangement): one still offering its
    // templates becomes a page to keep once chosen.
    ArrangementCounts arrangement() const;
    // show false hides the toolbox; show true shows it when forced or when its button is checked.
    void showToolBox(bool show, bool force);
    void setToolBoxVisible(bool visible);
    bool isToolBoxWanted() const { return m_toolBoxWanted; }
    CPanelToolBox *toolBox() const { return m_toolBox; }
    QAbstractButton *toolBoxButton() const;

    // The template gallery the workspace's empty pages show, built at the first that does;
    // kept (hidden) between them, following the template store.
    CCustomWidget *templateGallery();

    // The page menu and its actions on the current page.
    void showPageMenu();
    bool saveCurrentPage();
    void copyCurrentPage();
    void renameCurrentPage();
    void deleteCurrentPage();
    void exportCurrentPage();
    void closeCurrentPage();
    void importPage();
    // The import after the file was chosen; the file is untrusted.
    void importPageFile(const QString &path);

    void onToolBoxButtonClicked();
    void onToolBoxClosed();
    void onCurrentTabChanged(int index);

private:
    // The gallery follows the page the stack shows.
    void followCurrentPage();
    // What makes a page file's object no page description; empty when nothing does.
    static QString shapeProblem(const QJsonObject &page);
    // addPage without marking the arrangement changed: pages being restored.
    void insertPage(const QJsonObject &page);
    // A page built from its description (blank when empty), not yet one of the tabs. mayWait:
    // a restored page behind the one in front, built when it first shows when it can be.
    CLayoutEditWidget *buildPage(const QJsonObject &page, bool mayWait = false);
    // The page as the last tab; a blank one is made current and offers the gallery.
    void placePage(CLayoutEditWidget *widget, bool blank);
    // The held pages beside the tab at index, the next one first, built ahead of the user's
    // visit when the program is idle (CIdleWorkQueue::enqueueAhead), one per turn.
    void buildAhead(int index);
    // The lowest number from 1 up that no tab named prefix, a number and ")" holds.
    int nextNumber(const QString &prefix) const;
    void closePageOfButton(QAbstractButton *button);
    void releasePage(QWidget *page);
    // The toolbox button's check and tooltip for a shown or hidden toolbox.
    void setToolBoxButtonState(bool shown);

    QPointer<CAbstractViewContainer> m_container;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    CImageButtonEX *m_saveButton = nullptr;
    CImageButtonEX *m_toolBoxButton = nullptr;
    CImageButtonEX *m_addButton = nullptr;
    CPanelToolBox *m_toolBox = nullptr;
    QPointer<CCustomWidget> m_gallery;
    std::atomic_bool m_toolBoxWanted{false};
};

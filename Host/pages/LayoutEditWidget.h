#pragma once
// One custom page: holds the panels of a page description and gives them the
// page's bus groups, the current-panel selection, mouse routing, the keyboard
// wizard and the trade lock. A page is a view of its own, a tab of the tabbed
// page view, or the holder of the panel of a floating toolbox dialog.

#include "core/AbstractViewContainer.h"
#include "core/IMainWindow.h"
#include "pages/PageDescriptionCache.h"
#include "panels/PanelOwner.h"

#include <EndPoint.h>

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CCustomWidget;
class CKeyGuyDialog;
class CLayoutEditView;
class CPanelEditor;
class QEvent;
class QHBoxLayout;
class QMouseEvent;
class QScrollArea;

class CLayoutEditWidget : public CPanelOwner
{
    Q_OBJECT

public:
    // parent: where the page will be placed, when known; a page built there is styled once,
    // rather than once as a window of its own and again as it moves in.
    CLayoutEditWidget(const QByteArray &group, CAbstractViewContainer *container, QWidget *parent = nullptr);
    ~CLayoutEditWidget() override;

    // --- The page and what its panels ask of it ---
    QByteArray screenGroup() const override { return m_screenGroup; }
    QByteArray messageGroup() const override { return m_messageGroup; }
    CAbstractViewContainer *viewContainer() const override { return m_container; }
    CPanelEditor *currentPanel() const override;
    QList<CPanelEditor *> panels() const override;
    // Typing for the page's panels (CPanelEditor::dispatchKeyEvent); true when one took it.
    bool routeKeyEvent(QEvent *event) const;
    void setCurrentPanel(CPanelEditor *panel);
    void adjustContentSize() override;
    void releaseViewType(int viewtype) override;
    void sendUnlockTrade() override;
    void setViewId(const QString &id) override { m_viewId = id; }
    void panelChanged() override;
    QString viewId() const { return m_viewId; }

    QString label() const { return m_label; }
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    QString icon() const { return m_icon; }
    bool isModified() const { return m_modified; }
    bool isSelfAdaption() const { return m_selfAdaption; }

    // True when the event is consumed.
    bool routeMouseEvent(QObject *watched, QMouseEvent *event);
    // The program's trade lock, as the tabbed view's: not this page's alone.
    void lockTrade();
    void unlockTrade();

    void createKeyGuy();
    CKeyGuyDialog *keyGuy() const { return m_keyGuy; }
    static bool keyguyEventFilter(CLayoutEditWidget *page, QEvent *event);
    bool keyguyEvent(QEvent *event);

    // The page's panel that widget is part of, null when none.
    static CPanelEditor *findParentPanelEditor(QWidget *widget);

    // --- The page description ---
    // Loads a description; a restore or an opening, which edits nothing.
    void setConfigure(const QJsonObject &page);
    // Within a restore, takes what building the description would take from it and keeps the
    // description to build when the page first shows; until then the page answers for it
    // (title, counts, scheme). False, nothing taken, when only a build can tell what it
    // takes, or when the restore has not room for all of it: the caller builds it now.
    bool deferConfigure(const QJsonObject &page);
    bool isDeferred() const { return !m_deferred.isEmpty(); }
    // Builds the description deferConfigure kept, unless a restore is running (it would take
    // from that restore again): the page's show builds it then.
    void buildDeferred();
    // The template the user chose for the page: loaded, and the arrangement marked changed;
    // false, with one box and nothing built, when its panels would pass a tool limit.
    bool chooseTemplate(const QJsonObject &page);
    // The page's description as it stands now.
    QJsonObject configure() const;
    // The same for a scheme save: kept and handed out again until the page changes.
    QJsonObject schemeConfigure() const;

    // --- Panels ---
    // The page's panel built from a panel description; null when refused or when it cannot be built.
    CPanelEditor *createPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded);
    PanelOpenCounts openCounts() const { return m_openCounts; }
    // What a scheme keeps of the page, as a restore counts it: the page, its panels, and the
    // layout nodes of its description and of its panels' contents.
    ArrangementCounts arrangement() const;

    void applyKeyguy(CPanelEditor *panel, const QJsonObject &description);

    // --- Placement ---
    // Moves the panel into free room of the part of the page the user sees, shrunk towards
    // its minimum where it must be; false, the panel unmoved, when not even that fits.
    bool autoPlacePanel(CPanelEditor *panel);
    void cascadePanel(CPanelEditor *panel);

    // --- Template chooser ---
    // The page offers the gallery from now on; it is laid over the page whenever the page
    // shows (a page of a workspace borrows the workspace's one).
    void showTemplateChooser();
    void closeTemplateChooser();
    bool isTemplateChooserClosed() const;
    // The gallery over the page while it offers one, laid there now when the page has not
    // shown yet; null when it offers none.
    QWidget *templateChooser();

public slots:
    void keyguyFinished(QJsonObject content);
    void onBlankPageClicked();

signals:
    // The user chose to start from a blank page: the toolbox that fills it is wanted.
    void blankPageChosen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The user's template actions (PageTemplateActions.h) name, picture and save the page.
    friend class CPageTemplateActions;

    // configure() without its date.
    QJsonObject describe() const;
    // Builds the kept description now.
    void build();
    // What the description says of the page itself, read as a load begins.
    void readPageFields(const QJsonObject &page);
    // The name a load's scope and warnings give the page.
    static QString loadName(const QJsonObject &page);
    // A template renamed anywhere: a page that holds it takes the new name, tab title and all,
    // so that its next save writes the template under the name it now has.
    void followTemplateRename(const QString &oldLabel, const QString &newLabel);
    // The user changed the page: its description is made again and the arrangement is marked changed.
    void edited();

    // Builds a panel; a panel whose content cannot be built stays as a hidden
    // placeholder so that its description is written back.
    CPanelEditor *buildPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded);
    bool refusedByLimits(const QJsonObject &panel) const;

    // The part of the canvas the user sees, in the canvas's coordinates.
    QRect visibleArea() const;
    // The tabbed workspace the page is a tab of; null for a page of its own.
    CLayoutEditView *workspace() const;
    // Lays the gallery over the page: the workspace's, or one of the page's own.
    void placeTemplateChooser();
    // The page no longer shows the gallery: its own goes, a workspace's is put back.
    void releaseTemplateChooser();

    QPointer<CAbstractViewContainer> m_container;
    CKeyGuyDialog *m_keyGuy = nullptr;
    QByteArray m_screenGroup;
    QByteArray m_messageGroup;
    QPoint m_cascadePoint;
    // The nodes built of the page's own description; its panels count those of their contents.
    int m_builtNodes = 0;
    // The page offers the gallery (restored empty, a new tab), whether or not it is built.
    bool m_chooserOpen = false;
    // The gallery laid over the page, while it is.
    QPointer<CCustomWidget> m_templateChooser;
    QString m_label;
    QString m_text;
    QString m_icon;
    bool m_selfAdaption = false;
    bool m_focusVisible = false;
    QPointer<CPanelEditor> m_currentPanel;
    bool m_modified = false;
    // The last description loaded lost items to the bounds: the page holds less than it.
    bool m_builtInPart = false;
    QString m_viewId;
    PanelOpenCounts m_openCounts;
    // The description deferConfigure kept, until the page first shows, and what it counts.
    QJsonObject m_deferred;
    ArrangementCounts m_deferredCounts;
    QHBoxLayout *m_layout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollContents = nullptr;
    LocalCommunication::EndPoint m_endPoint;
    mutable CPageDescriptionCache m_descriptions;
};

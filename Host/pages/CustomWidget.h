#pragma once
// The template gallery an empty page lays over itself: tabs of tiles that start the
// page blank or from a system or user template. Every open gallery follows the
// template store, so all of them show the current set of templates.
//
// Its tiles cost what the templates number, so one gallery serves a whole workspace: made
// under the workspace's stack of pages, it lies over the empty page the user looks at
// (showOn) and hides when that page no longer offers it (putAway).

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTabWidget>

class CGridItem;
class CGridWidget;
class CLayoutEditWidget;

class CCustomWidget : public QTabWidget
{
    Q_OBJECT

public:
    // parent: the gallery's home; when it is a page, that page hears the tiles.
    explicit CCustomWidget(QWidget *parent);
    ~CCustomWidget() override;

    void refresh();

    // Lays the gallery over page, below its top band, for its tiles to act on: as the page's
    // sibling when the gallery was made under the page's parent, else as its child.
    void showOn(CLayoutEditWidget *page);
    // Over the page again, after the page moved or changed its size.
    void fitToPage();
    // Hidden, heard by no page, and back under its home (deleted later when the home is gone).
    void putAway();
    CLayoutEditWidget *page() const;
    QWidget *home() const { return m_home; }

    // Each tab as the user finds it when it comes forward: filled if it was not yet.
    CGridWidget *allTab() { return filled(m_all); }
    CGridWidget *systemTab() { return filled(m_system); }
    CGridWidget *userTab() { return filled(m_user); }
    CGridWidget *recentTab() { return filled(m_recent); }

private:
    void setupForm();
    CGridWidget *addGridTab(const QString &name, const QString &text);
    void addBlankPageItem(CGridWidget *tab);
    void addTemplateItem(CGridWidget *tab, const QJsonObject &view, bool editable, bool user);
    // Makes the tiles of a tab not filled since the last refresh.
    void fill(CGridWidget *tab);
    CGridWidget *filled(CGridWidget *tab)
    {
        fill(tab);
        return tab;
    }
    void loadSystemTemplates(CGridWidget *tab);
    void loadUserTemplates(CGridWidget *tab);
    void loadRecentTemplates();
    // The user templates past the bound, told once while a gallery shows.
    void tellDroppedTemplates();

    void onItemDelete(const QString &label, QWidget *item);
    void onItemExport(const QString &label, QWidget *item);
    void onItemRename(const QString &label, QWidget *item);
    void onItemTextChanged(const QString &text, QWidget *item);

    void onFileSaveEnd(const QJsonObject &view);
    void onViewRenameEnd(const QString &oldLabel, const QString &newLabel);
    void onViewDelete(const QString &label);
    void onViewReTextEnd(const QString &label, const QString &text);

    // The tabs that hold user tiles.
    QList<CGridWidget *> userTabs() const;

    QPointer<CLayoutEditWidget> m_page;
    QPointer<QWidget> m_home;
    // A refused description was told in this edit of a description line, and none stored
    // since: the keystrokes after it bring no further box.
    bool m_textFailureTold = false;
    CGridWidget *m_all = nullptr;
    CGridWidget *m_system = nullptr;
    CGridWidget *m_user = nullptr;
    CGridWidget *m_recent = nullptr;
    // Tabs whose tiles are still to be made.
    QList<CGridWidget *> m_unfilled;
};

#pragma once
// The template gallery an empty page lays over itself: tabs of tiles that start the
// page blank or from a system or user template. Every open gallery follows the
// template store, so all of them show the current set of templates.

#include <QJsonObject>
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
    // page: the page that owns the gallery and hears its tiles; also the parent.
    explicit CCustomWidget(QWidget *page);
    ~CCustomWidget() override;

    void refresh();

    CGridWidget *allTab() const { return m_all; }
    CGridWidget *systemTab() const { return m_system; }
    CGridWidget *userTab() const { return m_user; }
    CGridWidget *recentTab() const { return m_recent; }

private:
    void setupForm();
    CGridWidget *addGridTab(const QString &name, const QString &text);
    void addBlankPageItem(CGridWidget *tab);
    void addTemplateItem(CGridWidget *tab, const QJsonObject &view, bool editable, bool user);
    void loadSystemTemplates();
    void loadUserTemplates();
    void loadRecentTemplates();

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
    // A refused description was told in this edit of a description line, and none stored
    // since: the keystrokes after it bring no further box.
    bool m_textFailureTold = false;
    CGridWidget *m_all = nullptr;
    CGridWidget *m_system = nullptr;
    CGridWidget *m_user = nullptr;
    CGridWidget *m_recent = nullptr;
};

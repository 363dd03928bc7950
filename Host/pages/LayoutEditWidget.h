#pragma once
// One custom page: holds the panels of a page description and gives them the
// page's bus groups. A page is a view of its own, a tab of the tabbed page
// view, or the holder of the panel of a floating toolbox dialog.

#include "core/AbstractViewContainer.h"
#include "panels/PanelOwner.h"

#include <EndPoint.h>

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CPanelEditor;
class QHBoxLayout;
class QScrollArea;

class CLayoutEditWidget : public CPanelOwner
{
    Q_OBJECT

public:
    CLayoutEditWidget(const QByteArray &group, CAbstractViewContainer *container);
    ~CLayoutEditWidget() override;

    QByteArray screenGroup() const override { return m_screenGroup; }
    QByteArray messageGroup() const override { return m_messageGroup; }
    CAbstractViewContainer *viewContainer() const override { return m_container; }
    CPanelEditor *currentPanel() const override;
    void adjustContentSize() override;
    void releaseViewType(int viewtype) override;
    void sendUnlockTrade() override;
    // Locks or unlocks the trade content of every panel of the page.
    void lockTrade();
    void unlockTrade();

    void setConfigure(const QJsonObject &description);
    QJsonObject configure() const;
    QString label() const { return m_label; }
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    void setViewId(const QString &id) override { m_viewId = id; }
    QString viewId() const { return m_viewId; }
    bool isModified() const { return m_modified; }

    // The page's panel built from a panel description; null when it cannot be built.
    CPanelEditor *createPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded);

private:
    QPointer<CAbstractViewContainer> m_container;
    QByteArray m_screenGroup;
    QByteArray m_messageGroup;
    QString m_label;
    QString m_text;
    QString m_viewId;
    QJsonObject m_description;
    bool m_modified = false;
    QHBoxLayout *m_layout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollContents = nullptr;
    LocalCommunication::EndPoint m_endPoint;
};

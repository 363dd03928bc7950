#include "pages/LayoutEditWidget.h"

#include "core/AbstractViewContainer.h"
#include "core/FileAccess.h"
#include "pages/LayoutEditView.h"
#include "panels/PanelEditor.h"

#include <Quillon/Quillon.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QScrollArea>
#include <QUuid>

CLayoutEditWidget::CLayoutEditWidget(const QByteArray &group, CAbstractViewContainer *container)
    : CPanelOwner(nullptr)
    , m_container(container)
    , m_screenGroup(group)
    , m_messageGroup(QUuid::createUuid().toByteArray())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CLayoutEditWidget"));
    resize(838, 912);

    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setProperty("Translate", true);
    m_scrollArea->setWidgetResizable(false);
    m_scrollContents = new QWidget;
    m_scrollContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_scrollContents->setGeometry(0, 0, 836, 910);
    m_scrollArea->setWidget(m_scrollContents);
    m_layout->addWidget(m_scrollArea);

    auto *customView = container ? qobject_cast<CLayoutEditView *>(container->customView()) : nullptr;
    const QString title = customView
                              ? QStringLiteral("自定义(%1)").arg(customView->nextCustomNumber(QStringLiteral("自定义")))
                              : QStringLiteral("自定义");
    setWindowTitle(title);
    m_label = title;

    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(m_messageGroup, QByteArrayLiteral("0"));
}

CLayoutEditWidget::~CLayoutEditWidget()
{
    m_endPoint.disconnect();
}

void CLayoutEditWidget::setConfigure(const QJsonObject &description)
{
    m_description = description;
    m_label = description.value(QStringLiteral("label")).toString();
    m_text = description.value(QStringLiteral("text")).toString();
    setWindowTitle(m_label);
}

QJsonObject CLayoutEditWidget::configure() const
{
    QJsonObject description = m_description;
    description.insert(QStringLiteral("label"), m_label);
    description.insert(QStringLiteral("text"), m_text);
    description.insert(QStringLiteral("date"), Quillon::GetHQServerDate());
    return description;
}

CPanelEditor *CLayoutEditWidget::createPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded)
{
    Q_UNUSED(parent)
    Q_UNUSED(panel)
    Q_UNUSED(autoPlace)
    m_modified = true;
    if (embedded)
        m_scrollArea->hide();
    // Panels come from the panel editor; without it no description yields a panel.
    qWarning() << "create panel fail";
    return nullptr;
}

CPanelEditor *CLayoutEditWidget::currentPanel() const
{
    warnNotBuilt(Q_FUNC_INFO);
    return nullptr;
}

void CLayoutEditWidget::adjustContentSize()
{
    warnNotBuilt(Q_FUNC_INFO);
}

void CLayoutEditWidget::releaseViewType(int viewtype)
{
    Q_UNUSED(viewtype)
    warnNotBuilt(Q_FUNC_INFO);
}

void CLayoutEditWidget::sendUnlockTrade()
{
    const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("UnlockTrade")}};
    m_endPoint.sendMessage(m_screenGroup, QByteArrayLiteral("Trade"), QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CLayoutEditWidget::lockTrade()
{
    const QList<CPanelEditor *> panels = findChildren<CPanelEditor *>();
    for (CPanelEditor *panel : panels)
        panel->lockTrade();
}

void CLayoutEditWidget::unlockTrade()
{
    const QList<CPanelEditor *> panels = findChildren<CPanelEditor *>();
    for (CPanelEditor *panel : panels)
        panel->unlockTrade();
}

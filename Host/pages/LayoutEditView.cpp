#include "pages/LayoutEditView.h"

#include "core/AbstractViewContainer.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"

#include <QJsonArray>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QString stripSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

CLayoutEditView::CLayoutEditView(CAbstractViewContainer *container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CLayoutEditView"));
    setWindowTitle(tr("自定义面板"));
    resize(1495, 1009);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *titleWidget = new QWidget(this);
    titleWidget->setObjectName(QStringLiteral("title_widget"));
    titleWidget->setProperty("Edit_View", true);
    auto *titleLayout = new QHBoxLayout(titleWidget);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBar = new QTabBar(titleWidget);
    m_tabBar->setObjectName(QStringLiteral("tab"));
    m_tabBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_tabBar->setDrawBase(true);
    m_tabBar->setTabsClosable(true);
    m_tabBar->setDocumentMode(true);
    titleLayout->addWidget(m_tabBar);
    titleLayout->addStretch(1);
    layout->addWidget(titleWidget);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("centralWidget"));
    m_stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_stack->setFrameShape(QFrame::StyledPanel);
    m_stack->setProperty("hasBackground", true);
    layout->addWidget(m_stack);

    QObject::connect(m_tabBar, &QTabBar::currentChanged, this, &CLayoutEditView::onCurrentTabChanged);
    QObject::connect(m_tabBar, &QTabBar::tabCloseRequested, this, &CLayoutEditView::closePage);

    m_toolBox = new CPanelToolBox(this);
    m_toolBox->loadPanels();
    m_toolBox->hide();
}

CLayoutEditView::~CLayoutEditView()
{
    delete m_toolBox;
    m_toolBox = nullptr;
}

void CLayoutEditView::loadPages(const QJsonObject &scheme)
{
    const QJsonArray panels = scheme.value(QStringLiteral("panels")).toArray();
    if (panels.isEmpty()) {
        if (pageCount() == 0)
            addPage(QJsonObject());
        return;
    }
    clearPages();
    for (const QJsonValue &panel : panels)
        addPage(panel.toObject());
    const int current = scheme.value(QStringLiteral("current")).toInt(-1);
    if (current >= 0 && current < pageCount())
        m_tabBar->setCurrentIndex(current);
}

QJsonObject CLayoutEditView::pagesScheme() const
{
    QJsonArray panels;
    QJsonObject scheme;
    for (int i = 0; i < m_stack->count(); ++i) {
        auto *page = qobject_cast<CLayoutEditWidget *>(m_stack->widget(i));
        if (!page)
            continue;
        panels.append(page->configure());
        if (m_stack->currentWidget() == page)
            scheme.insert(QStringLiteral("current"), panels.size() - 1);
    }
    scheme.insert(QStringLiteral("panels"), panels);
    return scheme;
}

void CLayoutEditView::addPage(const QJsonObject &page)
{
    auto *widget = new CLayoutEditWidget(m_container ? m_container->screenGroup() : QByteArray(), m_container);
    if (!page.isEmpty())
        widget->setConfigure(page);
    m_stack->addWidget(widget);
    const int index = m_tabBar->addTab(widget->windowTitle());
    if (page.isEmpty()) {
        m_tabBar->setCurrentIndex(index);
        widget->showTemplateChooser();
    }
    QObject::connect(widget, &QWidget::windowTitleChanged, this, [this, widget](const QString &title) {
        const int at = m_stack->indexOf(widget);
        if (at >= 0)
            m_tabBar->setTabText(at, QStringLiteral(" %1    ").arg(title));
    });
}

void CLayoutEditView::closePage(int index)
{
    QWidget *page = m_stack->widget(index);
    if (!page)
        return;
    m_tabBar->removeTab(index);
    m_stack->removeWidget(page);
    if (m_stack->count() > 0) {
        m_stack->setCurrentIndex(m_tabBar->currentIndex());
        if (m_toolBox)
            m_toolBox->setLayoutEditWidget(currentPage());
    } else {
        addPage(QJsonObject());
    }
    page->close();
    page->deleteLater();
}

void CLayoutEditView::clearPages()
{
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        QWidget *page = m_stack->widget(i);
        m_tabBar->removeTab(i);
        m_stack->removeWidget(page);
        page->close();
        page->deleteLater();
    }
}

CLayoutEditWidget *CLayoutEditView::currentPage() const
{
    return qobject_cast<CLayoutEditWidget *>(m_stack->currentWidget());
}

bool CLayoutEditView::routeMouseEvent(QObject *watched, QMouseEvent *event)
{
    CLayoutEditWidget *page = currentPage();
    return page && page->routeMouseEvent(watched, event);
}

int CLayoutEditView::pageCount() const
{
    return m_stack->count();
}

CLayoutEditWidget *CLayoutEditView::page(int index) const
{
    return qobject_cast<CLayoutEditWidget *>(m_stack->widget(index));
}

void CLayoutEditView::lockTrade()
{
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        if (CLayoutEditWidget *widget = page(i))
            widget->lockTrade();
    }
}

void CLayoutEditView::unlockTrade()
{
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        if (CLayoutEditWidget *widget = page(i))
            widget->unlockTrade();
    }
}

int CLayoutEditView::nextCustomNumber(const QString &text) const
{
    const QString prefix = QStringLiteral("自定义(");
    QSet<int> used;
    for (int i = 0; i < m_tabBar->count(); ++i) {
        const QString name = stripSpaces(m_tabBar->tabText(i));
        if (!name.contains(text) || !name.startsWith(prefix) || !name.endsWith(QLatin1Char(')')))
            continue;
        const int open = name.indexOf(QLatin1Char('('));
        const int close = name.indexOf(QLatin1Char(')'));
        bool ok = false;
        const int k = name.mid(open + 1, close - open - 1).toInt(&ok, 10);
        if (ok && k != 0)
            used.insert(k);
    }
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

bool CLayoutEditView::isTabNameFree(const QString &name) const
{
    for (int i = 0; i < m_tabBar->count(); ++i) {
        if (stripSpaces(m_tabBar->tabText(i)) == name)
            return false;
    }
    return true;
}

PanelOpenCounts CLayoutEditView::openCounts() const
{
    PanelOpenCounts sum;
    for (int i = 0; i < m_stack->count(); ++i) {
        const auto *page = qobject_cast<CLayoutEditWidget *>(m_stack->widget(i));
        if (!page)
            continue;
        const PanelOpenCounts counts = page->openCounts();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            sum[it.key()] += it.value();
    }
    return sum;
}

void CLayoutEditView::showToolBox(bool show, bool force)
{
    // No toolbox button exists yet: an unforced offer finds it unchecked.
    if (!m_toolBox)
        return;
    if (!show)
        m_toolBox->hide();
    else if (force)
        m_toolBox->show();
}

void CLayoutEditView::onCurrentTabChanged(int index)
{
    if (index >= 0 && index < m_stack->count())
        m_stack->setCurrentIndex(index);
    // Null once the view is being destroyed.
    if (m_toolBox)
        m_toolBox->setLayoutEditWidget(currentPage());
}

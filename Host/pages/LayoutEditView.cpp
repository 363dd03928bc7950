#include "pages/LayoutEditView.h"

#include "core/AbstractViewContainer.h"
#include "core/ArrangementBounds.h"
#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/IdleWorkQueue.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/TradeLockState.h"
#include "core/ViewTemplateStore.h"
#include "pages/CustomTabStyle.h"
#include "pages/CustomWidget.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PageTabBar.h"
#include "pages/PageTemplateActions.h"
#include "pages/PanelLimits.h"
#include "pages/PanelToolBox.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"
#include "widgets/ImageButtonEXItem.h"

#include <Quillon/QuillonFunctions.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// A page file is a page description: far below this. Larger files are not read at all.
constexpr qint64 kMaxImportBytes = qint64(16) * 1024 * 1024;

// What a numbered name of that base begins with, up to its number.
QString numberPrefix(const QString &base)
{
    return base + QLatin1Char('(');
}

CImageButtonEX *titleButton(QWidget *parent, const QString &objectName, const QString &image, double imageSize,
                            double spacerWidth)
{
    auto *button = new CImageButtonEX(parent);
    button->setObjectName(objectName);
    button->setFixedSize(30, 26);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setFlat(true);
    button->addItem(CImageButtonEXItem::Spacer, QString(), spacerWidth, 13);
    CImageButtonEXItem item;
    item.type = CImageButtonEXItem::Image;
    item.normalImage = image + QStringLiteral("Normal");
    item.hoverImage = image + QStringLiteral("Normal");
    item.pressedImage = image + QStringLiteral("Select");
    item.width = imageSize;
    item.height = imageSize;
    button->appendItem(item);
    button->addItem(CImageButtonEXItem::Spacer, QString(), spacerWidth, 13);
    return button;
}

CImageButton *tabButton(const QString &image, int width, int height)
{
    auto *button = new CImageButton;
    button->setFocusPolicy(Qt::ClickFocus);
    button->setFlat(true);
    button->setImages(image, image, image, image);
    button->setFixedSize(width, height);
    return button;
}

QScreen *screenOf(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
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

    auto *frame = new QFrame(titleWidget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty("hasBackground", true);
    frame->setProperty("Edit_View", true);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("frame_layout"));
    frameLayout->setSpacing(2);
    frameLayout->setContentsMargins(0, 0, 2, 0);
    m_saveButton = titleButton(frame, QStringLiteral("save"), QStringLiteral("panel/PanelSave"), 13, 9);
    m_saveButton->setToolTip(tr("保存为用户模板"));
    m_saveButton->setBackgroundKey(QStringLiteral("LayoutViewToolButtonBG"));
    m_toolBoxButton = titleButton(frame, QStringLiteral("toolbox"), QStringLiteral("panel/PanelToolbox"), 13, 9);
    m_toolBoxButton->setCheckable(true);
    m_toolBoxButton->setBackgroundKey(QStringLiteral("LayoutViewToolButtonBG"));
    frameLayout->addWidget(m_saveButton);
    frameLayout->addWidget(m_toolBoxButton);
    titleLayout->addWidget(frame);

    // The bar grows with its tabs up to the room the row has, and "add" follows it, past the tabs
    // and not past scroll buttons.
    m_tabBar = new CPageTabBar(titleWidget);
    m_tabBar->setObjectName(QStringLiteral("tab"));
    for (const char *property :
         {"hasBorder", "drawSelectBack", "hasBackground", "Layout_Widget", "QTabBarTabBack", "scrollButtonsAtStart"})
        m_tabBar->setProperty(property, true);
    m_tabBar->setDrawBase(true);
    m_tabBar->setTabsClosable(true);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setMovable(false);
    CustomTabStyle::installOn(m_tabBar);
    titleLayout->addWidget(m_tabBar);

    m_addButton = titleButton(titleWidget, QStringLiteral("add"), QStringLiteral("panel/PanelNew"), 10, 10);
    m_addButton->setToolTip(tr("新建面板页签"));
    titleLayout->addWidget(m_addButton);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(titleWidget);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("centralWidget"));
    m_stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_stack->setFrameShape(QFrame::StyledPanel);
    m_stack->setProperty("hasBackground", true);
    layout->addWidget(m_stack);
    QObject::connect(m_stack, &QStackedWidget::currentChanged, this, &CLayoutEditView::followCurrentPage);

    QObject::connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveCurrentPage(); });
    QObject::connect(m_toolBoxButton, &QAbstractButton::clicked, this, &CLayoutEditView::onToolBoxButtonClicked);
    QObject::connect(m_addButton, &QAbstractButton::clicked, this, [this] { addPage(QJsonObject()); });
    QObject::connect(m_tabBar, &QTabBar::currentChanged, this, &CLayoutEditView::onCurrentTabChanged);
    QObject::connect(m_tabBar, &QTabBar::tabCloseRequested, this, &CLayoutEditView::closePage);

    m_toolBox = new CPanelToolBox(this);
    m_toolBox->loadPanels();
    QObject::connect(m_toolBox, &QDialog::finished, this, &CLayoutEditView::onToolBoxClosed);
    setToolBoxVisible(false);
}

CLayoutEditView::~CLayoutEditView()
{
    // The pages go with the stack after this: no gallery follows them.
    QObject::disconnect(m_stack, &QStackedWidget::currentChanged, this, &CLayoutEditView::followCurrentPage);
    delete m_toolBox;
    m_toolBox = nullptr;
    if (m_container)
        m_container->removeView(this);
}

CCustomWidget *CLayoutEditView::templateGallery()
{
    if (!m_gallery) {
        // Beside the pages: shown over one of them, never the stack's own page.
        m_gallery = new CCustomWidget(m_stack);
        m_gallery->hide();
        m_gallery->refresh();
    }
    return m_gallery;
}

void CLayoutEditView::followCurrentPage()
{
    // The page shown takes the gallery when it offers one (CLayoutEditWidget::showEvent); the
    // page hidden leaves it be, so that going from one empty page to another never hides and
    // shows all its tiles. What no page shown took goes away here.
    if (m_gallery && m_gallery->page() && m_gallery->page() != currentPage())
        m_gallery->putAway();
}

QAbstractButton *CLayoutEditView::toolBoxButton() const
{
    return m_toolBoxButton;
}

void CLayoutEditView::loadPages(const QJsonObject &scheme)
{
    const QJsonArray panels = scheme.value(QStringLiteral("panels")).toArray();
    if (panels.isEmpty()) {
        if (pageCount() == 0)
            insertPage(QJsonObject());
        return;
    }
    // The pages of every workspace and single page that one restore builds are one budget;
    // loaded on its own, the workspace has that budget to itself.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    const CRestoreBudget::Scope scope(budget, CRestoreBudget::Source::Part, QStringLiteral("custom pages"));
    clearPages();
    const int current = scheme.value(QStringLiteral("current")).toInt(-1);
    // The pages behind the one in front wait for the user to bring them forward: most are
    // never looked at in a session, and building them costs a start more than all else.
    // A workspace on screen builds them all, as a page shown within a restore would take
    // from it twice.
    const bool deferring = !m_stack->isVisible();
    const int front = current >= 0 && current < panels.size() ? current : 0;
    // A closable bar makes a close button of its own for each tab, laying every tab out for it,
    // only for ours to replace it: the bar is empty here, so it is closable again once every
    // tab has ours, and makes none.
    m_tabBar->setTabsClosable(false);
    for (const QJsonValue &panel : panels) {
        if (!budget.take(CRestoreBudget::Kind::Page))
            continue;
        const QJsonObject page = panel.toObject();
        placePage(buildPage(page, deferring && pageCount() != front), page.isEmpty());
    }
    // The workspace is never left without a page.
    if (pageCount() == 0)
        insertPage(QJsonObject());
    m_tabBar->setTabsClosable(true);
    if (current >= 0 && current < pageCount())
        m_tabBar->setCurrentIndex(current);
    buildAhead(m_tabBar->currentIndex());
}

QJsonObject CLayoutEditView::pagesScheme() const
{
    QJsonArray panels;
    QJsonObject scheme;
    for (int i = 0; i < m_stack->count(); ++i) {
        auto *page = qobject_cast<CLayoutEditWidget *>(m_stack->widget(i));
        // A page that still offers its templates has nothing to keep.
        if (!page || !page->isTemplateChooserClosed())
            continue;
        panels.append(page->schemeConfigure());
        if (m_stack->currentWidget() == page)
            scheme.insert(QStringLiteral("current"), panels.size() - 1);
    }
    scheme.insert(QStringLiteral("panels"), panels);
    return scheme;
}

bool CLayoutEditView::addPage(const QJsonObject &page)
{
    ArrangementCounts added;
    added.pages = 1;
    added.panels = CPanelLimits::panelCount(page);
    const QString label = page.value(QStringLiteral("label")).toString();
    const QString action =
        page.isEmpty() ? tr("新建页", "what was refused") : tr("添加页“%1”").arg(LayoutBounds::shownName(label));
    if (CArrangementBounds::refused(window(), tr("自定义面板"), action, added))
        return false;
    // Built in the stack: it goes with the workspace should that go while the box waits.
    const QPointer<CLayoutEditWidget> widget = buildPage(page);
    // Its layout nodes are known once built; it is not one of the tabs yet.
    ArrangementCounts built;
    built.nodes = widget->arrangement().nodes;
    if (CArrangementBounds::refused(window(), tr("自定义面板"), action, built)) {
        delete widget.data();
        return false;
    }
    placePage(widget, page.isEmpty());
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
    return true;
}

void CLayoutEditView::insertPage(const QJsonObject &page)
{
    placePage(buildPage(page), page.isEmpty());
}

CLayoutEditWidget *CLayoutEditView::buildPage(const QJsonObject &page, bool mayWait)
{
    // Built in the stack it goes to, hidden until placed there.
    auto *widget = new CLayoutEditWidget(m_container ? m_container->screenGroup() : QByteArray(), m_container, m_stack);
    widget->hide();
    if (!page.isEmpty() && !(mayWait && widget->deferConfigure(page)))
        widget->setConfigure(page);
    return widget;
}

void CLayoutEditView::placePage(CLayoutEditWidget *widget, bool blank)
{
    m_stack->addWidget(widget);
    const int index = m_tabBar->addTab(LayoutBounds::shownName(widget->windowTitle(), "page title"));

    CImageButton *menuButton = tabButton(QStringLiteral("panel/Menu"), 10, 8);
    CImageButton *closeButton = tabButton(QStringLiteral("panel/PanelClose"), 8, 8);
    // The bar only hides a button it is given another for: the one a closable bar made goes.
    QWidget *const replaced[] = {m_tabBar->tabButton(index, QTabBar::LeftSide),
                                 m_tabBar->tabButton(index, QTabBar::RightSide)};
    m_tabBar->setTabButton(index, QTabBar::LeftSide, menuButton);
    m_tabBar->setTabButton(index, QTabBar::RightSide, closeButton);
    for (QWidget *button : replaced)
        delete button;
    QObject::connect(menuButton, &QAbstractButton::clicked, this, &CLayoutEditView::showPageMenu);
    QObject::connect(closeButton, &QAbstractButton::clicked, this,
                     [this, closeButton] { closePageOfButton(closeButton); });

    if (blank) {
        m_tabBar->setCurrentIndex(index);
        widget->showTemplateChooser();
    }
    // Only the current tab offers the page menu.
    menuButton->setVisible(m_tabBar->currentIndex() == index);

    QObject::connect(widget, &CLayoutEditWidget::blankPageChosen, this, [this] { showToolBox(true, true); });
    QObject::connect(widget, &QWidget::windowTitleChanged, this, [this, widget](const QString &title) {
        const int at = m_stack->indexOf(widget);
        if (at >= 0) {
            m_tabBar->setTabText(at, QStringLiteral(" %1    ").arg(LayoutBounds::shownName(title, "page title")));
            m_tabBar->updateGeometry();
        }
    });
    setToolBoxVisible(m_toolBoxWanted);
}

void CLayoutEditView::buildAhead(int index)
{
    // The ones the user brings forward next, most of the time; the rest wait for their visit.
    for (int beside : {index + 1, index - 1}) {
        CLayoutEditWidget *held = page(beside);
        if (held && held->isDeferred())
            CHostContext::instance().idleWorkQueue().enqueueAhead(
                held, [](QWidget &widget) { static_cast<CLayoutEditWidget &>(widget).buildDeferred(); });
    }
}

void CLayoutEditView::closePageOfButton(QAbstractButton *button)
{
    for (int i = 0; i < m_tabBar->count(); ++i) {
        if (m_tabBar->tabButton(i, QTabBar::RightSide) == button) {
            closePage(i);
            return;
        }
    }
}

void CLayoutEditView::releasePage(QWidget *page)
{
    // The gallery outlives the pages that show it.
    if (m_gallery && m_gallery->page() == page)
        m_gallery->putAway();
    page->close();
    page->deleteLater();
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
        // The workspace is never left without a page.
        insertPage(QJsonObject());
    }
    releasePage(page);
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}

void CLayoutEditView::clearPages()
{
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        QWidget *page = m_stack->widget(i);
        m_tabBar->removeTab(i);
        m_stack->removeWidget(page);
        releasePage(page);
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

void CLayoutEditView::lockTrade()
{
    CHostContext::instance().tradeLock().setLocked(true);
}

void CLayoutEditView::unlockTrade()
{
    CHostContext::instance().tradeLock().setLocked(false);
}

CLayoutEditWidget *CLayoutEditView::page(int index) const
{
    return qobject_cast<CLayoutEditWidget *>(m_stack->widget(index));
}

int CLayoutEditView::nextNumber(const QString &prefix) const
{
    QSet<int> used;
    const QStringList names = tabNames();
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1Char(')')))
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

QString CLayoutEditView::customPageBase()
{
    return QStringLiteral("自定义");
}

QString CLayoutEditView::customPageName(int number)
{
    return numberedName(customPageBase(), number);
}

QString CLayoutEditView::numberedName(const QString &base, int number)
{
    return numberPrefix(base) + QString::number(number) + QLatin1Char(')');
}

int CLayoutEditView::nextCustomNumber(const QString &text) const
{
    return nextNumber(numberPrefix(text));
}

int CLayoutEditView::nextCopyNumber(const QString &base) const
{
    return nextNumber(numberPrefix(base));
}

QStringList CLayoutEditView::tabNames() const
{
    QStringList names;
    for (int i = 0; i < m_stack->count(); ++i)
        names << tabName(i);
    return names;
}

QString CLayoutEditView::tabName(int index) const
{
    // The page's title, whole: the tab shows it padded and cut.
    const QWidget *page = m_stack->widget(index);
    return page ? page->windowTitle() : QString();
}

bool CLayoutEditView::isTabNameFree(const QString &name) const
{
    return !tabNames().contains(name);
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

ArrangementCounts CLayoutEditView::arrangement() const
{
    ArrangementCounts counts;
    for (int i = 0; i < m_stack->count(); ++i) {
        if (const auto *page = qobject_cast<CLayoutEditWidget *>(m_stack->widget(i)))
            counts += page->arrangement();
    }
    return counts;
}

// --- Toolbox --------------------------------------------------------------------------------

void CLayoutEditView::showToolBox(bool show, bool force)
{
    if (!show)
        setToolBoxVisible(false);
    else if (force || m_toolBoxButton->isChecked())
        setToolBoxVisible(true);
}

void CLayoutEditView::setToolBoxVisible(bool visible)
{
    if (!m_toolBox)
        return;
    if (visible) {
        QScreen *viewScreen = screenOf(mapToGlobal(rect().center()));
        QScreen *boxScreen = screenOf(m_toolBox->frameGeometry().center());
        if (viewScreen != boxScreen) {
            const QRect available = viewScreen->availableGeometry();
            m_toolBox->move(available.right() - m_toolBox->width() - 2, available.top() + 95);
        }
        m_toolBox->show();
    } else {
        m_toolBox->hide();
    }
    setToolBoxButtonState(visible);
}

void CLayoutEditView::setToolBoxButtonState(bool shown)
{
    m_toolBoxButton->setChecked(shown);
    m_toolBoxButton->setToolTip(shown ? tr("隐藏工具箱") : tr("显示工具箱"));
}

void CLayoutEditView::onToolBoxButtonClicked()
{
    m_toolBoxWanted = !(m_toolBox && m_toolBox->isVisible());
    setToolBoxVisible(m_toolBoxWanted);
}

void CLayoutEditView::onToolBoxClosed()
{
    setToolBoxButtonState(false);
    m_toolBoxWanted = false;
}

void CLayoutEditView::onCurrentTabChanged(int index)
{
    for (int i = 0; i < m_tabBar->count(); ++i) {
        if (QWidget *button = m_tabBar->tabButton(i, QTabBar::LeftSide))
            button->setVisible(i == index);
    }
    if (index >= 0 && index < m_stack->count()) {
        // Brought forward in a window not shown yet, the page is built all the same: it is
        // the one the user will see.
        if (CLayoutEditWidget *page = this->page(index))
            page->buildDeferred();
        m_stack->setCurrentIndex(index);
    }
    // Those of a restore once it has placed them all.
    if (!CHostContext::instance().restoreBudget().isRestoring())
        buildAhead(index);
    // The current page is part of the saved arrangement, as the current view is.
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChosen);
    // Null once the view is being destroyed.
    if (m_toolBox)
        m_toolBox->setLayoutEditWidget(currentPage());
}

// --- Page menu ------------------------------------------------------------------------------

void CLayoutEditView::showPageMenu()
{
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("新建页"), this, [this] { addPage(QJsonObject()); });
    menu->addAction(tr("导入页"), this, &CLayoutEditView::importPage);
    menu->addSeparator();
    menu->addAction(tr("保存当前页"), this, [this] { saveCurrentPage(); });
    menu->addAction(tr("复制当前页"), this, &CLayoutEditView::copyCurrentPage);
    menu->addAction(tr("重命名当前页"), this, &CLayoutEditView::renameCurrentPage);
    menu->addAction(tr("导出到..."), this, &CLayoutEditView::exportCurrentPage);
    menu->addAction(tr("关闭当前页"), this, &CLayoutEditView::closeCurrentPage);
    menu->addSeparator();
    menu->addAction(tr("删除"), this, &CLayoutEditView::deleteCurrentPage);

    auto *button = qobject_cast<QWidget *>(sender());
    if (!button)
        button = m_tabBar->tabButton(m_tabBar->currentIndex(), QTabBar::LeftSide);
    QPoint at = mapToGlobal(QPoint(0, 0));
    if (button && button->parentWidget())
        at = button->parentWidget()->mapToGlobal(button->geometry().bottomLeft());
    menu->popup(at);
}

bool CLayoutEditView::saveCurrentPage()
{
    CLayoutEditWidget *page = currentPage();
    if (!page || !page->isModified())
        return false;
    return CPageTemplateActions(*page).saveAsUserTemplate();
}

void CLayoutEditView::copyCurrentPage()
{
    CLayoutEditWidget *page = currentPage();
    if (!page)
        return;
    QJsonObject copy = page->configure();
    // The copy's panels count as the user's own would, all of them or none.
    if (const auto refusal = CPanelLimits::checkPageLimits(copy, CHostContext::instance().openPanelCounts())) {
        CPanelLimits::warnLimit(window(), refusal);
        return;
    }
    const QString label = copy.value(QStringLiteral("label")).toString();
    QString base = label;
    if (label != QLatin1String("(") && label != QLatin1String(")")) {
        const int open = label.indexOf(QLatin1Char('('));
        if (open >= 0)
            base = label.left(open);
    }
    // Always the next free copy number: a base such as "自定义页" must not reuse a taken one.
    const int number = nextCopyNumber(base);
    copy.insert(QStringLiteral("label"), numberedName(base, number));
    addPage(copy);
}

void CLayoutEditView::renameCurrentPage()
{
    CLayoutEditWidget *page = currentPage();
    if (!page)
        return;
    const QString oldName = tabName(m_stack->currentIndex());
    QString newName;
    // True only while the page is there.
    if (CPageTemplateActions(*page).renameTab(oldName, tabNames(), newName))
        page->setWindowTitle(newName);
}

void CLayoutEditView::deleteCurrentPage()
{
    const QPointer<CLayoutEditWidget> page = currentPage();
    if (!page)
        return;
    // The page closes whether or not its template goes. Its question waits for an answer: the
    // workspace, or the page, may have gone by then.
    const QPointer<CLayoutEditView> self(this);
    CPageTemplateActions(*page).deleteTemplate();
    if (self && page)
        closePage(m_stack->indexOf(page));
}

void CLayoutEditView::exportCurrentPage()
{
    if (CLayoutEditWidget *page = currentPage())
        CPageTemplateActions(*page).exportPage();
}

void CLayoutEditView::closeCurrentPage()
{
    if (!currentPage())
        return;
    emit m_tabBar->tabCloseRequested(m_tabBar->currentIndex());
}

void CLayoutEditView::importPage()
{
    // The workspace may go while the file is chosen.
    const QPointer<CLayoutEditView> self(this);
    const QString path = CHostContext::instance().prompts().openFileName(window(), tr("导入页"), QDir::homePath(),
                                                                         QStringLiteral("*.json"));
    if (path.isEmpty() || !self)
        return;
    importPageFile(path);
}

void CLayoutEditView::importPageFile(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QStringLiteral(".json"));

    // A file that gives no page says so, naming the file and why; nothing is added.
    const auto refuse = [this, &path](const QString &reason) {
        CHostContext::instance().prompts().warn(
            window(), tr("导入页"), tr("无法导入页面文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason));
    };
    // Through the guard of user files: what holds the name when it is opened (a FIFO swapped in
    // after the choice) is checked on the open itself, which never waits.
    QByteArray content;
    switch (SaveFile::readRegularFile(path, content, kMaxImportBytes)) {
    case SaveFile::ReadStatus::Read: break;
    case SaveFile::ReadStatus::Missing:
    case SaveFile::ReadStatus::Unreadable: refuse(tr("文件无法打开。")); return;
    case SaveFile::ReadStatus::TooLarge:
        refuse(tr("文件太大（超过 %1 MB），不是页面描述。").arg(kMaxImportBytes / (1024 * 1024)));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    QJsonObject description = document.object();
    if (error.error != QJsonParseError::NoError || description.isEmpty()) {
        refuse(tr("文件内容不是页面描述。"));
        return;
    }
    // What the file describes is checked whole before anything is built or asked: a page
    // that cannot be added whole is not added at all.
    const QString problem = shapeProblem(description);
    if (!problem.isEmpty()) {
        refuse(tr("文件内容不是页面描述：%1。").arg(problem));
        return;
    }
    // The tools open in every window: asked before the name's question and again after its wait.
    const auto pastToolLimits = [&refuse, &description] {
        const auto refusal = CPanelLimits::checkPageLimits(description, CHostContext::instance().openPanelCounts());
        if (refusal)
            refuse(CPanelLimits::pageLimitReason(refusal));
        return bool(refusal);
    };
    if (pastToolLimits())
        return;
    description.insert(QStringLiteral("label"), name);
    description.insert(QStringLiteral("date"), Quillon::GetHQServerDate());

    if (!isTabNameFree(name)) {
        IHostPrompts &prompts = CHostContext::instance().prompts();
        // The workspace may go while the name is typed.
        const QPointer<CLayoutEditView> self(this);
        QString entry;
        if (!prompts.inputName(window(), tr("编辑"), tr("输入新的用户模板名称"), name, LayoutBounds::MaxNameLength,
                               entry)
            || !self)
            return;
        // Only the file's name, which a tab has, counts as taken here; the length is left to
        // the save below.
        using NameVerdict = CViewTemplateStore::NameVerdict;
        QString refusal;
        switch (CViewTemplateStore::checkPageName(entry, {name}, CViewTemplateStore::NameLength::Unlimited)) {
        case NameVerdict::Ok:
        case NameVerdict::TooLong: // not tested here
            break;
        case NameVerdict::Empty: refusal = tr("用户模板名不允许为空！"); break;
        case NameVerdict::BadCharacters: refusal = tr("用户模板名不允许包含特殊字符！"); break;
        case NameVerdict::Reserved: // pages reserve no names
        case NameVerdict::Taken: refusal = tr("用户模板名不能重复！"); break;
        }
        if (!refusal.isEmpty()) {
            prompts.warn(window(), tr("用户模板"), refusal);
            return;
        }
        description.insert(QStringLiteral("label"), entry);
        if (pastToolLimits())
            return;
    }
    // The page is saved as a template below: one its save would refuse is not added either.
    const QString full =
        CHostContext::instance().templates().saveRefusal(description.value(QStringLiteral("label")).toString());
    if (!full.isEmpty()) {
        refuse(full);
        return;
    }
    if (!addPage(description))
        return;
    m_tabBar->setCurrentIndex(m_tabBar->count() - 1);
    saveCurrentPage();
}

QString CLayoutEditView::shapeProblem(const QJsonObject &page)
{
    const QJsonValue items = page.value(QStringLiteral("items"));
    if (items.isUndefined())
        return tr("没有“items”");
    if (items.isString()) {
        // The name of a stored list of items.
        if (CHostContext::instance().templates().copyArray(items.toString()).isEmpty())
            return tr("“items”既不是列表，也不是已存列表的名称");
    } else if (!items.isArray()) {
        return tr("“items”不是列表");
    } else {
        const QJsonArray list = items.toArray();
        for (int i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                return tr("“items”的第%1项不是对象").arg(i + 1);
        }
    }
    for (const char *key : {"label", "text", "icon", "view_id"}) {
        const QJsonValue value = page.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return tr("“%1”不是文本").arg(QLatin1String(key));
    }
    for (const char *key : {"self_adaption", "keyguy", "FocusVisible"}) {
        const QJsonValue value = page.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isBool())
            return tr("“%1”不是 true 或 false").arg(QLatin1String(key));
    }
    return QString();
}

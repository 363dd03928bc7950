#include "pages/CustomWidget.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/SaveFailure.h"
#include "core/ViewTemplateStore.h"
#include "pages/CustomTabStyle.h"
#include "pages/GridItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditWidget.h"

#include <QJsonArray>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace {

const QSize kItemSize(420, 301);
const int kRowSpacing = 30;
const int kTopMargin = 20;
// The page's own band above the gallery.
const int kPageTopBand = 11;

QString stringOf(const QJsonObject &view, const char *key)
{
    return view.value(QLatin1String(key)).toString();
}

// User tiles are the editable ones; a system tile of the same label is never theirs to change.
CGridItem *lastUserTile(const CGridWidget *tab, const QString &label)
{
    const QList<QWidget *> items = tab->items();
    for (int i = items.size() - 1; i >= 0; --i) {
        auto *tile = qobject_cast<CGridItem *>(items.at(i));
        if (tile && tile->isEditable() && tile->label() == label)
            return tile;
    }
    return nullptr;
}

} // namespace

CCustomWidget::CCustomWidget(QWidget *parent)
    : QTabWidget(parent)
    , m_page(qobject_cast<CLayoutEditWidget *>(parent))
    , m_home(parent)
{
    setupForm();

    const QList<CGridWidget *> tabs{m_all, m_system, m_user, m_recent};
    for (CGridWidget *tab : tabs) {
        tab->setItemSize(kItemSize);
        tab->setRowSpacing(kRowSpacing);
        tab->setTopMargin(kTopMargin);
    }

    CustomTabStyle::installClientStyle(tabBar());
    QObject::connect(this, &QTabWidget::currentChanged, this,
                     [this](int index) { fill(qobject_cast<CGridWidget *>(widget(index))); });

    CViewTemplateStore &templates = CHostContext::instance().templates();
    // The tiles show the pictures the templates name; those none names go meanwhile, away
    // from this thread.
    templates.removeUnusedPictures();
    QObject::connect(&templates, &CViewTemplateStore::fileSaveEnd, this, &CCustomWidget::onFileSaveEnd);
    QObject::connect(&templates, &CViewTemplateStore::viewRenameEnd, this, &CCustomWidget::onViewRenameEnd);
    QObject::connect(&templates, &CViewTemplateStore::viewDelete, this, &CCustomWidget::onViewDelete);
    QObject::connect(&templates, &CViewTemplateStore::viewReTextEnd, this, &CCustomWidget::onViewReTextEnd);
}

CCustomWidget::~CCustomWidget() = default;

void CCustomWidget::showOn(CLayoutEditWidget *page)
{
    // A gallery made under the page's parent lies over the page as its sibling: going from
    // page to page then costs no new parent, which would style every tile again.
    if (parentWidget() != page && parentWidget() != page->parentWidget())
        setParent(page);
    m_page = page;
    fitToPage();
    show();
    raise();
    // Templates the file holds past the bound have no tiles: the user hears why once, over the
    // gallery that shows, after it is shown.
    if (CHostContext::instance().templates().droppedUserTemplates() > 0)
        QTimer::singleShot(0, this, &CCustomWidget::tellDroppedTemplates);
}

void CCustomWidget::tellDroppedTemplates()
{
    if (!m_page || !isVisible())
        return;
    const QString notice = CHostContext::instance().templates().takeDroppedNotice();
    if (!notice.isEmpty())
        CHostContext::instance().prompts().inform(window(), notice);
}

void CCustomWidget::fitToPage()
{
    QWidget *parent = parentWidget();
    if (!m_page || !parent)
        return;
    const QRect area = m_page->rect().adjusted(0, kPageTopBand, 0, 0);
    setGeometry(QRect(m_page->mapTo(parent, area.topLeft()), area.size()));
}

void CCustomWidget::putAway()
{
    hide();
    m_page = nullptr;
    if (!m_home) {
        deleteLater();
        return;
    }
    if (parentWidget() != m_home)
        setParent(m_home);
}

CLayoutEditWidget *CCustomWidget::page() const
{
    return m_page;
}

void CCustomWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCustomWidget"));
    resize(908, 547);
    setDocumentMode(true);
    m_all = addGridTab(QStringLiteral("all"), tr("全部"));
    m_system = addGridTab(QStringLiteral("system"), tr("系统"));
    m_user = addGridTab(QStringLiteral("user"), tr("我的"));
    m_recent = addGridTab(QStringLiteral("short_term"), tr("最近浏览"));
    setCurrentIndex(0);
}

CGridWidget *CCustomWidget::addGridTab(const QString &name, const QString &text)
{
    auto *tab = new CGridWidget;
    tab->setObjectName(name);
    tab->setFrameShadow(QFrame::Plain);
    tab->setProperty("Translate", true);
    addTab(tab, text);
    return tab;
}

QList<CGridWidget *> CCustomWidget::userTabs() const
{
    return {m_user, m_all, m_recent};
}

void CCustomWidget::refresh()
{
    // The tab in front is filled now and the others as they first come forward: a tab's tiles
    // cost what the templates number, and most tabs of a gallery are never looked at.
    m_unfilled = {m_all, m_system, m_user, m_recent};
    for (CGridWidget *tab : qAsConst(m_unfilled))
        tab->clear();
    fill(qobject_cast<CGridWidget *>(currentWidget()));
}

void CCustomWidget::fill(CGridWidget *tab)
{
    if (!tab || !m_unfilled.removeOne(tab))
        return;
    // Laid out once, when it is filled.
    const CGridWidget::Batch batch(*tab);
    if (tab != m_recent)
        addBlankPageItem(tab);
    if (tab == m_all || tab == m_system)
        loadSystemTemplates(tab);
    if (tab == m_all || tab == m_user)
        loadUserTemplates(tab);
    if (tab == m_recent)
        loadRecentTemplates();
}

void CCustomWidget::addBlankPageItem(CGridWidget *tab)
{
    auto *item = new CGridItem(QStringLiteral("EmptyView"), tr("新建空白页面"), QString(), tr("新建空白页面"), false,
                               false, false);
    // The page the gallery is shown on at the click.
    QObject::connect(item, &CGridItem::clicked, this, [this] {
        if (m_page)
            m_page->onBlankPageClicked();
    });
    tab->addItem(item);
}

void CCustomWidget::addTemplateItem(CGridWidget *tab, const QJsonObject &view, bool editable, bool user)
{
    const QString icon = stringOf(view, "icon");
    const QString label = stringOf(view, "label");
    const QString text = stringOf(view, "text");
    const QString tip = stringOf(view, "tip");
    const int visible = view.value(QStringLiteral("visble")).toInt();
    if (visible == 0 && !user)
        return;

    auto *item = new CGridItem(icon, label, text, tip, editable, user, false, tab->content());
    if (user) {
        // Looked up by the tile's label at the click: a renamed or re-described template
        // loads as it is now, and never under a name it no longer has.
        QObject::connect(item, &CGridItem::clicked, this, [this, item] {
            const QJsonObject current = CHostContext::instance().templates().findCustomView(item->label());
            if (m_page && !current.isEmpty())
                m_page->chooseTemplate(current);
        });
    } else {
        QObject::connect(item, &CGridItem::clicked, this, [this, view] {
            if (m_page)
                m_page->chooseTemplate(view);
        });
    }
    QObject::connect(item, &CGridItem::textChanged, this, &CCustomWidget::onItemTextChanged);
    QObject::connect(item, &CGridItem::editStarted, this, [this] { m_textFailureTold = false; });
    tab->addItem(item);
    if (editable) {
        QObject::connect(item, &CGridItem::onDeleteClicked, this, &CCustomWidget::onItemDelete);
        QObject::connect(item, &CGridItem::onEditClicked, this, &CCustomWidget::onItemRename);
        QObject::connect(item, &CGridItem::onExportClicked, this, &CCustomWidget::onItemExport);
    }
}

void CCustomWidget::loadSystemTemplates(CGridWidget *tab)
{
    const QJsonArray views = CHostContext::instance().templates().defaultViews();
    for (const QJsonValue &value : views)
        addTemplateItem(tab, value.toObject(), false, false);
}

void CCustomWidget::loadUserTemplates(CGridWidget *tab)
{
    const QJsonArray views = CHostContext::instance().templates().customViews();
    for (const QJsonValue &value : views)
        addTemplateItem(tab, value.toObject(), true, true);
}

void CCustomWidget::loadRecentTemplates()
{
    const CViewTemplateStore &templates = CHostContext::instance().templates();
    QStringList labels;
    templates.recentCustomViews(labels);
    for (const QString &label : labels)
        addTemplateItem(m_recent, templates.findCustomView(label), true, true);
}

void CCustomWidget::onItemDelete(const QString &label, QWidget *)
{
    // The store announces the deletion; every gallery, this one too, then drops the
    // template's own tiles (onViewDelete). Removing by name here as well would take a
    // second tile that merely shares the name.
    // Nothing of the gallery is used once the question is answered: it may have gone meanwhile.
    // What the disk refused is told over its window while that is there.
    const QPointer<QWidget> owner = window();
    CSaveFailure failure;
    CHostContext::instance().templates().deleteCustomView(owner, label, false, &failure);
    if (owner)
        failure.warn(CHostContext::instance().prompts(), owner);
}

void CCustomWidget::onItemExport(const QString &label, QWidget *)
{
    const QPointer<QWidget> owner = window();
    CSaveFailure failure;
    CHostContext::instance().templates().exportCustomViews(owner, label, &failure);
    if (owner)
        failure.warn(CHostContext::instance().prompts(), owner);
}

void CCustomWidget::onItemRename(const QString &label, QWidget *item)
{
    QString newName = tr("未定义");
    // The tile may go while the name dialog is open (another gallery's deletion).
    QPointer<CGridItem> tile = qobject_cast<CGridItem *>(item);
    if (!tile)
        return;
    const QPointer<QWidget> owner = window();
    CSaveFailure failure;
    if (CHostContext::instance().templates().renameCustomViewWithDialog(owner, label, newName, &failure) && tile)
        tile->setLabel(newName);
    if (owner)
        failure.warn(CHostContext::instance().prompts(), owner);
}

void CCustomWidget::onItemTextChanged(const QString &text, QWidget *item)
{
    if (auto *tile = qobject_cast<CGridItem *>(item)) {
        CViewTemplateStore &templates = CHostContext::instance().templates();
        CSaveFailure failure;
        if (templates.setCustomViewText(tile->label(), text, &failure)) {
            tile->setText(text);
            m_textFailureTold = false;
        } else if (failure.failed()) {
            // The line shows what is stored, not what was refused. On a full disk every
            // keystroke is refused again: one box tells it for the whole edit.
            tile->restoreText(stringOf(templates.findCustomView(tile->label()), "text"));
            // Marked before the box: nothing of the gallery is used once it is answered.
            if (!std::exchange(m_textFailureTold, true))
                failure.warn(CHostContext::instance().prompts(), window());
            return;
        }
    }
    if (m_page)
        m_page->setText(text);
}

void CCustomWidget::onFileSaveEnd(const QJsonObject &)
{
    refresh();
}

void CCustomWidget::onViewRenameEnd(const QString &oldLabel, const QString &newLabel)
{
    for (CGridWidget *tab : userTabs()) {
        if (CGridItem *tile = lastUserTile(tab, oldLabel))
            tile->setLabel(newLabel);
    }
}

void CCustomWidget::onViewDelete(const QString &label)
{
    for (CGridWidget *tab : userTabs()) {
        if (CGridItem *tile = lastUserTile(tab, label))
            tab->removeItem(tile);
    }
}

void CCustomWidget::onViewReTextEnd(const QString &label, const QString &text)
{
    const QList<CGridWidget *> tabs{m_all, m_system, m_user, m_recent};
    for (CGridWidget *tab : tabs) {
        if (CGridItem *tile = tab->findItem(label))
            tile->setText(text);
    }
}

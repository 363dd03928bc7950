#include "pages/LayoutEditWidget.h"

#include "core/AbstractViewContainer.h"
#include "core/ArrangementBounds.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutAssembly.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/TradeLockState.h"
#include "core/ViewTemplateStore.h"
#include "pages/CustomWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/PageLayoutBuilder.h"
#include "pages/PageLayoutWriter.h"
#include "pages/PanelLimits.h"
#include "pages/PanelPlacement.h"
#include "panels/PanelDescription.h"
#include "panels/PanelEditor.h"
#include "widgets/KeyGuyDialog.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonWidget.h>
#include <Quillon/SystemConfig.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QUuid>

#include <utility>

using namespace PanelDescription;

namespace {

// The canvas reaches this far past its lowest and rightmost panel.
constexpr int kContentMargin = 10;

} // namespace

// --- Construction --------------------------------------------------------------

CLayoutEditWidget::CLayoutEditWidget(const QByteArray &group, CAbstractViewContainer *container, QWidget *parent)
    : CPanelOwner(parent)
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
    const QString title =
        customView ? CLayoutEditView::customPageName(customView->nextCustomNumber(CLayoutEditView::customPageBase()))
                   : CLayoutEditView::customPageBase();
    setWindowTitle(title);
    m_label = title;
    QObject::connect(&CHostContext::instance().templates(), &CViewTemplateStore::viewRenameEnd, this,
                     &CLayoutEditWidget::followTemplateRename);

    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(m_messageGroup, QByteArrayLiteral("0"));
}

CLayoutEditWidget::~CLayoutEditWidget()
{
    m_endPoint.disconnect();
    // Panels reach up to their page while they go: let them go while the page is whole.
    const QList<CPanelEditor *> all = panels();
    for (CPanelEditor *panel : all)
        delete panel;
    if (m_container)
        m_container->removeView(this);
}

// --- Current panel and mouse routing ---------------------------------------------

CPanelEditor *CLayoutEditWidget::currentPanel() const
{
    return m_currentPanel.data();
}

void CLayoutEditWidget::setCurrentPanel(CPanelEditor *panel)
{
    if (m_currentPanel.data() == panel)
        return;
    CPanelEditor *previous = m_currentPanel.data();
    m_currentPanel = panel;
    if (panel) {
        panel->raise();
        panel->setFocus();
    }
    // Each panel paints its focus frame by whether it is current.
    if (previous)
        previous->update();
    if (panel)
        panel->update();
    update();
}

QList<CPanelEditor *> CLayoutEditWidget::panels() const
{
    // The page's panels are what its widgets hold: built into its canvas, layouts and
    // splitters, they leave by closing or deletion (a floating dialog's panel moves out to
    // its dialog), so the tree is asked rather than a list kept beside it.
    return findChildren<CPanelEditor *>();
}

ArrangementCounts CLayoutEditWidget::arrangement() const
{
    if (isDeferred())
        return m_deferredCounts;
    ArrangementCounts counts;
    counts.pages = 1;
    counts.nodes = m_builtNodes;
    const QList<CPanelEditor *> all = panels();
    counts.panels = all.size();
    for (const CPanelEditor *panel : all)
        counts.nodes += panel->builtNodes();
    return counts;
}

bool CLayoutEditWidget::routeKeyEvent(QEvent *event) const
{
    // The selected panel first, while it is one of the page's (a floating dialog's panel has
    // left it): its wizard, not an earlier panel's, takes what the user types for it. Then
    // every panel shown on the page in tree order, for typing into a keyboard wizard.
    const QList<CPanelEditor *> all = panels();
    CPanelEditor *current = currentPanel();
    if (current && all.contains(current) && CPanelEditor::dispatchKeyEvent(current, event))
        return true;
    for (CPanelEditor *panel : all) {
        if (panel != current && panel->isVisibleTo(this) && CPanelEditor::dispatchKeyEvent(panel, event))
            return true;
    }
    return false;
}

bool CLayoutEditWidget::routeMouseEvent(QObject *watched, QMouseEvent *event)
{
    if (!event)
        return false;
    const QPoint pos = mapFromGlobal(event->globalPos());
    const QList<CPanelEditor *> all = panels();
    if (!rect().contains(pos)) {
        for (CPanelEditor *panel : all)
            panel->cancelMouseTracking();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        CPanelEditor *panel = findParentPanelEditor(childAt(pos));
        setCurrentPanel(panel);
        if (panel)
            panel->handleMouseEvent(watched, event);
        return false;
    }
    for (CPanelEditor *panel : all) {
        if (panel->isHidden())
            continue;
        if (panel->handleMouseEvent(watched, event)) {
            setCurrentPanel(panel);
            return true;
        }
    }
    return false;
}

CPanelEditor *CLayoutEditWidget::findParentPanelEditor(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<CPanelEditor *>(widget))
            return panel;
    }
    return nullptr;
}

// --- Trade lock ---------------------------------------------------------------------

void CLayoutEditWidget::lockTrade()
{
    CHostContext::instance().tradeLock().setLocked(true);
}

void CLayoutEditWidget::unlockTrade()
{
    CHostContext::instance().tradeLock().setLocked(false);
}

void CLayoutEditWidget::sendUnlockTrade()
{
    const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("UnlockTrade")}};
    m_endPoint.sendMessage(m_screenGroup, QByteArrayLiteral("Trade"),
                           QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// --- Keyboard wizard ------------------------------------------------------------------

void CLayoutEditWidget::createKeyGuy()
{
    delete m_keyGuy;
    m_keyGuy = new CKeyGuyDialog(this);
    QObject::connect(m_keyGuy, &CKeyGuyDialog::keyguyFinished, this, &CLayoutEditWidget::keyguyFinished);
    setAttribute(Qt::WA_InputMethodEnabled);
}

bool CLayoutEditWidget::keyguyEventFilter(CLayoutEditWidget *page, QEvent *event)
{
    return page && page->m_keyGuy && event && page->keyguyEvent(event);
}

bool CLayoutEditWidget::keyguyEvent(QEvent *event)
{
    if (!m_keyGuy || !event)
        return false;
    return m_keyGuy->showForTyping(event);
}

void CLayoutEditWidget::keyguyFinished(QJsonObject content)
{
    qCDebug(lcHostPages).noquote() << "keyguyFinished:" << QJsonDocument(content).toJson(QJsonDocument::Compact);
    switch (intValue(content, QStringLiteral("content_type"))) {
    case KeyGuyContentType::Command: {
        if (!m_container)
            return;
        Quillon::ViewCommand command;
        jsonToViewCommand(content, command);
        if (command.type == ViewCommandType::LayoutDialog) {
            if (auto *dialog =
                    qobject_cast<QDialog *>(m_container->openLayoutDialog(command.param1, PanelAttributes())))
                CHostContext::instance().modalWaits().exec(*dialog);
        } else if (command.type == ViewCommandType::F10) {
            m_container->openF10View(true);
        } else if (command.type == ViewCommandType::MarketBoard) {
            Quillon::ViewCommand board;
            board.type = ViewCommandType::MarketBoard;
            board.param1 = command.param1;
            m_container->openView(board);
        } else {
            m_container->openView(command);
        }
        break;
    }
    case KeyGuyContentType::FreeContent: {
        const QList<CPanelEditor *> all = panels();
        for (CPanelEditor *panel : all) {
            const QList<Quillon::CQuillonWidget *> quotes = panel->quoteWidgets();
            for (Quillon::CQuillonWidget *quote : quotes) {
                if (quote->panelType() == Quillon::PanelTypeIntraday || quote->panelType() == Quillon::PanelTypeChart)
                    quote->setPanelAttribute(Quillon::PanelAttrContent, content);
            }
        }
        edited();
        break;
    }
    case KeyGuyContentType::Stock: {
        if (!m_container)
            return;
        Quillon::ViewCommand chart;
        chart.type = ViewCommandType::Chart;
        if (QWidget *view = m_container->openView(chart))
            m_container->setViewPanelAttribute(view, Quillon::PanelAttrStock, content);
        break;
    }
    case KeyGuyContentType::ViewType: {
        if (!m_container)
            return;
        // The stock list of that type, in the list view's fixed columns and sort.
        Quillon::ViewCommand list;
        list.type = ViewCommandType::StockGroupList;
        list.param1 = intValue(content, QStringLiteral("whichType"));
        list.param2 = 14;
        list.param3 = 2;
        m_container->openView(list);
        break;
    }
    default: break;
    }
}

// --- Reading a page description ------------------------------------------------------

QString CLayoutEditWidget::loadName(const QJsonObject &page)
{
    return QStringLiteral("page \"%1\"")
        .arg(stringValue(page, QStringLiteral("label")).left(LayoutBounds::MaxNameInLog));
}

void CLayoutEditWidget::readPageFields(const QJsonObject &page)
{
    m_label = stringValue(page, QStringLiteral("label"));
    m_text = stringValue(page, QStringLiteral("text"));
    m_icon = stringValue(page, QStringLiteral("icon"));
    m_viewId = stringValue(page, QStringLiteral("view_id"));
    m_selfAdaption = boolValue(page, QStringLiteral("self_adaption"), false);
    m_focusVisible = boolValue(page, QStringLiteral("FocusVisible"), false);

    if (!m_label.isEmpty()) {
        const auto title = page.constFind(QStringLiteral("title"));
        // Whole, as the label: tabs number, rename and find pages by it, and show it cut.
        setWindowTitle(title != page.constEnd() ? title.value().toString() : m_label);
    }
}

bool CLayoutEditWidget::deferConfigure(const QJsonObject &page)
{
    // Only what a restore builds waits: a page the user opens is wanted now. A page that lays
    // its panels out or has a keyboard wizard is built whole.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    if (!budget.isRestoring() || boolValue(page, QStringLiteral("self_adaption"), false)
        || boolValue(page, QStringLiteral("keyguy"), false))
        return false;
    const QJsonArray items = CPanelLimits::pageItems(page);
    if (items.isEmpty())
        return false;
    const std::optional<CPageLayoutBuilder::Takes> takes = CPageLayoutBuilder::countFree(items);
    if (!takes)
        return false;
    const ArrangementCounts &counts = takes->counts;

    const CRestoreBudget::Scope scope(budget, CRestoreBudget::Source::Page, loadName(page));
    if (budget.room(CRestoreBudget::Kind::Panel) < counts.panels
        || budget.room(CRestoreBudget::Kind::Node) < counts.nodes)
        return false;
    for (int i = 0; i < counts.panels; ++i)
        budget.take(CRestoreBudget::Kind::Panel);
    for (int i = 0; i < counts.nodes; ++i)
        budget.take(CRestoreBudget::Kind::Node);

    readPageFields(page);
    m_deferred = page;
    m_deferredCounts = counts;
    m_openCounts = takes->open;
    return true;
}

void CLayoutEditWidget::buildDeferred()
{
    if (isDeferred() && !CHostContext::instance().restoreBudget().isRestoring())
        build();
}

void CLayoutEditWidget::build()
{
    // In a restore of its own, which has room for all of it: the restore that kept it took as
    // much. Shown within another restore, it takes from that one too rather than show empty.
    const QJsonObject page = std::exchange(m_deferred, QJsonObject());
    m_deferredCounts = ArrangementCounts();
    m_openCounts.clear();
    setConfigure(page);
}

void CLayoutEditWidget::setConfigure(const QJsonObject &page)
{
    if (isDeferred())
        build();
    // Every description is a file's, whether restored, chosen from the gallery or imported:
    // its panels are bounded per page, and within a restore over all pages too.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    const QString name = loadName(page);
    const CRestoreBudget::Scope scope(budget, CRestoreBudget::Source::Page, name);
    // Every item of the page and of its layouts and splitters, at every depth: a panel's
    // content is a description of its own.
    CLayoutAssembly::Nodes nodes(&budget, name);
    readPageFields(page);
    if (boolValue(page, QStringLiteral("keyguy"), false) && !m_keyGuy)
        createKeyGuy();

    // Loading edits nothing, and no save describes the page half built; nor does it write a
    // save still due first, as turning saving off would.
    CHostContext &context = CHostContext::instance();
    const CSchemeStore::SaveHold hold(context.schemes());

    CPageLayoutBuilder builder(
        this, nodes,
        [this](QWidget *parent, const QJsonObject &panel, bool embedded) {
            return buildPanel(parent, panel, false, embedded);
        },
        [this] { edited(); });
    const QJsonArray items = CPanelLimits::pageItems(page);
    if (m_selfAdaption)
        builder.buildLaidOut(items, m_layout);
    else
        builder.buildFree(items);

    m_builtNodes += nodes.built();
    m_builtInPart = scope.dropped() > 0 || nodes.leftOut() > 0;
    m_descriptions.invalidate();
    adjustContentSize();
    update();
}

bool CLayoutEditWidget::chooseTemplate(const QJsonObject &page)
{
    // Checked whole before anything is built, as an import is: a template past a tool limit
    // would be built in part, with a box for every panel refused. The page offers the
    // gallery, so it holds no free panels of its own yet.
    const QString label = LayoutBounds::shownName(stringValue(page, QStringLiteral("label")));
    if (const auto refusal = CPanelLimits::checkPageLimits(page, CHostContext::instance().openPanelCounts())) {
        CHostContext::instance().prompts().warn(
            window(), tr("模板"), tr("无法打开模板“%1”：%2").arg(label, CPanelLimits::pageLimitReason(refusal)));
        return false;
    }
    // Nor past the panels a start builds.
    ArrangementCounts added;
    added.panels = CPanelLimits::panelCount(page);
    if (CArrangementBounds::refused(window(), tr("模板"), tr("打开模板“%1”").arg(label), added))
        return false;
    setConfigure(page);
    edited();
    return true;
}

void CLayoutEditWidget::edited()
{
    m_descriptions.invalidate();
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}

void CLayoutEditWidget::panelChanged()
{
    m_descriptions.invalidate();
}

// --- Writing a page description --------------------------------------------------------

QJsonObject CLayoutEditWidget::configure() const
{
    QJsonObject page = describe();
    page.insert(QStringLiteral("date"), Quillon::GetHQServerDate());
    return page;
}

QJsonObject CLayoutEditWidget::schemeConfigure() const
{
    // Not built yet, the page is what its description says.
    if (isDeferred()) {
        QJsonObject page = m_deferred;
        page.insert(QStringLiteral("date"), Quillon::GetHQServerDate());
        return page;
    }
    const CPageDescriptionCache::PageFields fields{
        m_label, m_text, m_icon, m_viewId, m_selfAdaption, m_keyGuy != nullptr, isTemplateChooserClosed()};
    QJsonObject page = m_descriptions.description(*this, fields, [this] { return describe(); });
    page.insert(QStringLiteral("date"), Quillon::GetHQServerDate());
    return page;
}

QJsonObject CLayoutEditWidget::describe() const
{
    if (isDeferred())
        return m_deferred;
    QJsonArray items;
    for (int i = 0; i < m_layout->count(); ++i) {
        QLayoutItem *item = m_layout->itemAt(i);
        if (item->widget() == m_scrollArea)
            continue;
        QJsonObject node = CPageLayoutWriter::writeItem(item);
        if (node.isEmpty())
            continue;
        node.insert(QStringLiteral("stretch"), m_layout->stretch(i));
        items.append(node);
    }
    if (items.isEmpty()) {
        const QList<CPanelEditor *> all = panels();
        for (CPanelEditor *panel : all) {
            QJsonObject description = panel->configure();
            // A free panel comes back where the user left it.
            if (panel->parentWidget() == m_scrollContents) {
                description.insert(QStringLiteral("x"), panel->x());
                description.insert(QStringLiteral("y"), panel->y());
                description.insert(QStringLiteral("iniw"), panel->width());
                description.insert(QStringLiteral("inih"), panel->height());
            }
            items.append(description);
        }
    }

    QJsonObject page;
    page.insert(QStringLiteral("self_adaption"), m_selfAdaption);
    page.insert(QStringLiteral("icon"), m_icon);
    page.insert(QStringLiteral("label"), m_label);
    page.insert(QStringLiteral("text"), m_text);
    page.insert(QStringLiteral("view_id"), m_viewId);
    if (m_keyGuy)
        page.insert(QStringLiteral("keyguy"), true);
    page.insert(QStringLiteral("items"), items);
    page.insert(QStringLiteral("custom"), !isTemplateChooserClosed() && items.isEmpty());
    return page;
}

// --- Panel creation and open counts -------------------------------------------------------

CPanelEditor *CLayoutEditWidget::createPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded)
{
    // Added to what the page holds, not to a page still to be built.
    if (isDeferred())
        build();
    // One the user adds past the panels a start builds is refused; an embedded one is part of
    // a floating dialog, which its opening counts.
    if (!embedded && !CHostContext::instance().restoreBudget().isRestoring()) {
        ArrangementCounts added;
        added.panels = 1;
        const QString label = LayoutBounds::shownName(stringValue(panel, QStringLiteral("label")));
        if (CArrangementBounds::refused(window(), tr("面板"), tr("添加面板“%1”").arg(label), added,
                                        CArrangementBounds::checkPage(panels().size(), added.panels)))
            return nullptr;
    }
    CPanelEditor *editor = buildPanel(parent, panel, autoPlace, embedded);
    // A panel the user adds to the page; an embedded one holds a floating dialog's content,
    // which is no part of the scheme.
    if (editor && !embedded)
        edited();
    // A panel that could not be built is left as a hidden placeholder.
    return editor && !editor->isHidden() ? editor : nullptr;
}

bool CLayoutEditWidget::refusedByLimits(const QJsonObject &panel) const
{
    // Counted over every window only for a panel that has a program-wide limit: counting
    // for each panel of a page being loaded costs as much as the page.
    const bool programWide =
        intValue(panel, QStringLiteral("AllFrameOpenNum")) > 0 || intValue(panel, QStringLiteral("AllOpenNum")) > 0;
    const CPanelLimits::LimitRefusal refusal = CPanelLimits::checkLimits(
        panel, programWide ? CHostContext::instance().openPanelCounts() : PanelOpenCounts(), m_openCounts);
    if (!refusal)
        return false;
    CPanelLimits::warnLimit(window(), refusal);
    return true;
}

CPanelEditor *CLayoutEditWidget::buildPanel(QWidget *parent, const QJsonObject &panel, bool autoPlace, bool embedded)
{
    // Refused before anything changes: a panel dropped leaves the page as it was.
    if (!CHostContext::instance().restoreBudget().take(CRestoreBudget::Kind::Panel))
        return nullptr;
    closeTemplateChooser();
    m_modified = true;

    const int type = intValue(panel, QStringLiteral("viewtype"));
    if (!embedded) {
        if (refusedByLimits(panel))
            return nullptr;
        ++m_openCounts[type];
    } else {
        m_scrollArea->hide();
    }

    auto *editor = new CPanelEditor(this, embedded ? (parent ? parent : this) : m_scrollContents);
    // A panel that goes (closed, or deleted by whoever) leaves the page's description.
    QObject::connect(editor, &QObject::destroyed, this, [this] { m_descriptions.invalidate(); });
    applyKeyguy(editor, panel);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (!editor->createWidget(panel)) {
        // Kept hidden rather than deleted: the panel still writes its description
        // back, so a page saved now keeps what could not be built this time.
        editor->hide();
        if (!embedded)
            releaseViewType(type);
        qWarning() << "create panel fail";
        return editor;
    }

    editor->setFocusVisible(m_focusVisible);
    if (autoPlace) {
        // A panel the user adds opens at least as large as its content needs: the size its
        // description asks for may be too small for the content in this skin and font.
        editor->resize(editor->size().expandedTo(editor->minimumSizeHint()));
        if (!autoPlacePanel(editor))
            cascadePanel(editor);
    }
    // Into a page not shown yet (one being loaded) the panel comes with the page when that
    // is shown; showing it now would style and lay it out for a page that may stay hidden.
    if (editor->parentWidget()->isVisible())
        editor->show();
    setCurrentPanel(editor);
    m_descriptions.invalidate();
    qCDebug(lcHostPages) << "create panel success";
    return editor;
}

void CLayoutEditWidget::releaseViewType(int viewtype)
{
    const auto it = m_openCounts.find(viewtype);
    if (it == m_openCounts.end())
        return;
    if (it.value() <= 1)
        m_openCounts.erase(it);
    else
        --it.value();
}

void CLayoutEditWidget::applyKeyguy(CPanelEditor *panel, const QJsonObject &description)
{
    if (!panel || !boolValue(description, QStringLiteral("keyguy"), false))
        return;
    const int mode = intValue(description, QStringLiteral("keyguy_tpye"));
    if (mode != 0)
        panel->initKeyGuy(mode);
    else
        panel->initKeyGuy();
}

// --- Placement ---------------------------------------------------------------------------

bool CLayoutEditWidget::autoPlacePanel(CPanelEditor *panel)
{
    if (!panel)
        return false;
    const QSize wanted = panel->frameGeometry().size();
    // The panel may give up what it wants beyond what its content needs, never more.
    const QSize minimum =
        panel->minimumSizeHint().expandedTo(panel->minimumSize()).expandedTo(QSize(1, 1)).boundedTo(wanted);
    QList<QRect> others;
    const QList<CPanelEditor *> all = panels();
    for (CPanelEditor *other : all) {
        // Hidden placeholders take no room on the page.
        if (other != panel && !other->isHidden())
            others.append(other->frameGeometry());
    }
    const std::optional<QRect> room = CPanelPlacement::findRoom(visibleArea(), others, wanted, minimum);
    if (!room)
        return false;
    panel->setGeometry(*room);
    return true;
}

QRect CLayoutEditWidget::visibleArea() const
{
    // What the scroll area shows of the canvas, where the user looks, less the canvas's
    // margin: a panel placed there brings no scroll bar. The page's own size while the area
    // is not shown (a page being loaded, or not laid out yet).
    if (!m_scrollArea->isVisible())
        return rect();
    return QRect(-m_scrollContents->pos(), m_scrollArea->viewport()->size())
        .adjusted(0, 0, -kContentMargin, -kContentMargin);
}

void CLayoutEditWidget::cascadePanel(CPanelEditor *panel)
{
    if (!panel)
        return;
    panel->move(m_cascadePoint);
    m_cascadePoint += QPoint(20, 20);
    if (m_cascadePoint.y() > 100)
        m_cascadePoint.setY(0);
}

void CLayoutEditWidget::adjustContentSize()
{
    if (!m_scrollArea->isVisible())
        return;
    const QRect area = m_scrollArea->rect();
    const QRect visible(area.topLeft(),
                        QSize(area.width() - m_scrollArea->verticalScrollBar()->frameGeometry().width(),
                              area.height() - m_scrollArea->horizontalScrollBar()->frameGeometry().height()));
    const QRect needed = m_scrollContents->childrenRect().adjusted(0, 0, kContentMargin, kContentMargin);
    QSize size = visible.united(needed).size();
    // Nothing to scroll: the canvas takes the scroll bars' room too, so the page shows one surface.
    if (size.width() <= area.width() && size.height() <= area.height())
        size = area.size();
    if (m_scrollContents->size() != size)
        m_scrollContents->resize(size);
}

// --- Template chooser ------------------------------------------------------------------------

void CLayoutEditWidget::showTemplateChooser()
{
    m_chooserOpen = true;
    m_scrollArea->hide();
    // A page nobody sees builds no gallery: many pages may wait for a choice, each hidden
    // behind its tab, and the gallery costs what the templates number.
    if (isVisible())
        placeTemplateChooser();
}

QWidget *CLayoutEditWidget::templateChooser()
{
    if (m_chooserOpen && !(m_templateChooser && m_templateChooser->page() == this))
        placeTemplateChooser();
    return m_templateChooser;
}

CLayoutEditView *CLayoutEditWidget::workspace() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<CLayoutEditView *>(widget))
            return view;
    }
    return nullptr;
}

void CLayoutEditWidget::placeTemplateChooser()
{
    CCustomWidget *gallery = m_templateChooser;
    // The pages of a workspace share its gallery; a page alone has its own, made once.
    if (!gallery || gallery->home() != this) {
        if (CLayoutEditView *view = workspace()) {
            gallery = view->templateGallery();
        } else {
            gallery = new CCustomWidget(this);
            gallery->refresh();
        }
    }
    gallery->showOn(this);
    m_templateChooser = gallery;
}

void CLayoutEditWidget::releaseTemplateChooser()
{
    CCustomWidget *gallery = m_templateChooser.data();
    m_templateChooser = nullptr;
    if (!gallery || gallery->page() != this)
        return;
    if (gallery->home() == this) {
        gallery->close();
        gallery->deleteLater();
    } else {
        gallery->putAway();
    }
}

void CLayoutEditWidget::closeTemplateChooser()
{
    m_chooserOpen = false;
    releaseTemplateChooser();
    // Shown first: a hidden canvas is not sized, and would stay at its size from before the gallery.
    m_scrollArea->show();
    adjustContentSize();
}

bool CLayoutEditWidget::isTemplateChooserClosed() const
{
    return !m_chooserOpen;
}

void CLayoutEditWidget::resizeEvent(QResizeEvent *event)
{
    CPanelOwner::resizeEvent(event);
    if (m_templateChooser && m_templateChooser->page() == this)
        m_templateChooser->fitToPage();
    // The canvas fills what the page shows of it, whatever size the page takes.
    adjustContentSize();
}

void CLayoutEditWidget::moveEvent(QMoveEvent *event)
{
    CPanelOwner::moveEvent(event);
    // A workspace's gallery lies beside the page, not in it.
    if (m_templateChooser && m_templateChooser->page() == this)
        m_templateChooser->fitToPage();
}

void CLayoutEditWidget::showEvent(QShowEvent *event)
{
    CPanelOwner::showEvent(event);
    if (event->spontaneous())
        return;
    if (isDeferred())
        build();
    if (m_chooserOpen)
        placeTemplateChooser();
    // A tab behind another takes the view's size as it comes to the front, before it shows,
    // when its canvas cannot be sized yet; its panels, laid out already, tell nothing then.
    adjustContentSize();
}

void CLayoutEditWidget::onBlankPageClicked()
{
    closeTemplateChooser();
    m_modified = true;
    edited();
    emit blankPageChosen();
}

// --- Templates ---------------------------------------------------------------------------------

void CLayoutEditWidget::followTemplateRename(const QString &oldLabel, const QString &newLabel)
{
    if (m_label != oldLabel || newLabel == oldLabel)
        return;
    m_label = newLabel;
    // A page opened as a view of its own is found again by the template's name.
    if (m_viewId == oldLabel)
        m_viewId = newLabel;
    if (windowTitle() == oldLabel)
        setWindowTitle(newLabel);
    // A page not built yet is built from its description: it takes the new name there.
    if (isDeferred()) {
        m_deferred.insert(QStringLiteral("label"), m_label);
        m_deferred.insert(QStringLiteral("view_id"), m_viewId);
        m_deferred.insert(QStringLiteral("title"), windowTitle());
    }
    edited();
}

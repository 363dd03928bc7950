/*
 * Builds the toolbox window's tabs and tiles from the panel catalogue and turns a click on a tile
 * into a panel on the target page. loadPanels gives each tile its own JSON description with the
 * toolbox's two limits written in; the click hands that description to onItemClicked, which passes
 * it to the page. The page is held by a weak pointer, so it may be changed or destroyed while the
 * toolbox is open, and without one a click does nothing. loadPanels appends tabs and clears none,
 * so a second call would double them.
 */
#include "pages/PanelToolBox.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "pages/CustomTabStyle.h"
#include "pages/GridToolBoxItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditWidget.h"
#include "ui_PanelToolBox.h"

#include <QJsonArray>
#include <QVariant>

namespace {

const QString kAllFrameOpenNum = QStringLiteral("AllFrameOpenNum");
const QString kOneWidgetOpenNum = QStringLiteral("OneWidgetOpenNum");
const QSize kTileSize(116, 78);
const int kGridTopMargin = 10;
const int kGridRowSpacing = 10;
const int kGridLeftMargin = 1;

} // namespace

CPanelToolBox::CPanelToolBox(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::CPanelToolBox)
{
    // The caption bar picks its items from the window flags it finds when built.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    m_ui->setupUi(this);
    setProperty("PanelToolBox", true);

    CustomTabStyle::installClientStyle(m_ui->tabWidget->tabBar());
    setAttribute(Qt::WA_AlwaysStackOnTop);
}

CPanelToolBox::~CPanelToolBox()
{
    // Frees only the form's struct; the widgets it points to are children of the dialog and go
    // with the base destructor.
    delete m_ui;
}

QTabWidget *CPanelToolBox::tabWidget() const
{
    return m_ui->tabWidget;
}

bool CPanelToolBox::loadPanels()
{
    const QJsonObject catalogue = CHostContext::instance().layouts().panelToolBox();
    const QJsonArray categories = catalogue.value(QStringLiteral("categories")).toArray();
    // A key missing from the catalogue leaves the member's default, 200 here and 20 for the next
    // one. Both are settled before the loop because each tile's description takes a copy of them.
    if (catalogue.contains(kAllFrameOpenNum))
        m_allFrameOpenNum = jsonToInt(catalogue.value(kAllFrameOpenNum));
    if (catalogue.contains(kOneWidgetOpenNum))
        m_oneWidgetOpenNum = jsonToInt(catalogue.value(kOneWidgetOpenNum));

    for (const QJsonValue &entry : categories) {
        const QString category = entry.toString();
        auto *grid = new CGridWidget(m_ui->tabWidget);
        grid->setItemSize(kTileSize);
        grid->setProperty("Grid", true);
        grid->setTopMargin(kGridTopMargin);
        grid->setRowSpacing(kGridRowSpacing);
        grid->setLeftMargin(kGridLeftMargin);
        m_ui->tabWidget->addTab(grid, category);

        // A category with no array under its name yields an empty list: its tab stays, without
        // tiles.
        const QJsonArray items = catalogue.value(category).toArray();
        const CGridWidget::Batch batch(*grid);
        for (const QJsonValue &value : items) {
            if (!value.isObject())
                continue;
            QJsonObject item = value.toObject();
            auto *tile = new CGridToolBoxItem(item.value(QStringLiteral("icon")).toString(),
                                              item.value(QStringLiteral("label")).toString(),
                                              item.value(QStringLiteral("tip")).toString());
            // The page applies the toolbox's limits from these keys when it creates the panel.
            item.insert(kAllFrameOpenNum, m_allFrameOpenNum);
            // insert replaces a value the catalogue gave the item itself, so the toolbox-wide
            // limit wins.
            item.insert(kOneWidgetOpenNum, m_oneWidgetOpenNum);
            // The lambda keeps its own copy of item, as the local one ends with this pass of the
            // loop.
            QObject::connect(tile, &CGridToolBoxItem::clicked, this, [this, item] { onItemClicked(item); });
            grid->addItem(tile);
        }
    }
    if (m_ui->tabWidget->count() > 0)
        m_ui->tabWidget->setCurrentIndex(0);
    return true;
}

void CPanelToolBox::setLayoutEditWidget(CLayoutEditWidget *page)
{
    m_page = page;
}

CLayoutEditWidget *CPanelToolBox::layoutEditWidget() const
{
    return m_page;
}

void CPanelToolBox::onItemClicked(const QJsonObject &item)
{
    // A refusal's box waits for its answer: the page, and the toolbox with its workspace, may
    // have gone by then. Nothing of the toolbox is used after it.
    const QPointer<CLayoutEditWidget> page = m_page;
    if (!page)
        return;
    page->createPanel(page, item, true, false);
    if (page)
        page->adjustContentSize();
}

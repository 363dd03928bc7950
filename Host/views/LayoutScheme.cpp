/*
 * Turns the present state of a layout engine into a saved JSON scheme and puts a host back into
 * one. Saving first gathers a snapshot of what the scheme depends on and compares it with that of
 * the last save; a difference leads to a new description. The host's dynamic properties are in the
 * snapshot only as a revision number, so a change to them must be reported through
 * propertiesChanged, or the old scheme is handed out again. Restoring reads the same JSON keys and
 * matches entries to panels by position, so the panels must exist by then.
 */
#include "views/LayoutScheme.h"

#include "core/HostContext.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QMetaObject>
#include <QSet>
#include <QWidget>

#include <cstring>

using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;
using Quillon::tagCodeWithName;

namespace {

bool isEmptyStock(const tagCodeWithName &stock)
{
    return stock == CHostContext::instance().emptyStock();
}

} // namespace

// Only the reference is stored: the engine creates this object as one of its own members, while it
// is still being constructed itself.
CLayoutScheme::CLayoutScheme(CLayoutImplement &engine)
    : m_engine(engine)
{
}

bool CLayoutScheme::Source::operator==(const Source &o) const
{
    // The stock is compared byte for byte. A difference that does not matter costs one needless
    // description, never a stale scheme.
    return command == o.command && std::memcmp(&stock, &o.stock, sizeof stock) == 0 && pageStep == o.pageStep
           && propertyRevision == o.propertyRevision && panels == o.panels && drawLines == o.drawLines
           && tradeDrawLines == o.tradeDrawLines && selection == o.selection;
}

CLayoutScheme::Source CLayoutScheme::source() const
{
    Source source;
    source.command = m_engine.viewCommand();
    source.stock = m_engine.currentStock();
    source.pageStep = m_engine.pageStep();
    source.propertyRevision = m_propertyRevision;
    bool chart = false;
    const QList<CQuillonWidget *> panels = m_engine.panels();
    source.panels.reserve(panels.size());
    for (const CQuillonWidget *panel : panels) {
        // The panel pointer serves as identity in comparisons; describe() works from the copied
        // type, style and attributes, as the kept snapshot may outlive the panel.
        source.panels.append(Source::Panel{panel, panel->panelType(), panel->panelStyle(), panel->panelAttributes()});
        chart = chart || panel->panelType() == Quillon::PanelTypeChart;
    }
    // Without a chart panel both line arrays stay empty, so changed chart lines do not make such a
    // view's scheme count as changed.
    if (chart) {
        Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
        const QString group = QStringLiteral("view_type_chart");
        source.drawLines = config.getPanelEditorDrawLineData(group);
        source.tradeDrawLines = config.getPanelEditorTradeDrawLineData(group);
    }
    const QList<CSwitchEx *> bars = m_engine.switchBars();
    for (CSwitchEx *bar : bars) {
        // A bar without a name is left out, because restore() finds bars by name.
        if (!bar->objectName().isEmpty())
            source.selection.append(qMakePair(bar->objectName(), bar->GetCurSel()));
    }
    return source;
}

QJsonObject CLayoutScheme::save() const
{
    Source now = source();
    // m_cached forces the first description, even if the snapshot happens to equal a default one.
    if (m_cached && now == m_source)
        return m_scheme;
    m_scheme = describe(now);
    // The snapshot is moved only now, after describe() has read it.
    m_source = std::move(now);
    m_cached = true;
    return m_scheme;
}

QJsonObject CLayoutScheme::describe() const
{
    return describe(source());
}

QJsonObject CLayoutScheme::describe(const Source &source) const
{
    QJsonArray panelArray;
    for (const Source::Panel &panel : source.panels) {
        QJsonObject entry;
        entry.insert(QStringLiteral("type"), panel.type);
        entry.insert(QStringLiteral("style"), panel.style);
        QJsonArray attrs = panelAttributesToJson(panel.attributes);
        if (panel.type == Quillon::PanelTypeChart) {
            const QPair<int, QJsonArray> lines[2] = {{int(Quillon::PanelAttrDrawLines), source.drawLines},
                                                     {int(Quillon::PanelAttrTradeDrawLines), source.tradeDrawLines}};
            for (const auto &line : lines) {
                // Empty lines add no attribute to the entry.
                if (!line.second.isEmpty())
                    putPanelAttribute(attrs, line.first, line.second);
            }
        }
        entry.insert(QStringLiteral("attrs"), attrs);
        panelArray.append(entry);
    }

    QWidget *host = m_engine.host();
    QJsonObject properties;
    if (host) {
        // Names and values are read from the live host, not from the snapshot.
        const QList<QByteArray> names = host->dynamicPropertyNames();
        for (const QByteArray &name : names)
            properties.insert(QString::fromUtf8(name), variantToJsonValue(host->property(name.constData())));
    }

    QJsonObject selection;
    for (const auto &choice : source.selection)
        selection.insert(choice.first, choice.second);

    QJsonObject scheme;
    scheme.insert(QStringLiteral("cmd"), viewCommandToJson(source.command));
    scheme.insert(QStringLiteral("panels"), panelArray);
    if (!isEmptyStock(source.stock))
        scheme.insert(QStringLiteral("stock"), stockToJson(source.stock));
    scheme.insert(QStringLiteral("page"), source.pageStep);
    scheme.insert(QStringLiteral("propertys"), properties);
    scheme.insert(QStringLiteral("selection"), selection);
    return scheme;
}

void CLayoutScheme::restore(const QJsonObject &scheme)
{
    const QJsonArray entries = scheme.value(QStringLiteral("panels")).toArray();
    const QList<CQuillonWidget *> all = m_engine.panels();
    // Surplus entries or panels are ignored: with three entries and two panels, the third entry is
    // dropped. An entry whose type or style differs from the panel at its position is skipped, so
    // attributes never reach another kind of panel.
    for (int i = 0; i < entries.size() && i < all.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const PanelAttributes attrs = jsonToPanelAttributes(entry.value(QStringLiteral("attrs")).toArray());
        const int type = entry.value(QStringLiteral("type")).toInt(0);
        const int style = entry.value(QStringLiteral("style")).toInt(0);
        if (all.at(i)->panelType() == type && all.at(i)->panelStyle() == style)
            all.at(i)->setPanelAttributes(attrs);
    }

    if (QWidget *host = m_engine.host()) {
        const QJsonObject properties = scheme.value(QStringLiteral("propertys")).toObject();
        const QMetaObject *meta = host->metaObject();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const QByteArray name = it.key().toUtf8();
            // Only the host's own dynamic properties travel in schemes; a declared
            // property ("visible", "styleSheet", ...) is never set from a file.
            if (meta->indexOfProperty(name.constData()) >= 0)
                continue;
            const QVariant value = jsonValueToVariant(it.value());
            // Setting an invalid value would remove a dynamic property of that name instead of
            // leaving it alone.
            if (value.isValid())
                host->setProperty(name.constData(), value);
        }

        const QJsonObject selection = scheme.value(QStringLiteral("selection")).toObject();
        // A search of the host per name the view's bars carry, not per key of the file.
        QSet<QString> names;
        for (CSwitchEx *bar : m_engine.switchBars())
            names.insert(bar->objectName());
        for (auto it = selection.begin(); it != selection.end(); ++it) {
            if (!names.contains(it.key()))
                continue;
            if (auto *bar = host->findChild<CSwitchEx *>(it.key()))
                bar->SetCurSel(it.value().toInt(), true);
        }
    }

    int page = 0;
    // A page that cannot be read leaves the engine's step as it is.
    if (jsonToInt(scheme.value(QStringLiteral("page")), &page))
        m_engine.setPageStep(page);

    tagCodeWithName stock = CHostContext::instance().emptyStock();
    jsonToStock(scheme.value(QStringLiteral("stock")).toObject(), stock);
    // A scheme that yields no stock leaves the engine's stock and stock list untouched.
    if (!isEmptyStock(stock)) {
        m_engine.setStockList(Quillon::FilterStockCode(stock));
        m_engine.setCurrentStock(stock);
    }
}

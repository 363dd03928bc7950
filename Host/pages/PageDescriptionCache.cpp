/*
 * Decides whether a page's kept description can be handed out again. Each request walks the page's
 * object tree into a Source snapshot and compares it with the snapshot stored beside the kept
 * description; describe() runs only when the two differ or the kept one was invalidated. Widget
 * pointers in a snapshot serve as identities: comparisons match them but do not follow them.
 */
#include "pages/PageDescriptionCache.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "panels/PanelEditor.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/SystemConfig.h>

#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>

// A field added to PageFields must be compared here too, or a change to it alone would keep the
// old description in use.
bool CPageDescriptionCache::PageFields::operator==(const PageFields &o) const
{
    return label == o.label && text == o.text && icon == o.icon && viewId == o.viewId && selfAdaption == o.selfAdaption
           && keyGuy == o.keyGuy && chooserClosed == o.chooserClosed;
}

bool CPageDescriptionCache::Quote::operator==(const Quote &o) const
{
    return quote == o.quote && type == o.type && style == o.style && attributes == o.attributes
           && drawLines == o.drawLines && tradeDrawLines == o.tradeDrawLines;
}

// Lists compare in order, so the same children met in another order also count as a change.
// Because collecting takes part, a description made outside a scheme save, without chart lines, is
// not reused inside one.
bool CPageDescriptionCache::Source::operator==(const Source &o) const
{
    return collecting == o.collecting && fields == o.fields && panels == o.panels && quotes == o.quotes
           && trades == o.trades && choices == o.choices;
}

// Walks QObject children rather than widgets, since a stacked layout is not a widget. innerUuid
// belongs to the nearest enclosing panel and is the key of a chart's lines.
void CPageDescriptionCache::read(const QObject &object, const QByteArray &innerUuid, Source &source)
{
    const QObjectList &children = object.children();
    for (QObject *child : children) {
        QByteArray inner = innerUuid;
        if (auto *quote = qobject_cast<const Quillon::CQuillonWidget *>(child)) {
            Quote entry{quote, quote->panelType(), quote->panelStyle(), quote->panelAttributes(), {}, {}};
            // A chart's lines are written only into schemes, from the framework's store.
            if (source.collecting && quote->panelType() == Quillon::PanelTypeChart) {
                const Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
                const QString key = QString::fromLatin1(innerUuid);
                entry.drawLines = config.getPanelEditorDrawLineData(key);
                entry.tradeDrawLines = config.getPanelEditorTradeDrawLineData(key);
            }
            // Quote and trade widgets end the descent: their own entry stands for whatever they
            // contain.
            source.quotes.append(entry);
            continue;
        }
        if (auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(child)) {
            source.trades.append(Trade{trade, trade->configure()});
            continue;
        }
        if (auto *panel = qobject_cast<const CPanelEditor *>(child)) {
            source.panels.append(Panel{panel, panel->geometry(), panel->group()});
            // From here down, charts are looked up under this panel's id instead of the outer
            // one's.
            inner = panel->innerUuid();
        } else if (auto *splitter = qobject_cast<const QSplitter *>(child)) {
            source.choices.append(Choice{splitter, splitter->sizes()});
        } else if (auto *stack = qobject_cast<const QStackedLayout *>(child)) {
            source.choices.append(Choice{stack, {stack->currentIndex()}});
        } else if (auto *tabs = qobject_cast<const QTabWidget *>(child)) {
            source.choices.append(Choice{tabs, {tabs->currentIndex()}});
        }
        read(*child, inner, source);
    }
}

CPageDescriptionCache::Source CPageDescriptionCache::sourceOf(const QObject &page, const PageFields &fields)
{
    Source source;
    source.collecting = CHostContext::instance().schemes().isCollectingScheme();
    source.fields = fields;
    read(page, QByteArray(), source);
    return source;
}

QJsonObject CPageDescriptionCache::description(const QObject &page, const PageFields &fields,
                                               const std::function<QJsonObject()> &describe)
{
    Source now = sourceOf(page, fields);
    // The snapshot is taken before describe() runs, and it is stored only along with the new
    // description.
    if (m_valid && now == m_source)
        return m_description;
    m_description = describe();
    m_source = std::move(now);
    m_valid = true;
    return m_description;
}

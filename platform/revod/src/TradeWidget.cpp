/*
 * Stores the parameters and four group ids given to a trade widget, and answers the other calls
 * with neutral defaults: no caption bar, no event taken, nothing done.
 */
#include <OlmTrade/TradeWidget.h>

namespace OlmTrade {

CTradeWidget::CTradeWidget(QWidget *parent)
    : QWidget(parent)
{
}

CTradeWidget::~CTradeWidget() = default;

QJsonObject CTradeWidget::configure()
{
    return m_params;
}

void CTradeWidget::activated()
{
}

void CTradeWidget::setScreenGroup(QByteArray group)
{
    m_screenGroup = group;
}

void CTradeWidget::setMessageGroup(QByteArray group)
{
    m_messageGroup = group;
}

void CTradeWidget::setInnerGroup(QByteArray group)
{
    m_innerGroup = group;
}

void CTradeWidget::setOuterGroup(QByteArray group)
{
    m_outerGroup = group;
}

QWidget *CTradeWidget::captionBar()
{
    return nullptr;
}

void CTradeWidget::setStock(QJsonObject)
{
}

void CTradeWidget::refresh()
{
}

void CTradeWidget::help()
{
}

// Merges instead of replacing: after {a:1, b:2}, a call with {b:3} leaves {a:1, b:3}, which
// configure() then returns.
void CTradeWidget::setParam(QJsonObject param)
{
    for (auto it = param.constBegin(); it != param.constEnd(); ++it)
        m_params.insert(it.key(), it.value());
}

bool CTradeWidget::preEvent(QEvent *)
{
    return false;
}

} // namespace OlmTrade

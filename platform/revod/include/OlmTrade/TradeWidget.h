#pragma once
// Base of the trade panels that the trade library's module entry hands out.

#include <QByteArray>
#include <QJsonObject>
#include <QWidget>

#include <revod/revod.h>

class QEvent;

namespace OlmTrade {

class REVOD_EXPORT CTradeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTradeWidget(QWidget *parent = nullptr);
    ~CTradeWidget() override;

    // The widget's current parameters (written back by the host as the panel's "params").
    virtual QJsonObject configure();
    // The page holding the widget became the current page.
    virtual void activated();
    virtual void setScreenGroup(QByteArray group);
    virtual void setMessageGroup(QByteArray group);
    virtual void setInnerGroup(QByteArray group);
    // Link group of the panel; empty for none.
    virtual void setOuterGroup(QByteArray group);
    // Widget to show in the panel's caption bar, or null.
    virtual QWidget *captionBar();
    // Stock {"setcode","code"[,"name"]} to show.
    virtual void setStock(QJsonObject stock);
    virtual void refresh();
    virtual void help();
    // Parameters pushed by a toolbox configuration.
    virtual void setParam(QJsonObject param);
    // A key event offered to the widget; true when consumed.
    virtual bool preEvent(QEvent *event);

    QByteArray screenGroup() const { return m_screenGroup; }
    QByteArray messageGroup() const { return m_messageGroup; }
    QByteArray innerGroup() const { return m_innerGroup; }
    QByteArray outerGroup() const { return m_outerGroup; }

protected:
    QJsonObject m_params;

private:
    QByteArray m_screenGroup;
    QByteArray m_messageGroup;
    QByteArray m_innerGroup;
    QByteArray m_outerGroup;
};

} // namespace OlmTrade

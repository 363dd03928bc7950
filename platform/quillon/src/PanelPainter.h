#pragma once
// Draws the content of one framework panel kind and handles the input that kind uses.
// The panel owns its painter and replaces it whenever its type changes.

#include <Quillon/QuillonTypes.h>

#include <memory>
#include <QHash>
#include <QJsonValue>
#include <QRect>
#include <QString>

class QPainter;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace Quillon {

class CQuillonWidget;
struct SimQuote;

// What the panel hands its painter for one paint.
struct PanelState
{
    int type = 0;
    int style = 0;
    tagCodeWithName stock; // the stock the panel shows (never the empty stock when one is known)
    const QHash<PanelAttibute, QJsonValue> *attributes = nullptr;
    bool focused = false;

    QJsonValue attribute(PanelAttibute id) const { return attributes ? attributes->value(id) : QJsonValue(); }
};

class CPanelPainter
{
public:
    explicit CPanelPainter(CQuillonWidget *panel);
    virtual ~CPanelPainter();

    static std::unique_ptr<CPanelPainter> create(int type, CQuillonWidget *panel);
    // The title a panel type goes by.
    static QString typeTitle(int type);

    virtual void paint(QPainter &painter, const QRect &rect, const PanelState &state) = 0;
    // Input the kind uses; true when taken.
    virtual bool keyPress(QKeyEvent *event, const PanelState &state);
    virtual bool mousePress(QMouseEvent *event, const PanelState &state);
    virtual bool mouseDoubleClick(QMouseEvent *event, const PanelState &state);
    virtual bool wheel(QWheelEvent *event, const PanelState &state);
    // The attributes or the stock changed.
    virtual void refresh(const PanelState &state);
    // Whether the kind shows moving prices (the panel then follows the simulated tick).
    virtual bool live() const { return true; }

protected:
    // Title strip at the top; returns the area left below it.
    QRect drawHeader(QPainter &painter, const QRect &rect, const PanelState &state, const QString &caption) const;
    static const SimQuote &quoteOf(const tagCodeWithName &stock);
    static QString stockCode(const tagCodeWithName &stock);
    static QString stockName(const tagCodeWithName &stock);
    static QString price(double value, int decimals);
    static QString percent(double value);
    static QString signedValue(double value, int decimals);
    static QString volume(double lots);
    static QString amount(double yuan);
    void update() const;

    CQuillonWidget *m_panel;
};

} // namespace Quillon

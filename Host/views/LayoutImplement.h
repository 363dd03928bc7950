#pragma once
// The run-mode layout engine behind a fixed view, a layout dialog or a floating
// toolbox window: builds the host's widgets from an XML (or JSON) layout
// description, keeps the view's command, current stock, stock list and page step,
// spreads stocks over the framework panels, titles the host and saves its state.

#include "views/LayoutScheme.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CLayoutNode;
class CPanelEditor;
class CViewContainer;
class CWebEngineWidget;
class CWebViewHolder;
class QDialog;
class QEvent;
class QLayout;
class QSplitter;
class QStackedLayout;
class QWidget;
class TiXmlElement;

class CLayoutImplement : public QObject
{
    Q_OBJECT

public:
    using PanelAttributeHash = QHash<Quillon::PanelAttibute, QJsonValue>;
    // Stacked layouts of one build by their "switch" name.
    using SwitchTable = QHash<QString, QStackedLayout *>;

    // The engine has no Qt parent unless a layout dialog adopts it (see loadDialog).
    explicit CLayoutImplement(CViewContainer *container);
    ~CLayoutImplement() override;

    // --- Builds --------------------------------------------------------------
    bool loadXml(int viewType, TiXmlElement *element, QWidget *host);
    bool loadJson(int viewType, const QJsonObject &layout, QWidget *host);
    // A dialog of the element: a framework dialog class, the history dialog (type 32)
    // or a captioned dialog built from the element. On success the engine becomes a
    // child of the dialog and dies with it; on null the caller still owns the engine.
    QWidget *loadDialog(int dialogType, TiXmlElement *element);
    QWidget *createDialogByClass(const char *className);

    // The whole XML build into host.
    bool loadXmlLayout(int viewType, TiXmlElement *element, QWidget *host);
    // The JSON view build into host.
    bool load(int viewType, const QJsonObject &layout, QWidget *host);
    // A floating toolbox window holding the described panel, or null.
    QDialog *loadToolBoxDialog(const QJsonObject &description);
    // Puts the described panel into host through an embedded custom page; null when it
    // cannot be built.
    CPanelEditor *load(const QJsonObject &description, QWidget *host);
    // Toolbox window sizing from its description.
    static void applyToolBoxSize(QWidget *window, const QJsonObject &description);

    // --- State ---------------------------------------------------------------
    QWidget *host() const { return m_host; }
    CViewContainer *container() const;
    const TiXmlElement *rootElement() const { return m_rootElement; }
    int viewType() const { return m_command.type; }
    // The layout nodes its builds made, as a restore counts them.
    int builtNodes() const { return m_builtNodes; }
    // The web views of its descriptions that its builds left out: past one description's
    // (LayoutBounds::MaxWebViews), and refused by the restore (CRestoreBudget::MaxWebViews).
    int webViewsLeftOut() const { return m_webViewsLeftOut; }
    int webViewsRefused() const { return m_webViewsRefused; }
    Quillon::ViewCommand viewCommand() const { return m_command; }
    void setViewCommand(const Quillon::ViewCommand &command) { m_command = command; }
    QString viewName() const { return m_viewName; }
    int pageStep() const { return m_pageStep; }
    QByteArray messageGroup() const { return m_messageGroup; }
    Quillon::tagCodeWithName currentStock() const { return m_currentStock; }
    QVector<Quillon::tagCodeWithName> stockList() const { return m_stockList; }
    // The container's screen group, empty without container.
    QByteArray screenGroup() const;

    // --- Panels --------------------------------------------------------------
    Quillon::CQuillonWidget *findPanel(int type, int style) const;
    QList<Quillon::CQuillonWidget *> panels(int type = 0) const;
    // The web views built so far of the configured web elements (see CWebViewHolder).
    QList<CWebEngineWidget *> webViews() const;
    // The places of every web element, those left without a page too.
    QList<CWebViewHolder *> webViewHolders() const;
    QList<Quillon::CSwitchEx *> switchBars() const;

    // --- Attributes, stocks and paging ---------------------------------------
    void setPanelAttribute(int id, const QJsonValue &value);
    void setPanelAttributes(const PanelAttributeHash &attributes);
    void setCurrentStock(const Quillon::tagCodeWithName &stock);
    void setStockList(const QVector<Quillon::tagCodeWithName> &stocks);
    // Steps below 1 count as 1.
    void setPageStep(int step);
    void pageUp();
    void pageDown();
    void stepStock(int n);
    bool supportsPaging(int flag) const;
    bool pageKeyEvent(QEvent *event);
    // Capability bits of a panel type (bit 1: the view pages through its stock list).
    static int panelCapabilities(int panelType);

    // --- Titles and schemes --------------------------------------------------
    QString title() const;
    static QString stockLabel(const Quillon::tagCodeWithName &stock);
    // The saved scheme of the host; kept and handed out again until something it is made
    // of changes (see CLayoutScheme), so saving many views describes only those that changed.
    QJsonObject saveScheme() const;
    // The saved scheme made now, whatever was kept.
    QJsonObject describeScheme() const;
    // Puts the host back as the saved scheme has it: no edit of the user's.
    void restoreScheme(const QJsonObject &scheme);
    // Runs work that sets the view up for a saved scheme (its build and command, the saved
    // pages and stock put back): nothing it changes is marked as the user's edit.
    void setUp(const std::function<void()> &work);
    // Runs work that builds a view the user opens and gives it its first command: what it
    // changes (its first pages, its stock) comes with the opening (CSchemeStore::viewOpened).
    void opening(const std::function<void()> &work);
    // The "NowStock" payload of a stock change (compact JSON).
    static QByteArray nowStockPayload(const Quillon::tagCodeWithName &stock);

    // --- Element builders -------------------------------------------------------
    // Entries for an XML element or a JSON object into the one builder (CLayoutBuilder);
    // the node reader (CLayoutNode) says where the two formats differ.
    QLayout *create_layout(QWidget *parent, TiXmlElement *element, SwitchTable &switches);
    QLayout *create_layout(QWidget *parent, const QJsonObject &object, SwitchTable &switches);
    QWidget *createPanel(QWidget *parent, TiXmlElement *element);
    QWidget *createPanel(QWidget *parent, const QJsonObject &object);
    QWidget *createSwitch(QWidget *parent, TiXmlElement *element);
    QWidget *createSwitch(QWidget *parent, const QJsonObject &object);
    QWidget *createWidget(QWidget *parent, TiXmlElement *element, SwitchTable &switches);
    QWidget *createWidget(QWidget *parent, const QJsonObject &object, SwitchTable &switches);
    // XML only: JSON has no splitters, scroll areas, captions or web views.
    QWidget *createSplitter(QWidget *parent, TiXmlElement *element, SwitchTable &switches);
    QWidget *createScrollArea(QWidget *parent, TiXmlElement *element);
    QWidget *createCaption(QWidget *parent, TiXmlElement *element, SwitchTable &switches);
    QWidget *createWeb(QWidget *parent, TiXmlElement *element);

    static void applyObjectInfo(QObject *object, const TiXmlElement *element);
    static void applyObjectInfo(QObject *object, const QJsonObject &json);
    static void applySizePolicy(QWidget *widget, const TiXmlElement *element);
    static void applySizePolicy(QWidget *widget, const QJsonObject &json);
    static void applySizeLimits(QWidget *widget, const TiXmlElement *element);
    static void applySizeLimits(QWidget *widget, const QJsonObject &json);
    static void applyEventList(QWidget *widget, const TiXmlElement *element);
    static void applyEventList(CWebEngineWidget *web, const TiXmlElement *element);
    static void applyEventList(QWidget *widget, const QJsonObject &json);
    static void applyVisibility(QWidget *widget, const TiXmlElement *element);
    static void applyVisibility(QWidget *widget, const QJsonObject &json);
    static void applyWebVisibility(CWebEngineWidget *web, const TiXmlElement *element);
    static void applyLayoutSpacing(QLayout *layout, const TiXmlElement *element);
    static void applyLayoutSpacing(QLayout *layout, const QJsonObject &json);
    static void applySplitterAttributes(QSplitter *splitter, const TiXmlElement *element);
    static void addSwitchItems(Quillon::CSwitchEx *bar, const TiXmlElement *element);
    static void addSwitchItems(Quillon::CSwitchEx *bar, const QJsonObject &json);

    // The action of a switch item: widgets named in names are shown, the others hidden.
    static void showNamedWidgets(const QList<QPointer<QObject>> &objects, const QStringList &names);

signals:
    // param1 to param4 of a panel's new command.
    void CmdChangedSignal(int param1, int param2, int param3, int param4);

public slots:
    void onPanelRenamed(const QString &name);
    void onCmdChanged(int param1, int param2, int param3, int param4);

protected:
    // Counts the host's dynamic property changes (a saved scheme holds those properties).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widget the engine builds into; its dynamic properties are watched from then on.
    void setHost(QWidget *host);

    // The builder registers the panels, switch bars and web views it makes with the engine.
    friend class CLayoutBuilder;

    // The build shared by both formats: the root layout, the panels' inner group, the
    // root's "page" and "name"; null when the root yields no layout.
    QLayout *buildRoot(const CLayoutNode &root, QWidget *host, const QByteArray &innerGroup, SwitchTable &switches);

    void onSwitchPage(QStackedLayout *layout, int index, QWidget *page);
    void onSwitchPageJson(QStackedLayout *layout, int index, QWidget *page);
    // What both page actions do: the page becomes current and a page title names the view.
    void showSwitchPage(QStackedLayout *layout, int index, QWidget *page);
    void wireSwitches(const SwitchTable &switches, bool json);
    void spreadStocks(int index);
    void retitleHost();
    void markSchemeModified();
    void registerPanel(Quillon::CQuillonWidget *panel);

    QWidget *m_host = nullptr;
    QPointer<CViewContainer> m_container;
    TiXmlElement *m_rootElement = nullptr;
    Quillon::ViewCommand m_command;
    QString m_viewName;
    Quillon::tagCodeWithName m_currentStock;
    QVector<Quillon::tagCodeWithName> m_stockList;
    int m_pageStep = 1;
    QList<QPointer<Quillon::CQuillonWidget>> m_panels;
    QList<QPointer<CWebEngineWidget>> m_webViews;
    QList<QPointer<CWebViewHolder>> m_webViewHolders;
    QList<QPointer<Quillon::CSwitchEx>> m_switchBars;
    int m_builtNodes = 0;
    int m_webViewsLeftOut = 0;
    int m_webViewsRefused = 0;
    QByteArray m_messageGroup;
    LocalCommunication::EndPoint m_endPoint;
    // The view is being set up for a saved scheme (see setUp): no change of the user's.
    bool m_settingUp = false;
    // The first page of each switch bar is being chosen while the view is built.
    bool m_choosingInitialPages = false;
    // A view the user opens is being built and given its first command (see opening).
    bool m_opening = false;
    // The saved scheme, kept until something it is made of changes.
    CLayoutScheme m_scheme{*this};
    QPointer<QWidget> m_propertiesWatched;
};

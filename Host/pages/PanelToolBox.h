#pragma once
// The floating "工具箱" window of a custom workspace: a library of ready-made panels,
// one tab per category of the panel-toolbox catalogue, each tab a grid of tiles.
// A tile's panel is created on the target page within the page's open-count limits.

#include <QDialog>
#include <QJsonObject>
#include <QPointer>

namespace Ui {
class CPanelToolBox;
}

class CLayoutEditWidget;
class QTabWidget;

class CPanelToolBox : public QDialog
{
    Q_OBJECT

public:
    explicit CPanelToolBox(QWidget *parent = nullptr);
    ~CPanelToolBox() override;

    // Builds the tabs from the catalogue; called once after construction.
    bool loadPanels();
    // The page that receives created panels; null switches creation off.
    void setLayoutEditWidget(CLayoutEditWidget *page);
    CLayoutEditWidget *layoutEditWidget() const;

    int oneWidgetOpenNum() const { return m_oneWidgetOpenNum; }
    int allFrameOpenNum() const { return m_allFrameOpenNum; }
    QTabWidget *tabWidget() const;

    // A tile was clicked: its panel goes onto the target page.
    void onItemClicked(const QJsonObject &item);

private:
    Ui::CPanelToolBox *m_ui = nullptr;
    QPointer<CLayoutEditWidget> m_page;
    int m_oneWidgetOpenNum = 20;
    int m_allFrameOpenNum = 200;
};

#pragma once
// Title bar of a panel (and of the caption element of layout descriptions):
// a title or a row of title tabs and the panel's small window buttons.

#include <QString>
#include <QVariant>
#include <QWidget>

namespace Ui {
class CPanelCaptionBar;
}

class CPanelCaptionBar : public QWidget
{
    Q_OBJECT

public:
    explicit CPanelCaptionBar(QWidget *parent);
    ~CPanelCaptionBar() override;

    void hideWindowButtons();
    void setMultiTitleMode(bool multi);
    bool isMultiTitleMode() const { return m_multiTitle; }
    // Title followed by its shortcut; a non-empty shortcut acts on the bar's parent.
    void addTitle(const QString &title, const QString &shortcut);
    QString title() const;
    // A dynamic property on the title label, for style sheets.
    void setTitleProperty(const QString &name, const QVariant &value);

    Ui::CPanelCaptionBar *form() const { return m_ui; }

signals:
    void multiTitleChanged(int index);
    void clickGroup(QPoint pt);
    void clickHelp();
    void clickRefresh();
    void clickSetting();
    void clickMinimize();
    void clickMaximize();
    void clickMaxMin();
    void clickClose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::CPanelCaptionBar *m_ui = nullptr;
    bool m_multiTitle = false;
};

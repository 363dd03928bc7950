#pragma once
// The history dialog of layout dialog type 32: a caption bar above a content
// widget that the layout engine fills; arrow and page keys go to its panels.

#include <QDialog>

class CCaptionBar;
class CLayoutImplement;
class QVBoxLayout;

class CHisDlg : public QDialog
{
    Q_OBJECT

public:
    CHisDlg(CLayoutImplement *engine, QWidget *parent = nullptr);
    ~CHisDlg() override;

    QWidget *contentWidget() const { return m_content; }
    CCaptionBar *captionBar() const { return m_caption; }
    CLayoutImplement *layoutImplement() const { return m_engine; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CLayoutImplement *m_engine = nullptr;
    QVBoxLayout *m_layout = nullptr;
    CCaptionBar *m_caption = nullptr;
    QWidget *m_content = nullptr;
};

#pragma once
// The small frameless popup in which the user picks a panel's link group: one
// character of the link-group alphabet, or none.

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

namespace Ui {
class CSelectGroupDlg;
}

class CSelectGroupDlg : public QDialog
{
    Q_OBJECT

public:
    // The 63 groups in index order; the toolbox palette and the main frame pick from it too.
    static const QString &alphabet();
    // The index that stands for no group.
    static constexpr int ClearIndex = 63;

    explicit CSelectGroupDlg(QWidget *parent);
    ~CSelectGroupDlg() override;

    void setGroup(QByteArray group);
    QByteArray group() const { return m_group; }
    int currentIndex() const { return m_currentIndex; }
    // Index 63 clears the group; the dialog is accepted. Other indexes are ignored.
    void selectIndex(int index);
    // The cell of an index (0 to 62), in dialog coordinates.
    QRect cellRect(int index) const { return m_cells.value(index); }
    // The cell that clears the group, at the right of the title row (the grid is full), and its text.
    static QRect clearCellRect();
    static QString clearText();
    // The title, painted with the skin's "PanelGroupTitle" font left in its room.
    QString title() const { return m_title; }
    static QRect titleRect();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::CSelectGroupDlg *m_ui = nullptr;
    QByteArray m_group;
    int m_currentIndex = -1;
    QStringList m_groups;
    QMap<int, QRect> m_cells;
    QString m_title;
};

#pragma once
// Editor of a shortcut's key cell: a frameless line edit that takes the text of
// the keys pressed in it instead of typed characters.

#include <QStyledItemDelegate>

class QKeyEvent;

class ShortCutEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // kind: 0 system, 1 trade table; the editor behaves the same for both.
    ShortCutEditorDelegate(int kind, QObject *parent);

    int kind() const { return m_kind; }

    // Keys that never become a shortcut, whatever modifiers are held.
    static bool isIgnoredKey(const QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    int m_kind;
};

/*
 * Edits a shortcut cell by capturing key presses instead of typed text. The view installs the
 * delegate as event filter on the line edit that createEditor returns, and eventFilter replaces
 * the whole text with that of each accepted key. Since key presses never reach the base class, the
 * editor is committed by other events, such as losing the focus, and setModelData then writes the
 * text to the model.
 */
#include "ToolBox/ShortCutEditorDelegate.h"

#include "core/KeyText.h"

#include <QKeyEvent>
#include <QLineEdit>

ShortCutEditorDelegate::ShortCutEditorDelegate(int kind, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
{
}

bool ShortCutEditorDelegate::isIgnoredKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Apostrophe:
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Comma:
    case Qt::Key_Minus:
    case Qt::Key_Period:
    case Qt::Key_Slash:
    case Qt::Key_Tab:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Meta:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

bool ShortCutEditorDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(watched);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);

    // Every key press is taken here, so Return, Escape and the like neither commit,
    // cancel nor edit: they become key texts like any other named key.
    const auto *key = static_cast<QKeyEvent *>(event);
    // Ignored keys are swallowed too. Passed on, Tab would make the base class commit the cell and
    // move to the next one.
    if (isIgnoredKey(key))
        return true;
    const QString text = keyEventText(key);
    // A key without a text leaves the shortcut shown so far in place.
    if (!text.isEmpty())
        editor->setText(text);
    return true;
}

QWidget *ShortCutEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // With an input method active, keys could go into its composition instead of arriving as plain
    // key presses.
    editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    return editor;
}

void ShortCutEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void ShortCutEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void ShortCutEditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}

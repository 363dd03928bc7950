/*
 * Turns typed text into a list of matches and emits the object of the row the user takes. Text
 * arrives through showForTyping() or showWithText() and goes into the edit, whose textChanged
 * signal refills the model and selects the first row. The focus stays in the edit while an event
 * filter moves the selected row. Taking a row, emptying the edit or activating another window
 * hides the popup.
 */
#include "widgets/KeyGuyDialog.h"

#include <Quillon/QuillonFunctions.h>

#include <QEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStandardItemModel>

CKeyGuyDialog::CKeyGuyDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);

    m_model = new QStandardItemModel(this);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(false);
    list->setShowGrid(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->hide();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setModel(m_model);

    m_editObject = edit;
    // The filter sees Return, Up and Down before the edit does, so they can act on the list while
    // the edit keeps the focus.
    edit->installEventFilter(this);
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { selectCurrent(); });
    connect(edit, &QLineEdit::textChanged, this, &CKeyGuyDialog::onTextChanged);
    connect(edit, &QLineEdit::returnPressed, this, [this] { selectCurrent(); });

    hide();
}

CKeyGuyDialog::~CKeyGuyDialog() = default;

void CKeyGuyDialog::setAlignToTopLevel(bool align)
{
    m_alignToTopLevel = align;
}

void CKeyGuyDialog::setCompleteMode(int mode)
{
    m_completeMode = mode;
}

QString CKeyGuyDialog::typedText(QEvent *event)
{
    // While a text is still being composed the commit string is empty, so unfinished input does
    // not open the wizard.
    if (event->type() == QEvent::InputMethod)
        return static_cast<QInputMethodEvent *>(event)->commitString();
    if (event->type() == QEvent::KeyPress && Quillon::IsCharFastKey(static_cast<QKeyEvent *>(event)))
        return static_cast<QKeyEvent *>(event)->text();
    return QString();
}

bool CKeyGuyDialog::showForTyping(QEvent *event)
{
    const QString text = typedText(event);
    if (text.isEmpty())
        return false;
    // Keys typed quickly can still reach the owner's window before the wizard has the
    // focus: they continue the text instead of starting it again.
    if (isVisible())
        edit->setText(edit->text() + text);
    else
        showWithText(text);
    event->accept();
    return true;
}

void CKeyGuyDialog::showWithText(const QString &text)
{
    // Shown before it is placed, because placeAtCorner() needs the size the layout has settled on.
    show();
    edit->setText(text);
    raise();
    activateWindow();
    edit->setFocus();
    placeAtCorner();
}

void CKeyGuyDialog::placeAtCorner()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    const int w = width();
    const int h = height();
    // Both branches work in screen coordinates and keep a small gap to the corner. For a window at
    // (100, 100) of 800x600 and a wizard of 200x300, bottomRight() is (899, 699) and the wizard
    // goes to (697, 397).
    if (m_alignToTopLevel) {
        const QPoint corner = owner->window()->geometry().bottomRight();
        move(corner - QPoint(w + 2, h + 2));
    } else {
        const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
        move(origin.x() + owner->width() - w - 2, origin.y() + owner->height() - h - 2);
    }
}

void CKeyGuyDialog::onTextChanged(const QString &text)
{
    if (text.isEmpty()) {
        hide();
        return;
    }
    // clear() drops the columns as well as the rows, so the column count read below comes from
    // this text's matches.
    m_model->clear();
    Quillon::BuildCompleteModelEx(text, m_model, m_completeMode);
    selectRow(0);

    const int columns = m_model->columnCount();
    if (columns > 0) {
        // The division rounds down: two columns in a list 205 wide get 102 each.
        const int columnWidth = list->width() / columns;
        for (int c = 0; c < columns; ++c)
            list->setColumnWidth(c, columnWidth);
    }
    raise();
    edit->setFocus();
}

void CKeyGuyDialog::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    list->selectRow(row);
}

bool CKeyGuyDialog::selectCurrent()
{
    if (m_model->rowCount() < 1)
        return false;
    const QModelIndex current = list->currentIndex();
    // The object sits in column 0, so a double click in another column still has to read column 0
    // of that row. Without a current row the first one is taken.
    const QModelIndex index = current.isValid() ? m_model->index(current.row(), 0) : m_model->index(0, 0);
    // The object may be stored as a QVariantMap or as a QJsonObject. A row with nothing under the
    // role emits an empty object.
    const QVariant value = index.data(ContentRole);
    const QJsonObject content =
        value.userType() == QMetaType::QVariantMap ? QJsonObject::fromVariantMap(value.toMap()) : value.toJsonObject();
    emit keyguyFinished(content);
    edit->clear();
    hide();
    return true;
}

bool CKeyGuyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editObject && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return is swallowed when a row was taken; with an empty list it goes on to the edit.
            if (selectCurrent())
                return true;
            break;
        case Qt::Key_Up: {
            // row() is -1 without a current row, so Up then moves nothing. At either end of the
            // list the key is consumed all the same.
            const int row = list->currentIndex().row();
            if (row > 0)
                selectRow(row - 1);
            return true;
        }
        case Qt::Key_Down: {
            const QModelIndex current = list->currentIndex();
            if (!current.isValid())
                selectRow(0);
            else if (current.row() < m_model->rowCount() - 1)
                selectRow(current.row() + 1);
            return true;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CKeyGuyDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The edit keeps its text here, but the next typing finds the popup hidden and replaces that
    // text instead of adding to it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hide();
}

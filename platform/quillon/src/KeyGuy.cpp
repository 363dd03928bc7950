/*
 * Offers completions for what is typed into a line edit, in a list that pops up beside it. Binding
 * an edit connects its text changes and filters its events; each user edit rebuilds the model,
 * selects the first row and places the list. The keyboard focus stays in the edit, so the event
 * filter steers the list from there, and Enter and a mouse click end in the same pick, which hides
 * the list and emits the chosen record. One edit is bound at a time.
 */
#include "Quillon/KeyGuy.h"

#include "PanelPalette.h"

#include <Quillon/QuillonFunctions.h>

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStandardItemModel>

CKeyGuy::CKeyGuy(QWidget *parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(this))
{
    // The wizard itself has no face; its list is a popup next to the bound edit.
    hide();
    m_list = new QListView(this);
    // These flags make the list a window of its own, so it can show while its parent is hidden,
    // and keep it from taking the focus, which would stop the typing and close it through the
    // FocusOut case in eventFilter.
    m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    using Quillon::CPanelPalette;
    const QColor back = CPanelPalette::color(QStringLiteral("PopupClient"), QColor(0x18, 0x1c, 0x23));
    const QColor border = CPanelPalette::color(QStringLiteral("PopupBorder"), QColor(0x3a, 0x42, 0x50));
    const QColor text = CPanelPalette::color(QStringLiteral("MultiTreeViewForeground"), QColor(0xc9, 0xce, 0xd6));
    const QColor selectedBack =
        CPanelPalette::color(QStringLiteral("MultiTreeViewSelectBackground"), QColor(0x2b, 0x4a, 0x78));
    const QColor selectedText =
        CPanelPalette::color(QStringLiteral("MultiTreeViewSelectForeground"), QColor(0xff, 0xff, 0xff));
    // The first arg call fills %1 to %5 together; the second then fills the lowest place left, %6.
    m_list->setStyleSheet(QStringLiteral("QListView{background:%1;color:%3;border:1px solid %2;outline:0;}"
                                         "QListView::item{height:%6px;padding-left:6px;}"
                                         "QListView::item:selected{background:%4;color:%5;padding-left:6px;border:0;}")
                              .arg(back.name(), border.name(), text.name(), selectedBack.name(), selectedText.name())
                              .arg(CPanelPalette::scaled(22)));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { pick(index.row()); });
}

CKeyGuy::~CKeyGuy() = default;

QLineEdit *CKeyGuy::boundEdit() const
{
    return m_edit.data();
}

// Takes effect at the next edit of the text; a list already showing is not rebuilt.
void CKeyGuy::setKeyGuyType(int type)
{
    m_type = type;
}

// Passing null only unbinds. The old edit is let go first, so binding the same one again does not
// connect it twice.
void CKeyGuy::bindEdit(QLineEdit *edit, KEYGUY_DIRECTION direction)
{
    if (m_edit) {
        m_edit->removeEventFilter(this);
        disconnect(m_edit, nullptr, this, nullptr);
    }
    m_edit = edit;
    m_watched = edit;
    m_direction = direction;
    hidePopup();
    if (!edit)
        return;
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, &CKeyGuy::onTextEdited);
    // An edit deleted while the list is open must not leave it on the screen.
    connect(edit, &QObject::destroyed, this, &CKeyGuy::hidePopup);
}

// Returns false for a row outside the model, otherwise emits keyguyFinished, with an empty object
// if the row carries no readable record.
bool CKeyGuy::pick(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const QVariant value = m_model->index(row, 0).data(Qt::UserRole + 1);
    QJsonObject content = value.toJsonObject();
    // The record may be stored as a JSON object, a variant map or JSON text; the last two are
    // converted here.
    if (content.isEmpty() && value.userType() == QMetaType::QVariantMap)
        content = QJsonObject::fromVariantMap(value.toMap());
    else if (content.isEmpty() && value.userType() == QMetaType::QString)
        content = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    // The content is already copied and the list hidden by the time the signal goes out, so a
    // receiver may change the edit or the model.
    hidePopup();
    emit keyguyFinished(content);
    return true;
}

// textEdited comes from user input only, so filling the edit with setText does not open the list
// again.
void CKeyGuy::onTextEdited(const QString &text)
{
    m_model->clear();
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        hidePopup();
        return;
    }
    Quillon::BuildCompleteModelEx(typed, m_model, m_type);
    if (m_model->rowCount() == 0) {
        hidePopup();
        return;
    }
    // Several columns (code | name | market) read as one line.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStringList parts;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QString part = m_model->index(row, column).data(Qt::DisplayRole).toString();
            if (!part.isEmpty())
                parts << part;
        }
        // The list view shows only the first column. Just its display text is replaced, so the
        // record that pick reads stays as it was.
        if (m_model->columnCount() > 1)
            m_model->setData(m_model->index(row, 0), parts.join(QStringLiteral("    ")), Qt::DisplayRole);
    }
    // With the first row selected, Enter works without an arrow key.
    m_list->setCurrentIndex(m_model->index(0, 0));
    placePopup();
}

void CKeyGuy::placePopup()
{
    if (!m_edit || !m_edit->isVisible())
        return;
    // Shows ten rows at most, the rest by scrolling. Three rows give a height of 70: 22 each and 4
    // to spare.
    const int rows = qMin(m_model->rowCount(), 10);
    const QSize size(qMax(m_edit->width(), 240), rows * 22 + 4);
    QPoint pos = m_edit->mapToGlobal(QPoint(0, m_edit->height()));
    if (m_direction == KEYGUY_DIRECTION_UP)
        pos = m_edit->mapToGlobal(QPoint(0, -size.height()));
    if (QScreen *screen = m_edit->screen()) {
        const QRect available = screen->availableGeometry();
        // A list that would pass the bottom of the usable screen goes above the edit: one starting
        // at 1000 and 70 high does not fit above 1040.
        if (pos.y() + size.height() > available.bottom())
            pos.setY(m_edit->mapToGlobal(QPoint(0, 0)).y() - size.height());
        pos.setX(qBound(available.left(), pos.x(), available.right() - size.width()));
    }
    m_list->setGeometry(QRect(pos, size));
    m_list->show();
    m_list->raise();
}

// The rows stay in the model until the next edit clears them.
void CKeyGuy::hidePopup()
{
    if (m_list)
        m_list->hide();
}

// Keys are taken only while the list is showing; otherwise Enter, Escape and the arrows reach the
// edit as usual. Returning true keeps a handled key from the edit.
bool CKeyGuy::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched.data() && m_list->isVisible()) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const int rows = m_model->rowCount();
            const int current = m_list->currentIndex().row();
            switch (key->key()) {
            case Qt::Key_Down: m_list->setCurrentIndex(m_model->index(qMin(rows - 1, current + 1), 0)); return true;
            case Qt::Key_Up: m_list->setCurrentIndex(m_model->index(qMax(0, current - 1), 0)); return true;
            case Qt::Key_Return:
            // With no current row the index is -1, and the first row is picked.
            case Qt::Key_Enter: pick(qMax(0, current)); return true;
            case Qt::Key_Escape: hidePopup(); return true;
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
            // The event itself is still passed on, as the edit needs it too.
            hidePopup();
        }
    }
    return QWidget::eventFilter(watched, event);
}

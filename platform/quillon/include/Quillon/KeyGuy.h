#pragma once
// Keyboard wizard bound to a line edit: typing in the edit offers matching stocks and
// commands in a list that drops from the edit; the picked row is reported as its
// KeyGuyContent object.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListView;
class QStandardItemModel;

class QUILLON_EXPORT CKeyGuy : public QWidget
{
    Q_OBJECT
public:
    explicit CKeyGuy(QWidget *parent = nullptr);
    ~CKeyGuy() override;

    // The completion mode handed to the framework's match builder (1 = stocks only).
    void setKeyGuyType(int type);
    int keyGuyType() const { return m_type; }
    // Follows the edit from now on; a second call moves the wizard to another edit.
    void bindEdit(QLineEdit *edit, KEYGUY_DIRECTION direction);
    QLineEdit *boundEdit() const;

    // The matches currently offered (one row per match, content under Qt::UserRole + 1).
    QStandardItemModel *model() const { return m_model; }
    // Takes the row as if the user picked it; false for a row that does not exist.
    bool pick(int row);

signals:
    void keyguyFinished(const QJsonObject &content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextEdited(const QString &text);
    void placePopup();
    void hidePopup();

    QPointer<QLineEdit> m_edit;
    // The same edit, compared as a plain object: while the edit is being destroyed
    // it is no longer a QLineEdit, and reaching it through m_edit would downcast.
    QPointer<QObject> m_watched;
    KEYGUY_DIRECTION m_direction = KEYGUY_DIRECTION_DOWN;
    int m_type = 0;
    QStandardItemModel *m_model = nullptr;
    QListView *m_list = nullptr;
};

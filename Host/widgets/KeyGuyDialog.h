#pragma once
// Keyboard wizard popup: the typed text in a line edit and, below it, the matches the
// framework builds for it. Taking a row announces its KeyGuyContent object:
//   {"content_type": 1 command ("type", "param1".."param4"),
//                    2 content item (the whole object is the value),
//                    3 security ("setcode", "code"),
//                    4 view type ("whichType")}
// stored under Qt::UserRole + 1 of each row's column-0 item. Owners act on it.

#include "ui_KeyGuyDialog.h"

#include <QDialog>
#include <QJsonObject>

class QStandardItemModel;

class CKeyGuyDialog : public QDialog, public Ui::CKeyGuyDialog
{
    Q_OBJECT
public:
    // The role of a row's KeyGuyContent object.
    static constexpr int ContentRole = Qt::UserRole + 1;

    explicit CKeyGuyDialog(QWidget *parent = nullptr);
    ~CKeyGuyDialog() override;

    void showWithText(const QString &text);
    // Typing that opens the wizard: a committed input-method text or a key the wizard
    // takes opens it with that text (or, while it is open, appends the text), and the
    // event is accepted. false for anything else.
    bool showForTyping(QEvent *event);
    // The text such typing opens the wizard with; empty for any other event. Owners that
    // make their wizard on first use ask this before making it.
    static QString typedText(QEvent *event);
    // true: the corner of the owner's top-level window; false: the corner of the owner itself.
    void setAlignToTopLevel(bool align);
    void setCompleteMode(int mode);

    bool alignToTopLevel() const { return m_alignToTopLevel; }
    int completeMode() const { return m_completeMode; }
    QStandardItemModel *model() const { return m_model; }

signals:
    void keyguyFinished(const QJsonObject &content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onTextChanged(const QString &text);
    bool selectCurrent();
    void selectRow(int row);
    void placeAtCorner();

    QStandardItemModel *m_model = nullptr;
    // The line edit as a plain object: while it is being destroyed it is no longer a
    // QLineEdit, so the filter must not compare through the typed pointer.
    QObject *m_editObject = nullptr;
    bool m_alignToTopLevel = true;
    int m_completeMode = 0;
};

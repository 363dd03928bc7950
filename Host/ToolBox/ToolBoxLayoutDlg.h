#pragma once
// A floating toolbox dialog: a frameless window that shows one panel built
// from a toolbox description, headed by the panel's caption bar, with an
// optional search edit bound to the keyboard wizard and a row of tool buttons.

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>

class CKeyGuy;
class CPanelEditor;
class QLineEdit;
class QVBoxLayout;

class CToolBoxLayoutDlg : public QDialog
{
    Q_OBJECT

public:
    CToolBoxLayoutDlg(const QByteArray &frameId, QWidget *parent = nullptr);
    ~CToolBoxLayoutDlg() override;

    QByteArray frameId() const { return m_frameId; }

    void setStock(int market, const QString &code);
    // market is -1 when the dialog has no stock.
    void currentStock(int &market, QString &code) const;
    bool hasStock() const;

    // Where the layout engine builds the panel's page before attachPanels takes it over.
    QWidget *contentWidget() const { return m_content; }
    void attachPanels();
    void createKeyGuy(int type);
    void addToolButtons(const QJsonArray &buttons);

    QLineEdit *searchEdit() const;
    CKeyGuy *keyGuy() const { return m_keyGuy; }

    // Hands the current stock to the dialog's panels as a wizard stock result.
    void broadcastStock();

public slots:
    void onToolButtonClicked(int viewid);
    void OnKeyGuyFinished(const QJsonObject &content);

private:
    QList<CPanelEditor *> panelEditors(QWidget *root) const;

    QByteArray m_frameId;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QPointer<QLineEdit> m_searchEdit;
    CKeyGuy *m_keyGuy = nullptr;
    Quillon::tagCodeWithName m_stock;
    LocalCommunication::EndPoint m_endPoint;
};

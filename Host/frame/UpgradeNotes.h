#pragma once
// The frameless "software upgrade notes" box: application name and version,
// update date, a welcome line, the change record and the common-shortcuts link.

#include "ui_UpgradeNotes.h"

#include <QColor>
#include <QDialog>
#include <QString>

class UpgradeNotes : public QDialog
{
    Q_OBJECT

public:
    explicit UpgradeNotes(QWidget *parent = nullptr);
    ~UpgradeNotes() override;

    Ui::UpgradeNotes *form() { return &m_ui; }

    // "#rrggbb" in lower-case hexadecimal.
    static QString linkColorText(const QColor &color);
    // The program folder's file that a configured web function names (the help files
    // these links and the help menu open); empty when not configured.
    static QString webFunctionPath(const QString &name);

public slots:
    void onCommonShortcuts();
    void onHelpManual();

private:
    Ui::UpgradeNotes m_ui;
};

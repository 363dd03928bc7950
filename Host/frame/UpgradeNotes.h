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

    // What changed in this release, as the record box shows it.
    static QString changeRecord();
    // "#rrggbb" in lower-case hexadecimal.
    static QString linkColorText(const QColor &color);
    // The program folder's file that a configured web function names (the help files
    // these links and the help menu open); empty when not configured.
    static QString webFunctionPath(const QString &name);
    // Opens the help file of the web function `name` with the desktop's handler. When it is
    // not configured, missing, or no handler takes it, the user is told through the prompts,
    // naming the help by `title` and the file. True when the file went to a handler.
    static bool openHelpFile(QWidget *parent, const QString &name, const QString &title);

public slots:
    void onCommonShortcuts();
    void onHelpManual();

private:
    Ui::UpgradeNotes m_ui;
};

#pragma once

// ":: Backup do Sistema ::": the administrator chooses the backup file and the copy runs as a
// job (busy bar, cancel); the workstation writes the file.

#include "framework/ui/frm_temp_new_form.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmBackup : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget *parent = nullptr);
    TfrmBackup(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Backup do Sistema ::"

    void actBackupExecute();
    // The dump program for PostgreSQL (tests).
    void setProgramaDump(const QString &programa) { pgDump_ = programa; }

    QToolButton *spbBackup = nullptr;
    QAction *actBackup = nullptr;
    QLabel *lblMorvic = nullptr;
    QProgressBar *aniProgresso = nullptr;

private:
    db::Database &db_;
    QString pgDump_ = QStringLiteral("pg_dump");
};

} // namespace tarvo::admin::ui

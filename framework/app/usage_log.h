#pragma once

// The routine-usage log: one row each time a user opens a routine from a menu or a shortcut
// (company, user, time of day, routine caption, workstation), written by the server routine
// SP_ERP_AUDITORIA_USUARIOS into TAUDITORIA_USUARIOS.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// Writes one usage row on the main connection for the current company (the application
// context's company record): the user name the caller gives (the user record's name), the
// workstation's time "hh:mm:ss", the routine caption and the computer name. Database errors
// reach the caller.
void GravaAuditoriaRotina(const QString &user, const QString &routine);
// The same on the given connection.
void GravaAuditoriaRotina(db::Database &db, const QString &user, const QString &routine);

// One TAUDITORIA_USUARIOS row stamped with the server's date and time. Texts longer than the
// columns (user 30, time 8, routine 200 and workstation 30 characters) are cut to them.
struct SP_ERP_AUDITORIA_USUARIOS_Args {
    int PCOD_EMP = 0;
    QString PUSUARIO;
    QString PHORA; // "hh:mm:ss"
    QString PROTINA;
    QString PESTACAO;
};
void SP_ERP_AUDITORIA_USUARIOS(db::Database &db, const SP_ERP_AUDITORIA_USUARIOS_Args &args);

// Nothing left to register; its calls go with the last registered routine.
inline void registerUsageLogRoutines() {}

} // namespace tarvo::app

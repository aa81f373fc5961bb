#pragma once

// A handheld written by its rules, for the register window and the first start's demo rows:
// every text checked against its column (a value that does not fit is refused naming the
// column, never cut) and the device password sealed by the installation's secret store.

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::salesforce {

struct RegistroPda {
    int COD_EMP = 0;
    QString ID_PDA;
    QString MODELO;
    QString TIPO_SO = QStringLiteral("P"); // 'P' Palm, 'W' Windows or Android
    QString ATIVO = QStringLiteral("S");
    QString FTP_SINCRON;
    QString USUARIO_PDA;
    QString SENHA_PDA; // in the clear, 15 characters at most; empty keeps the stored one
    QString DIRTEMPDOWNLOADPDB;
    QString ZAVODIVADAZ = QStringLiteral("N");
};

// Inserts the handheld or updates it by its key, in one transaction (joined when one is open).
// Throws Error for an empty code or a value that does not fit its column.
void GravaPda(db::Database &db, const RegistroPda &pda);

// Binds the company's seller to the handheld (VD_VENDEDOR.ID_PDA, HAB_PDA 'S'). Throws Error
// when the seller or the handheld is not one of the company's.
void VinculaVendedorPda(db::Database &db, int company, int codVend, const QString &idPda);

} // namespace tarvo::salesforce

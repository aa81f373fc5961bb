#pragma once

// Inactivation of the customers without movement in a period: the check of the registration
// dates, the selection shown in the preview and the inactivation of exactly the previewed
// customers, with the server routines that carry them.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct CriteriosInativacao {
    int empresa = 0;
    int filial = 0; // 0: every branch
    QDate dtIni;    // the period without movement
    QDate dtFim;
    int vendedor = 0;              // 0: every seller (first seller slot)
    int condPagto = 0;             // 0: keep each customer's payment term
    QString usuario;               // NOME of the logged-in user, recorded as the author
    QDate dtAlt;                   // date of the change
    std::optional<QDate> dtCadIni; // registration period to leave out (both or neither)
    std::optional<QDate> dtCadFim;
};

struct ClienteSemMovimento {
    int codCli = 0;
    QString razaoSocial;
    QString nomeFantasia;
    QString dtCadastro;
};

struct ClienteDataIrregular {
    int codCli = 0;
    QString dtCadastro;
    QString nomeFantasia;
};

// Whether a registration date text is "dd/mm/yyyy" and a real date.
bool DataCadastroNoPadrao(const QString &text);

// The company's customers whose non-empty registration date is not "dd/mm/yyyy", by code.
// An empty registration date is not irregular; such a customer is never left out by the
// registration period.
QList<ClienteDataIrregular> ValidaDataCadastroClientes(db::Database &db, int empresa);

// The active customers of the company (with a branch: those that ever ordered from it; with a
// seller: those whose first seller slot holds him) that have no order of the company, other
// than cancelled ones, dated within the period, leaving out those registered within the
// registration period. Ordered by trade name and code.
QList<ClienteSemMovimento> ClientesSemMovimento(db::Database &db, const CriteriosInativacao &c);

// Inactivates the listed customers (the previewed ones) that are still active and still
// without movement in the period: ATIVO "N", the payment term when one is given, author and
// date. One transaction of its own, or a savepoint inside the caller's. Returns how many were
// inactivated.
int InativaClientes(db::Database &db, const CriteriosInativacao &c, const QList<int> &clientes);

// The rows COD_CLI, DT_CADASTRO, NOME_FANTASIA of ValidaDataCadastroClientes for company
// PCOD_EMP.
db::RowSet PRC_ERP_VALIDA_DTCADASTRO_CLIENTES(db::Database &db, int PCOD_EMP);

// PRC_ERP_CONS_PREVIEW_CLISEMMOV: the company PCOD_EMP, the branch PCOD_DIV (0 every one), the
// period PDT_INI..PDT_FIM, the seller PCOD_VEND, the payment term PCOD_PAGTO, the author
// PUSUARIO, the date of the change PDT_ALT and the registration period to leave out
// PDT_CAD_INI..PDT_CAD_FIM (neither or both).
struct PRC_ERP_CONS_PREVIEW_CLISEMMOV_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_VEND = 0;
    int PCOD_PAGTO = 0;
    QString PUSUARIO;
    QDate PDT_ALT;
    std::optional<QDate> PDT_CAD_INI;
    std::optional<QDate> PDT_CAD_FIM;
};
// The rows COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, DT_CADASTRO of ClientesSemMovimento. Writes
// nothing.
db::RowSet PRC_ERP_CONS_PREVIEW_CLISEMMOV(db::Database &db,
                                          const PRC_ERP_CONS_PREVIEW_CLISEMMOV_Args &args);

// SP_ERP_CONS_CLISEMMOV: the preview's fields and PCLIENTES, the previewed codes as a list
// "1,2,3".
struct SP_ERP_CONS_CLISEMMOV_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_VEND = 0;
    int PCOD_PAGTO = 0;
    QString PUSUARIO;
    QDate PDT_ALT;
    std::optional<QDate> PDT_CAD_INI;
    std::optional<QDate> PDT_CAD_FIM;
    QString PCLIENTES;
};
// The return value is the number inactivated.
struct SP_ERP_CONS_CLISEMMOV_Result {
    int returnValue = 0;
};
// InativaClientes of the listed customers.
SP_ERP_CONS_CLISEMMOV_Result SP_ERP_CONS_CLISEMMOV(db::Database &db,
                                                   const SP_ERP_CONS_CLISEMMOV_Args &args);

} // namespace tarvo::commercial

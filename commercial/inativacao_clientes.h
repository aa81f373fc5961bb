#pragma once

// Inactivation of the customers without movement in a period: the check of the registration
// dates, the selection shown in the preview and the inactivation of exactly the previewed
// customers, with the server routines that carry them.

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

// Registers:
// - PRC_ERP_VALIDA_DTCADASTRO_CLIENTES (@PCOD_EMP): one result set COD_CLI, DT_CADASTRO,
//   NOME_FANTASIA of ValidaDataCadastroClientes.
// - PRC_ERP_CONS_PREVIEW_CLISEMMOV (@PCOD_EMP, @PCOD_DIV, @PDT_INI, @PDT_FIM, @PCOD_VEND,
//   @PCOD_PAGTO, @PUSUARIO, @PDT_ALT, @PDT_CAD_INI, @PDT_CAD_FIM; dates as dates, the
//   registration pair null or both set): one result set COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,
//   DT_CADASTRO of ClientesSemMovimento. Writes nothing.
// - SP_ERP_CONS_CLISEMMOV (the same parameters and @PCLIENTES, the previewed codes as a list
//   "1,2,3"): InativaClientes; the return value is the number inactivated.
void registerInativacaoRoutines();

} // namespace tarvo::commercial

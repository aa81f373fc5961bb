#pragma once

// ICMS-ST refund movement: for a company, a month and a customer state, the rows of
// NF_RESS_271_2000 tying each product of a branch's outgoing invoice to the latest entry with
// ST the product came in by. SP_ERP_PROCESSA_RICMS writes the branch's rows; the processing
// removes the movement (every branch of the company) and writes it again in one transaction.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
struct Job;
} // namespace tarvo::jobs

namespace tarvo::taxbooks {

// A movement as the processing window types it.
struct MovimentoRicms {
    int empresa = 0;
    int filial = 0; // 0 when none was chosen
    QString uf;
    QString mes; // as typed: "3" or "03"
    QString ano; // four digits
};

// The month's bounds: [inicio, fim). Only valid once ValidaCamposRicms passed.
struct PeriodoRicms {
    QDate inicio, fim;
};

// The first field in error with its message ("Filial deve ser informada!" …), or none. The
// month must be 1 to 12 and the year four digits.
struct RecusaCampoRicms {
    QString campo; // "Filial", "UF", "Mes", "Ano"
    QString mensagem;
};
std::optional<RecusaCampoRicms> ValidaCamposRicms(const MovimentoRicms &m);

PeriodoRicms PeriodoDoMovimento(const MovimentoRicms &m);

// Whether the company already holds rows of that month and state, in any branch.
bool MovimentoRicmsExistente(db::Database &db, const MovimentoRicms &m);

// The refund rows SP_ERP_PROCESSA_RICMS would write; how many were written. Runs inside the
// caller's transaction (or one of its own). `control` may be null.
int ProcessaRessarcimentoST(db::Database &db, const MovimentoRicms &m,
                            jobs::JobControl *control = nullptr);

// The processing, after the window asked about an existing movement: `substituir` removes
// the company's rows of that month and state first. Delete and write share one transaction;
// a failure rolls everything back and throws Error with the window's message.
int ProcessaMovimentoRicms(db::Database &db, const MovimentoRicms &m, bool substituir,
                           jobs::JobControl *control = nullptr);

// The processing as a job on `db`: progress per sale, cancel between sales (rolling back).
// `escritas`, when given, receives how many rows were written.
jobs::Job JobProcessaMovimentoRicms(db::Database &db, const MovimentoRicms &m, bool substituir,
                                    int *escritas = nullptr);

// The maintenance list: the company's rows, all of them or those of one search option
// ("NF", "UF", "Cidade", "Produto", "Cliente", "Fornecedor", "Mês/Ano"), by issue date and
// invoice. "Mês/Ano" takes the issue dates from `inicio` to `fim`, both days included; the
// others compare `texto`, anywhere in the column when `semelhanca`.
struct PesquisaManutencaoRicms {
    int empresa = 0;
    bool filtrado = false;
    QString opcao;
    QString texto;
    bool semelhanca = false;
    QDate inicio, fim;
};
struct ConsultaRicms {
    QString sql;
    QVariantList params;
};
ConsultaRicms ConsultaMovimentosRicms(const PesquisaManutencaoRicms &p);
db::RowSet PesquisaMovimentosRicms(db::Database &db, const PesquisaManutencaoRicms &p);

// A refund row's key (one item of one outgoing invoice of a branch, with its product for rows
// written before the item was kept), by which the maintenance writes it back, and the nine
// values it lets the clerk correct.
QString ChaveLinhaRicms();
const QStringList &CamposEditaveisRicms();

// Writes the branch's refund rows of the month (PMES "03", PANO "2026") for the state,
// refusing what ValidaCamposRicms refuses.
struct SP_ERP_PROCESSA_RICMS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PMES;
    QString PANO;
    QString PUF;
};
void SP_ERP_PROCESSA_RICMS(db::Database &db, const SP_ERP_PROCESSA_RICMS_Args &args);

// The report's searches over the company's rows of a branch and state issued in a period (both
// days included; an invalid day is refused): one total per product, or the rows of one product
// by issue date and invoice.
struct SP_ERP_CONS_RICMS_SINTETICO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PUF;
};
db::RowSet SP_ERP_CONS_RICMS_SINTETICO(db::Database &db,
                                       const SP_ERP_CONS_RICMS_SINTETICO_Args &args);
struct SP_ERP_CONS_RICMS_ANALITICO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PUF;
    int PCOD_PROD = 0;
};
db::RowSet SP_ERP_CONS_RICMS_ANALITICO(db::Database &db,
                                       const SP_ERP_CONS_RICMS_ANALITICO_Args &args);

} // namespace tarvo::taxbooks

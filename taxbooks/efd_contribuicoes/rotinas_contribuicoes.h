#pragma once

// The searches of the EFD Contribuições run over the EFD processing's work tables (NF_C100,
// NF_C170, NF_C500, NF_D100) and the registers they name. Every one takes the current company
// (@PCOD_EMP) and a branch list or branch (@PCOD_DIV, bound codes), and the month's bounds.
//
// Block 0: SP_ERP_CONSFILIAL_EFD_REG0140, SP_ERP_CONSCLIFORN_EFD_REG150,
// SP_ERP_CONSUNID_EFD_REG0190, SP_ERP_CONSPROD_EFD_REG0200. Block M: SP_ERP_CONS_REGM400,
// SP_ERP_CONS_REGM410, SP_ERP_CONS_REGM800, SP_ERP_CONS_REGM810. Block C:
// SP_ERP_CONSNF_EFD_REGC100, SP_ERP_CONSNF_ITENS_EFD_REGC170, PRC_ERP_CONS_C175, PRC_ERP_CONS_C180
// … PRC_ERP_CONS_C195, PRC_ERP_CONS_C490, PRC_ERP_CONS_C491, PRC_ERP_CONS_C495,
// SP_ERP_CONSITENSECF_EFD_REGC481_C485, PRC_ERP_CONS_C860, PRC_ERP_CONS_C870.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd_contribuicoes {

// One rate's contribution of the month, a M210 (PIS) or M610 (COFINS) record.
struct ContribuicaoPeriodo {
    QString codigo; // COD_CONT, table 4.3.5
    double aliquota = 0, receita = 0, base = 0, valor = 0;
};

// The contributions of the month: the exits' items with a taxed situation (01, 02, 03, or 05
// at a rate), by rate, in rate order, from the same documents as M400/M800. The code follows
// the incidence of record 0110 (`incidencia`, COD_INC_TRIB): the basic rate of the
// non-cumulative regime is 01 and another rate 02; under the cumulative regime 51 and 52;
// with both regimes a cumulative basic rate is 51.
std::vector<ContribuicaoPeriodo> ContribuicoesDoPeriodo(db::Database &db, int empresa,
                                                        const QString &filiais, QDate inicio,
                                                        QDate fim, int tipo,
                                                        const QString &incidencia, bool pis);

// The non-cumulative contribution codes of table 4.3.5 (the others are cumulative).
bool ContribuicaoNaoCumulativa(const QString &codigo);

// The keys of the documents SP_ERP_CONSNF_EFD_REGC100 gives for the same parameters, in its
// order: the run reads them a page (@PID_C100_LISTA, a list of them) at a time.
QList<qint64> IdentificadoresC100(db::Database &db, const QVariantMap &parametros);

// Registers the searches above (the processing's own routines are registered by it).
void registerEfdContribuicoesRoutines();

// The accounts' level in record 0500: 1 plus the "." of the trimmed code (1 → 1, 1.01.001 → 3).
int nivelConta(const QString &codigo);

} // namespace tarvo::taxbooks::efd_contribuicoes

#pragma once

// The rates per state (NF_ALIQ) with their interstate and poverty-fund rates per branch
// (NF_ALIQ_INTERESTADUAL), saved together, and the list's search.

#include "invoicing/trat_fisc_register.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct AliquotaInterestadual {
    int filial = 0;
    std::optional<double> interna;
    std::optional<double> interestadual;
    std::optional<double> fcp;
};

struct AliquotaEstado {
    QString estado;
    std::optional<double> aliqIcms;
    // The state's interstate rows as the grid holds them: they replace the stored ones.
    QList<AliquotaInterestadual> interestaduais;
};

// "Estado deve ser preenchido(a) !" or "Aliq. ICMS deve ser preenchido(a) !"; empty when
// the row may be saved.
QString ValidaAliquotaEstado(const AliquotaEstado &aliquota);

// Writes the state's rate (SIT_TRIB "00") and its interstate rows (an empty rate as 0) of
// the company in one transaction: a failure in either leaves neither written. Throws the
// check's message, or "Erro ao armazenar dados sobre …! Msg.Original: …".
void GravaAliquotaEstado(db::Database &db, int company, const AliquotaEstado &aliquota);
// Deletes the company's rate of the state; its interstate rows stay, to come back with a new
// rate of the same state.
void ExcluiAliquotaEstado(db::Database &db, int company, const QString &estado);

// The interstate rows of the company's state (every state when empty), by branch.
QList<AliquotaInterestadual> LeAliquotasInterestaduais(db::Database &db, int company,
                                                        const QString &estado);

enum class OpcaoPesquisaAliq { Estado, AliqIcms };

// The company's rates; the rate is searched as the number typed ("4,5" is 4.5).
ConsultaRegistro PesquisaAliquotasEstado(int company, OpcaoPesquisaAliq opcao,
                                         const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::invoicing

#pragma once

// Commission by profit margin (TfrmComissaoVdrMargLucro): a seller's validity-dated rule sets
// (VD_COMISSAO_MARGEMLUCRO) and, per customer classification, the margin ranges that give the
// commission percentage (VD_COMISSAO_MARGEMLUCRO_FAIXAS). The sale's lookup is
// sales::PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO; this unit keeps the tables unambiguous for it.
//
// Margins are whole ten-thousandths of a percent and commissions whole hundredths, so the
// coverage test adds integers: ranges such as 0–6,6173, 6,6174–80,0876 and 80,0877–100 add up
// to exactly 100, as binary fractions would not.

#include "commissions/contexto_comissao.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

inline constexpr qint64 kMargemCem = 1000000; // 100 % in ten-thousandths

struct FaixaMargemLucro {
    QString classificacao; // CLASSIF_CLIENTE: a VD_CLASSCLI.COD_CLASS or "TODAS"
    qint64 inicial = 0;    // PERC_INICIAL in ten-thousandths of a percent
    qint64 final_ = 0;     // PERC_FINAL
    qint64 comissao = 0;   // PERC_COMISSAO in hundredths of a percent
};

// The whole ten-thousandths (hundredths) nearest to a percentage typed with four (two) decimals.
qint64 emDecimosDeMilesimo(double percentual);
qint64 emCentesimos(double percentual);

// ValidaValorFaixa: the checks of a range posted by the user, each field in turn (initial,
// final, commission), against the ranges already in the list; the first failure's message.
std::optional<QString> ValidaValorFaixa(const FaixaMargemLucro &faixa,
                                        const QList<FaixaMargemLucro> &existentes);

// ValidaFaixasCompletas: per classification, from 0 to 100 with no gap and no overlap.
std::optional<QString> ValidaFaixasCompletas(const QList<FaixaMargemLucro> &faixas);

struct RegraMargemLucro {
    std::optional<int> codigo; // CODIGO; none for a new rule set
    int vendedor = 0;          // COD_VEND; 0 when none is chosen
    bool ativo = true;
    QDate inicio, fim; // DT_INI_VIG, DT_FIM_VIG
};

// ValidaVigencia without its question: the first refusal of the header, against the server's
// date `hoje`.
std::optional<RecusaComissao> ValidaVigencia(const RegraMargemLucro &regra, const QDate &hoje);
// Whether the save must ask "Período de Vigência Inicial é igual ao Final, deseja salvar mesmo
// assim?" (No by default) before it runs.
bool PerguntaVigenciaIgual(const RegraMargemLucro &regra);

// ValidaConcorrencia: an active rule set may not start inside another active rule set of the
// same company and seller that is in force on the server's date (other sets are not compared).
std::optional<RecusaComissao> ValidaConcorrencia(db::Database &db, int company,
                                                 const RegraMargemLucro &regra);

// The save: header, concurrency and coverage checks, then in one transaction the rule set (a
// new one takes ProximoCodigo and the creation stamp, a changed one the change stamp), its
// ranges written anew and, for a change, the two audit rows. A refusal writes nothing. On
// success regra.codigo holds the rule set's code.
std::optional<RecusaComissao> SalvaComissaoMargemLucro(db::Database &db,
                                                       const ContextoComissao &ctx,
                                                       RegraMargemLucro &regra,
                                                       const QList<FaixaMargemLucro> &faixas);

// The delete: the rule set and its ranges, with both audit rows, in one transaction.
void ExcluiComissaoMargemLucro(db::Database &db, const ContextoComissao &ctx, int codigo);

// The ranges of a rule set, ordered by classification and initial margin.
QList<FaixaMargemLucro> CarregaFaixas(db::Database &db, int company, int codigo);

// CarregaClassificacoes: "TODAS", then the company's COD_CLASS in the order read.
QStringList CarregaClassificacoes(db::Database &db, int company);

enum class PesquisaMargem { Todos, CodigoVendedor, NomeVendedor, PeriodoVigencia };
struct FiltroComissaoMargem {
    PesquisaMargem opcao = PesquisaMargem::Todos;
    QString texto;
    bool semelhanca = false;
    QDate de, ate;
};
// PesquisaComissaoMargem: the company's rule sets with their seller's NOME (NOME_VDR).
db::RowSet PesquisaComissaoMargem(db::Database &db, int company,
                                  const FiltroComissaoMargem &filtro);

} // namespace tarvo::commissions

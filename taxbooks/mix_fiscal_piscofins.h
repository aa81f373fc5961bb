#pragma once

// Mix Fiscal PIS/COFINS corrections: the list of a branch's pending corrections (its correction
// table joined with the company's products), the update routine PRC_ERP_MXF_ATUALIZA_PISCOFINS
// and the update and discard runs, each logged (taxbooks/mix_fiscal_log.h).
//
// A run is a job (framework/app/job_runner.h): one transaction per product (a savepoint when the
// caller holds one open), stopping at the first failure with the product named; what the run has
// to tell comes back in its result, shown once every transaction has ended.

#include "taxbooks/mix_fiscal_relacao.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace tarvo::jobs {
class JobControl;
struct Job;
} // namespace tarvo::jobs

namespace tarvo::taxbooks {

struct CorrecaoPISCOFINS {
    int codProd = 0;
    QString descricao;
    qint64 ean = 0;
    // Null where the service sent nothing (or the register already holds it).
    QVariant ncm, ncmEx, natRec;
    QVariant pisCstE, pisAlqE, cofinsCstE, cofinsAlqE;
    QVariant pisCstS, pisAlqS, cofinsCstS, cofinsAlqS;
    QString fundamentoLegal;
    bool atualizaNbm = false;
    bool atualizaPisCofins = false;
    bool apaga = false;
};

// The marks as a row is stored: the discard mark takes both update marks off; an update mark
// takes the discard mark off.
void AplicaMarcasPISCOFINS(CorrecaoPISCOFINS &linha);

// Who runs, where: the relation row loaded for the branch and the log's branch (0 when the
// relation is company-wide).
struct ContextoRunMXF {
    int empresa = 0;
    int filialLog = 0;
    QString usuario; // NOME of the current user
    RelacaoMXF relacao;
};

struct ResultadoRunMXF {
    int id = 0;              // the run's number (its header may have been dropped again)
    int produtos = 0;        // products updated or discarded
    QString erro;            // the failure to show (kind "E"); empty when the run finished
    QString mensagem;        // the closing information message
    QString aviso;           // ICMS: the warning about products left without links
    QList<int> atualizados;  // the products the run went through, for the report
};

// The pending corrections of the relation's PIS/COFINS table, with the company's products, by
// product code. Throws tarvo::Error "ERRO ao carregar classificação PIS/COFINS!\nMsg.Original:
// …" (a table name outside its pattern or missing included).
QList<CorrecaoPISCOFINS> CarregaListaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx);

// Applies the marked rows, one product at a time.
ResultadoRunMXF AtualizaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                  const QList<CorrecaoPISCOFINS> &linhas,
                                  jobs::JobControl &controle);
// Deletes the corrections marked for discard, each with its log item in one transaction.
ResultadoRunMXF RemoveAtualizacoesPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                            const QList<CorrecaoPISCOFINS> &linhas,
                                            jobs::JobControl &controle);

jobs::Job JobAtualizaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                               const QList<CorrecaoPISCOFINS> &linhas, ResultadoRunMXF &resultado);
jobs::Job JobRemoveAtualizacoesPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                         const QList<CorrecaoPISCOFINS> &linhas,
                                         ResultadoRunMXF &resultado);

// Shared by both pages: the question of a discard run and its two closing messages.
QString MensagemNadaARemoverMXF();    // "Não há atualizações a serem removidas!"
QString MensagemNadaAAtualizarMXF();  // "Não há produtos a serem atualizados!"

// One product's correction. With PATUALIZA_NCM 'S' its NCM and exception; with
// PATUALIZA_PISCOFINS 'S' its revenue nature and the PIS/COFINS of its in-state entry (1102)
// and exit (5102) fiscal lines. Each value is a text or a number as the service sent it, null
// keeping what the register holds. The product leaves the correction table (PTMP_PIS_COFINS)
// unless one of its two lines is missing.
struct PRC_ERP_MXF_ATUALIZA_PISCOFINS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PROD = 0;
    QVariant PNCM, PNCM_EX, PNAT_REC;
    QVariant PPIS_CST_E, PPIS_ALQ_E, PCOFINS_CST_E, PCOFINS_ALQ_E;
    QVariant PPIS_CST_S, PPIS_ALQ_S, PCOFINS_CST_S, PCOFINS_ALQ_S;
    QString PATUALIZA_PISCOFINS;
    QString PATUALIZA_NCM;
    QString PTMP_PIS_COFINS;
};
// 'S' where the entry (exit) line was written, else 'N'.
struct PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result {
    QString PENTRADA_ATUALIZOU;
    QString PSAIDA_ATUALIZOU;
};
PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result
PRC_ERP_MXF_ATUALIZA_PISCOFINS(db::Database &db, const PRC_ERP_MXF_ATUALIZA_PISCOFINS_Args &args);

namespace detail {
// A product of a discard run: its code, description and the values its log item keeps.
struct LinhaRemocaoMXF {
    int codProd = 0;
    QString descricao;
    QVariantMap valores;
};
// The discard run of either page: each deletion from the correction table with its log item in
// one transaction; at a failure the header stays with the items of the deletions done.
ResultadoRunMXF RemoveCorrecoesMXF(db::Database &db, const ContextoRunMXF &ctx, int tipoLog,
                                   const QString &tabela, ObjetoMXF tipoTabela,
                                   const QList<LinhaRemocaoMXF> &linhas,
                                   jobs::JobControl &controle);
// One product's step: its own transaction, or a savepoint inside the caller's.
void porProdutoMXF(db::Database &db, const std::function<void()> &passo);
// A stored text or null: blanks mean "nothing sent".
QVariant textoOuNulo(const QVariant &v);
} // namespace detail

} // namespace tarvo::taxbooks

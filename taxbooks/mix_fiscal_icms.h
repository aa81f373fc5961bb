#pragma once

// Mix Fiscal ICMS corrections of exit operations: the pending list
// (PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL), the fiscal texts linked per scenario (per product or
// per group of equal CST, rate and reduction), the link check, the update routine
// PRC_ERP_MXF_ATUALIZA_ICMSSAIDA (one fiscal line per scenario CFOP) and the update and discard
// runs.

#include "framework/db/row_set.h"
#include "taxbooks/mix_fiscal_piscofins.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace tarvo::taxbooks {

struct CenarioICMS {
    QString cst;       // CST (CSOSN in the Simples Nacional scenarios) sent by the service
    int codTexto = 0;  // the fiscal text linked (CE_FISCAL.COD_FISCAL); 0 none
    QVariant alq, rbc, alqSt, rbcSt; // regular scenarios only
    QString cstVinc;   // computed: the CST of the linked text, blank when none
};

struct CorrecaoICMS {
    bool atualiza = false;
    bool apaga = false;
    int codProd = 0;
    QString descricao;
    qint64 ean = 0;
    QString cest, modBcSt, tipoMva;
    QVariant mva, fecp;
    QString fundamentoLegal;
    std::array<CenarioICMS, 4> regular; // SAC, SAS, SVC, SNC
    std::array<CenarioICMS, 3> simples; // SN_SSS, SN_SVC, SN_SNC
};

// The marks as a row is stored: discard wins over update.
void AplicaMarcasICMS(CorrecaoICMS &linha);

// CST of each fiscal text of the company (TRIB_ICMS without trailing blanks), by code.
QHash<int, QString> TextosFiscaisCST(db::Database &db, int empresa);
// Fills the computed linked CSTs of the row.
void CalculaVinculosICMS(CorrecaoICMS &linha, const QHash<int, QString> &textos);

// The link check of a marked row: the regular scenarios (SAC, SAS, SNC, SVC) when any of them is
// linked, else the Simples Nacional ones (SSS, SVC, SNC): each with a text and a CST equal to
// its linked CST. A row with no link at all fails.
bool VinculosConferemICMS(const CorrecaoICMS &linha);

// Drawn in red: a modality of the ST base other than MVA or none.
bool LinhaVermelhaICMS(const CorrecaoICMS &linha);
// "S" when the MVA is sent and the modality is "4" (MVA).
QString AtualizaMvaICMS(const CorrecaoICMS &linha);

// The groups of equal CST, rate and reduction the link dialog edits, in CST order.
struct GrupoCSTMXF {
    QString cst;
    double aliq = 0;
    double red = 0;
    int codTexto = 0;
};
void AdicionaAgrupamento(QList<GrupoCSTMXF> &grupos, const QString &cst, double red, double aliq);
int TextoDoAgrupamento(const QList<GrupoCSTMXF> &grupos, const QString &cst, double red,
                       double aliq);
QList<GrupoCSTMXF> MontaAgrupamentos(const QList<CorrecaoICMS> &lista);
// The refusal of the dialog's "Confirmar" ("Texto fiscal informado não existe!", the CST
// message); empty when every linked group passes.
QString ConfereAgrupamentos(const QList<GrupoCSTMXF> &grupos, const QHash<int, QString> &textos);
// Every row's text codes from its groups (0 for a group left without a text).
void AplicaAgrupamentos(QList<CorrecaoICMS> &lista, const QList<GrupoCSTMXF> &grupos,
                        const QHash<int, QString> &textos);

// "LEGENDA:", a blank line and one line per regular scenario, with its CFOP when related.
QStringList MontaLegendaICMS(const RelacaoMXF *relacao);

// The pending list of the relation's branch. Throws tarvo::Error "ERRO ao pesquisar produtos
// para atualização de ICMS!\nMsg.Original: …".
QList<CorrecaoICMS> CarregaListaICMS(db::Database &db, const ContextoRunMXF &ctx);

ResultadoRunMXF AtualizaICMS(db::Database &db, const ContextoRunMXF &ctx,
                             const QList<CorrecaoICMS> &linhas, jobs::JobControl &controle);
ResultadoRunMXF RemoveAtualizacoesICMS(db::Database &db, const ContextoRunMXF &ctx,
                                       const QList<CorrecaoICMS> &linhas,
                                       jobs::JobControl &controle);
jobs::Job JobAtualizaICMS(db::Database &db, const ContextoRunMXF &ctx,
                          const QList<CorrecaoICMS> &linhas, ResultadoRunMXF &resultado);
jobs::Job JobRemoveAtualizacoesICMS(db::Database &db, const ContextoRunMXF &ctx,
                                    const QList<CorrecaoICMS> &linhas, ResultadoRunMXF &resultado);

// The branch's pending exit corrections (PTMP_SAIDA) of the company's products, by product
// code, with the modality's text (MOD_BC_ST), the marks ATUALIZA and APAGA at 'N' and the
// scenarios' fiscal texts (…_COD_TEXTO_FISCAL) at 0.
db::RowSet PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                 const QString &PTMP_ENTRADA,
                                                 const QString &PTMP_SAIDA);

// One product's exit correction: per scenario with a CFOP related, its in-state fiscal line
// gets the scenario's fiscal text and rates (the regular four) and the FCP, and the MVA where
// PATUALIZA_MVA is 'S'; the product its CEST (digits only) and FCP. The values are null (keep
// what the line holds) or a number or a text as the service sent it. The product leaves both
// correction tables unless a related scenario's line is missing.
struct PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PROD = 0;
    QString PCEST;
    QVariant PMVA;
    QString PATUALIZA_MVA;
    QString PTIPO_MVA;
    QString PSAC_CFOP;
    QVariant PSAC_COD_FISCAL;
    QVariant PSAC_ALQ, PSAC_RBC, PSAC_ALQST, PSAC_RBCST;
    QString PSAS_CFOP;
    QVariant PSAS_COD_FISCAL;
    QVariant PSAS_ALQ, PSAS_RBC, PSAS_ALQST, PSAS_RBCST;
    QString PSVC_CFOP;
    QVariant PSVC_COD_FISCAL;
    QVariant PSVC_ALQ, PSVC_RBC, PSVC_ALQST, PSVC_RBCST;
    QString PSNC_CFOP;
    QVariant PSNC_COD_FISCAL;
    QVariant PSNC_ALQ, PSNC_RBC, PSNC_ALQST, PSNC_RBCST;
    QString PSN_SSS_CFOP;
    QVariant PSN_SSS_COD_FISCAL;
    QString PSN_SVC_CFOP;
    QVariant PSN_SVC_COD_FISCAL;
    QString PSN_SNC_CFOP;
    QVariant PSN_SNC_COD_FISCAL;
    QVariant PFECP;
    QString PTMP_ENTRADA;
    QString PTMP_SAIDA;
};
// Per scenario, 'S' where its line was written, else 'N'.
struct PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result {
    QString PSAC_ATUALIZOU, PSAS_ATUALIZOU, PSVC_ATUALIZOU, PSNC_ATUALIZOU;
    QString PSN_SSS_ATUALIZOU, PSN_SVC_ATUALIZOU, PSN_SNC_ATUALIZOU;
};
PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result
PRC_ERP_MXF_ATUALIZA_ICMSSAIDA(db::Database &db, const PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Args &args);

} // namespace tarvo::taxbooks

#pragma once

// What a sales order books in payables and in the commercial allowance:
//
// - GeraDespesaDescontoOrcamento: the order's discount as an expense title ("PV", flag "D") with
//   its single instalment.
// - PRC_ERP_INSERE_CP_TITULOS and PRC_ERP_INSERE_CP_PARCELAS: one payable title, one instalment.
// - The allowance statement routines SP_ERP_INC/EXCVBEXTRATO_PEDVDA, _DEVOLPEDVDA,
//   _DEDTPMOVPEDVDA and _MOVIM: the automatic postings of an order, its returns, its deduction
//   by movement type and the stock movements returning its goods, whose rules are written in
//   payables/verba_comercial.h (the bodies live in verba_lancamentos.cpp). All raise
//   "Pedido de venda <n> não encontrado." when the order does not exist.
//
// Every statement joins the caller's transaction; a failure raises to it.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {

// A payable title: a field left out (nullopt, null text or date) is stored as NULL.
struct PRC_ERP_INSERE_CP_TITULOS_Args {
    int PCOD_EMP = 0;
    int PCOD_FORN = 0;
    int PTITULO = 0;
    QString PTIPO_TITULO; // required
    std::optional<int> PCOD_DIV;
    QDate PDT_EMISSAO;
    std::optional<double> PVR_TOTAL;
    std::optional<int> PCENTRO_CUSTOS;
    QString POBS;
    std::optional<int> PFPG;
    QString PSITUACAO;
    QString PFLAG;
    std::optional<QDateTime> PDT_INC; // none: the server's time
    QString PUSUARIO_INC;
    std::optional<int> PDOC;
    QString PESPECIE;
    QString PSERIE;
    std::optional<int> PCONTA_RESULTADO_RED;
    QString PTIPO_INCLUSAO;
    QString PCOD_BARRAS;
};

// One CP_TITULOS row; raises "Parâmetro @PTIPO_TITULO inválido." for an empty type.
void PRC_ERP_INSERE_CP_TITULOS(db::Database &db, const PRC_ERP_INSERE_CP_TITULOS_Args &args);

// A payable instalment: a field left out (nullopt, null text or date) is stored as NULL.
struct PRC_ERP_INSERE_CP_PARCELAS_Args {
    int PCOD_EMP = 0;
    int PCOD_FORN = 0;
    int PTITULO = 0;
    QString PTIPO_TITULO; // required
    int PPARCELA = 0;
    std::optional<double> PVR_PARCELA;
    QDate PDT_VENCTO;
    QString PBOLETO;
    QDate PDT_PAGTO;
    QDate PDT_VENCTO_ORIG;
};

// One CP_PARCELAS row; raises "Parâmetro @PTIPO_TITULO inválido." for an empty type.
void PRC_ERP_INSERE_CP_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CP_PARCELAS_Args &args);

// The instalments of one call in as few statements as the bound-value limits allow, in order;
// the same rows and checks as one PRC_ERP_INSERE_CP_PARCELAS each.
void InsereCpParcelas(db::Database &db, const std::vector<PRC_ERP_INSERE_CP_PARCELAS_Args> &parcelas);

// The discount VR_DESC of the PV_PEDIDO row current in `pedido` as a payable of the supplier
// DESPESAS_EXTRAS of the general parameters row current in `parametros` (TPARAMETROS): title
// COD_PED of type "PV" (branch COD_DIV, issued on DATA, situation "F", flag "D", observation
// "DESCONTO EM ORÇAMENTO") and its instalment 0 due and paid on DATA. Nothing when VR_DESC is not above 0;
// raises when the parameters name no supplier.
void GeraDespesaDescontoOrcamento(db::Database &db, db::Dataset &pedido, db::Dataset &parametros);

// The allowance statement routines described above; each joins the caller's transaction.
void SP_ERP_INCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);
void SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);
void SP_ERP_EXCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);
void SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);
void SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);
void SP_ERP_INCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);

// The stock movement PLANC of branch PCOD_FILMOVTO returning goods of the order.
struct SP_ERP_INCVBEXTRATO_MOVIM_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    int PLANC = 0;
    int PCOD_FILMOVTO = 0;
};
void SP_ERP_INCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_INCVBEXTRATO_MOVIM_Args &args);

struct SP_ERP_EXCVBEXTRATO_MOVIM_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    int PLANC = 0;
    int PCOD_FILMOVTO = 0;
};
void SP_ERP_EXCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_EXCVBEXTRATO_MOVIM_Args &args);

} // namespace tarvo::payables

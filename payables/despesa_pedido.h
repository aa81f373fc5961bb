#pragma once

// What a sales order books in payables and in the commercial allowance:
//
// - GeraDespesaDescontoOrcamento: the order's discount as an expense title ("PV", flag "D") with
//   its single instalment.
// - PRC_ERP_INSERE_CP_TITULOS and PRC_ERP_INSERE_CP_PARCELAS: one payable title, one instalment.
// - The allowance statement routines:
//   - SP_ERP_INCVBEXTRATO_PEDVDA (PCOD_EMP, PCOD_FIL, PCOD_PED): the order's posting to the
//     allowance statement VD_VBEXTRATO (event kEventoVendaVerba, origin 'P'). The order's earlier
//     posting is deleted first, so posting again never doubles it. Then each item not cancelled
//     that was sold away from its list price (VR_VENDA_ORIG set and not 0) moves
//     (VR_UNIT − VR_VENDA_ORIG) × QTD to the cent: above the list a credit 'C', below it a debit
//     'D', VLR_MOVTO always positive. A cancelled order or one without seller posts nothing.
//   - SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA (same parameters): the deduction by movement type
//     (event kEventoDeducaoTipoMovto, origin 'P'). The order's earlier deduction is deleted
//     first; then, when VD_PARAM_VERBAXTPMOVTO has an active ('S') row for the branch
//     PCOD_FIL, the order's movement type and seller, one debit of VR_PEDIDO × PERC_DEDUCAO /
//     100 to the cent (nothing when it is 0, the order is cancelled or has no seller).
//   - SP_ERP_EXCVBEXTRATO_PEDVDA (same parameters): deletes the order's posting (the reopening
//     of a finalised order).
//   - SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA (same parameters): gives the order's deduction back
//     with one entry of the opposite sign of what its deduction entries add up to (nothing
//     when they add up to 0 or the order has no seller).
//   - SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA and SP_ERP_INCVBEXTRATO_DEVOLPEDVDA (same parameters): a
//     return or cancellation of the order withdraws its sale posting; after a return the
//     posting is made again from the items left, as SP_ERP_INCVBEXTRATO_PEDVDA does.
//   - SP_ERP_INCVBEXTRATO_MOVIM (same, plus PLANC and PCOD_FILMOVTO, the stock movement and
//     its branch): a stock movement returning goods of the order gives back, per returned item
//     (CE_MOVIM_ITEM naming the order and its item), the allowance the order item earned for
//     that quantity (event kEventoDevolucaoMovimento, dated on the server's day); the
//     movement's earlier posting of the order is deleted first, so posting again replaces it.
//   - SP_ERP_EXCVBEXTRATO_MOVIM (same as the last): deletes that posting of the movement.
//   All raise "Pedido de venda <n> não encontrado." when the order does not exist. Entries are
//   dated on the order's DATA, numbered with the company's next SEQ, and carry the order as
//   NUM_DOC/COD_PEDVDA, the branch as COD_FIL_VDA/COD_FIL_MOVTO and the product and item.
//
// Every statement joins the caller's transaction; a failure raises to it.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {

inline constexpr int kEventoVendaVerba = 1;
inline constexpr int kEventoDeducaoTipoMovto = 2;
inline constexpr int kEventoDevolucaoMovimento = 3;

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

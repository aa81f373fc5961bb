#pragma once

// The loading conferences' server routines and the rules the windows call.
//
// Every reading is a box of the order item (PV_PED_ITEM_VOLUMES) written with the item locked
// (db::lockRows): NUM_CAIXA is the item's next number unless the caller gives one, QTDCONF_FAT
// and QTD_VOLUMES_IT are raised by the reading (relative, so several desks confer one batch).
// A label's balance moves by a guarded update (QTD >= the quantity), so it never goes below
// zero. Routine names and parameters are shared with the handheld conference application.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// ---- Lists --------------------------------------------------------------------------------

// Orders of the open-load conference: of the batch PCOD_LOTE, or loose (PCOD_PED, the itinerary
// PITINERARIO, and the issue (PTIPO_DATA 0) or delivery (1) date between PDT_INI and PDT_FIM).
// Cancelled orders are left out. Columns SEQ_ENTREGA, COD_PED, COD_CLI, RAZAO_SOCIAL, VOLUME,
// COD_LOTE, COD_DIV, SITUACAO; by delivery sequence, then order.
struct PRC_ERP_CB_CONF_CARREG_ABE_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_LOTE;
    std::optional<int> PCOD_PED;
    std::optional<int> PITINERARIO;
    std::optional<int> PTIPO_DATA;
    std::optional<QDate> PDT_INI;
    std::optional<QDate> PDT_FIM;
};
db::RowSet PRC_ERP_CB_CONF_CARREG_ABE(db::Database &db, const PRC_ERP_CB_CONF_CARREG_ABE_Args &args);

// One row per item of the order (not cancelled): COD_PROD, DESCRICAO, UNID, PROCODBAR,
// PROCODBARPE, QTD_FORMATADA, QTD, QTDCONF_FAT, SITUACAO, PESO_EMBALAGEM, PE_QTD, FATOR,
// FATORUN, HAB_CONF_MULT_QTD, PERC_TOLERANCIA_FC, LOCALIZA (the product's place when it weighs
// at separation, else 0), ITEM; by item.
db::RowSet PRC_ERP_CB_ITEMPEDLOTE_ABE(db::Database &db, int PCOD_EMP, int PCOD_PED);

// The invoiced-load conference: the invoiced orders (SITUACAO 'F') of the batch, COD_PED,
// COD_CLI, RAZAO_SOCIAL, COD_LOTE, COD_DIV.
db::RowSet PRC_ERP_CB_PEDLOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE);
// Its items of one order of the batch, with the columns of PRC_ERP_CB_ITEMPEDLOTE_ABE.
db::RowSet PRC_ERP_CB_ITEMPEDLOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE, int PCOD_PED);

// ---- Readings -----------------------------------------------------------------------------

// One reading of the open-load conference: a box of PPESO_CX for item PITEM (product PCOD_PROD)
// of order PCOD_PED. Throws Error when the item is not the order's.
struct PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE_Args {
    int PCOD_EMP = 0;
    QString PCOD_PROD;
    int PCOD_PED = 0;
    double PPESO_CX = 0;
    QString PCOD_ETIQUETA;
    int PCOD_USR_CONF = 0;
    QString PSISTEMA;
    QString PROTINA;
    int PITEM = 0;
};
void PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE(db::Database &db,
                                             const PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE_Args &args);

// The order's completeness SP_PED_CPLT: 'S' when every item not cancelled is conferred within
// its tolerance, else 'N'.
void PRC_ERP_SP_PED_CPLT_CONFABE(db::Database &db, int PCOD_EMP, int PCOD_PED);

// A label's balance: 'S' takes PQTD_MOVIM out of label PCOD_ETIQUETA (only while its balance
// holds it and it is open; else Error "Qtd Lida/Informada maior que saldo atual da etiqueta
// ZodeZev!"); 'E' gives back every out move of product PCOD_PROD for order PCOD_PED not yet
// given back (the label code and quantity are then not used). Each move is a row of
// LG_CODEBAR_ETIQUETA_MOVIM.
struct PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE_Args {
    int PCOD_EMP = 0;
    QString PCOD_ETIQUETA;
    QString PCOD_PROD;
    QString PTIPO_MOVIM;
    double PQTD_MOVIM = 0;
    int PCOD_PED = 0;
    QString PCODBARRAS_MOVIM;
    int PCOD_USU_MOVIM = 0;
    QString PUSUARIO_MOVIM;
};
void PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE(
    db::Database &db, const PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE_Args &args);

// Removes every box of product PCOD_PROD of the order and takes their quantities off the items.
void PRC_ERP_CB_DELITEMLOTE_ABE(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PCOD_PROD);
// The same for the invoiced-load conference.
void PRC_ERP_CB_DELITEMLOTE(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PCOD_PROD);

// A reading of the invoiced-load conference: a box for the first item of product PCOD_PROD of
// the order (of batch PCOD_LOTE) that still takes it, else its first item.
struct SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT_Args {
    int PCOD_EMP = 0;
    int PCOD_LOTE = 0;
    QString PCOD_PROD;
    int PCOD_PED = 0;
    double PPESO_CX = 0;
    QString PCOD_ETIQUETA;
    int PCOD_USR_CONF = 0;
    QString PSISTEMA;
    QString PROTINA;
};
void SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT(db::Database &db,
                                            const SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT_Args &args);

// Finishes the loading of the batch: stamps USR_FIN_CAR and DT_FIN_CAR once. Throws Error
// "Carregamento do lote já finalizado." when they are already filled, "Lote não encontrado."
// when the company has no such batch.
void PRC_ERP_CB_FINLOTEPOSCAR(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PUSR_FIN);

// ---- Rules the windows call ----------------------------------------------------------------

// Who confers: the rights are checked with this user, the stamps carry the name.
struct ConferenteCarga {
    int empresa = 0;
    int usuario = 0;
    QString nome;
};

// A label as the conference reads it, from its record in the company.
struct EtiquetaConferencia {
    QString codigo;
    int codProd = 0;
    double saldo = 0;
    QString situacao;
    QDate validade;
};
std::optional<EtiquetaConferencia> LeEtiquetaConferencia(db::Database &db, int empresa,
                                                         const QString &codigo);

// The label check of the open-load conference: the refusal text, empty when the label may back
// a reading of `quantidade` of one of `produtosDoPedido`.
QString RecusaEtiquetaCargaAberta(db::Database &db, int empresa, const QString &codigo,
                                  const QList<int> &produtosDoPedido, double quantidade);

// One reading of the open-load conference, written in one short transaction.
struct LeituraCargaAberta {
    int pedido = 0;
    int item = 0;
    QString codProd;
    double quantidade = 0;
    bool pacote = false; // a package never goes above the requested quantity
    QString leitura;     // what the scanner sent
    QString etiqueta;    // the bar-code label behind it (empty: none)
    bool controlaSaldoEtiqueta = false; // CTRL_SLD_ETQCODEBAR 'S'
    bool codigoProduto = false;         // weight and internal codes record the product code
};
// Empty when recorded, else the refusal (nothing written). Right ZodeZev 4/5 (include).
QString GravaLeituraCargaAberta(db::Database &db, const ConferenteCarga &quem,
                                const LeituraCargaAberta &leitura);
// Clears the readings of a product of the order (and gives label balances back when
// `controlaSaldoEtiqueta`). Right 4/5 (delete). Empty, or the refusal.
QString LimpaItemCargaAberta(db::Database &db, const ConferenteCarga &quem, int pedido,
                             const QString &codProd, bool controlaSaldoEtiqueta);

// One reading of the invoiced-load conference. Right 4/4 (include).
struct LeituraCargaFaturada {
    int lote = 0;
    int pedido = 0;
    QString codProd;
    double quantidade = 0;
    QString leitura;
};
QString GravaLeituraCargaFaturada(db::Database &db, const ConferenteCarga &quem,
                                  const LeituraCargaFaturada &leitura);
QString LimpaItemCargaFaturada(db::Database &db, const ConferenteCarga &quem, int pedido,
                               const QString &codProd);

// Finishes the loading: every item of every order of the batch conferred exactly, then the
// stamp. `itemMenu` is the conference's catalogue item (4/5 open loads, 4/4 invoiced).
QString FinalizaCarregamento(db::Database &db, const ConferenteCarga &quem, int lote, int itemMenu);

// The batch as the conferences show it.
struct LoteCarga {
    int codLote = 0;
    QString itinerario;
    QString veiculo;
    QString situacao;
    QString usuarioFim;
    QDateTime fim;
    bool finalizado() const { return !usuarioFim.trimmed().isEmpty() && fim.isValid(); }
};
// The company's batch; `somenteFechado` for the invoiced conference (SITUACAO '1'),
// `somenteAberto` for the others ('0').
std::optional<LoteCarga> LeLoteCarga(db::Database &db, int empresa, int lote,
                                     bool somenteFechado = false, bool somenteAberto = false);

} // namespace tarvo::barcode

#pragma once

// The conferences shared with the handheld conference application: the weight conference
// product x order, the product x batch conference and the order-by-order conference by label.
// Names and parameters are the handheld's; every call is scoped to the company it is given,
// which the desktop windows always pass as the current one.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct ConferenteCarga;

// ---- Weight conference product x order -----------------------------------------------------

// Products of the batch (not cancelled items of its orders), summed: COD_PROD, DESCRICAO, UNID,
// PROCODBAR, PROCODBARPE, QTD_FORMATADA, QTD, QTDCONF_FAT, PERC_TOLERANCIA_FC, SITUACAO,
// PESO_EMBALAGEM, PE_QTD; by description.
db::RowSet PRC_ERP_CB_ITENSLOTE_PESO(db::Database &db, int PCOD_EMP, int PCOD_LOTE);
// The batch's order items of one product: COD_PED, COD_CLI, RAZAO_SOCIAL, QTD, QTDCONF_FAT,
// UNID, QTD_FORMATADA, SITUACAO, ITEM, COD_DIV, VR_UNIT, QTD_VOLUMES_IT; by delivery sequence.
db::RowSet PRC_ERP_CB_ITEMPEDLOTE_PESO(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                       const QString &PCOD_PROD);

// Records one box of an order item: "true", or the refusal's text (nothing written). Refused:
// an item that is not the order's or not of PCOD_PROD, an order finished or cancelled, a box
// number or a bar-code label already recorded in the order. PNUM_CAIXA null numbers the box.
struct PRC_WS_CB_SetItensPedido_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    std::optional<int> PNUM_CAIXA;
    QString PCOD_PROD;
    double PPESO_CX = 0;
    QString PCOD_ETIQUETA;
    QString PUSUARIO_CODEBAR;
    QString PSISTEMA;
    QString PROTINA;
    int PQTD_ETIQ = 1;
};
QString PRC_WS_CB_SetItensPedido(db::Database &db, const PRC_WS_CB_SetItensPedido_Args &args);
// Removes the boxes of one item, or of the whole order, with their conferred quantities.
void PRC_WS_CB_DelIndivItensporPedido(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM);
void PRC_WS_CB_DelItensporPedido(db::Database &db, int PCOD_EMP, int PCOD_PED);
// The counter text ("1/3") the item's next weight label prints; refused above 10 characters.
void PRC_ERP_INSERE_TEXTO_AUX_ETIQUETA(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                       const QString &PTEXTO);

// The tare of a weighing of `impressoes` labels: that many packages, none when the product's
// package holds more than the order asked.
double TaraConferenciaPeso(int impressoes, double pesoEmbalagem, double peQtd, double qtdPedido);

// Clears the weighings of an order item with its audit row, in one transaction. Right ZodeZev
// 4/1 (delete). Empty, or the refusal.
QString LimpaPesoItemPedido(db::Database &db, const ConferenteCarga &quem, int pedido, int item,
                            const QString &estacao);
// One weighing of the order item. Right 4/1 (include). "true" or the refusal.
QString GravaPesagemItemPedido(db::Database &db, const ConferenteCarga &quem, int pedido, int item,
                               const QString &codProd, double peso, const QString &leitura,
                               int qtdEtiquetas);
// The labels "1/n" … "n/n" of a completed item, n its labels recorded, with its total weight.
struct EtiquetasPesoItem {
    int quantidade = 0;
    double pesoTotal = 0;
    QStringList textos;
};
EtiquetasPesoItem EtiquetasDoItemPesado(db::Database &db, int empresa, int pedido, int item);

// ---- Product x batch ------------------------------------------------------------------------

// The batch's goods per product: COD_PROD, DESCRICAO_PRODUTO, DESCRICAO, UNID, PROCODBAR,
// PROCODBARPE, QTD_FORMATADA, QTD, QTDCONF_FAT (the batch's readings), SITUACAO,
// FAT_OBRGMULTUNDSAUX, ITEM (its row number), HAB_CAPPESO, PERC_TOLERANCIA_FC, PE_QTD.
// PTIPO_SETOR is kept for the handheld; every value lists all sectors.
db::RowSet PRC_WS_CB_GetItensLoteMercCarreg(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                            int PTIPO_SETOR);
// One reading of the batch's product, numbered under the batch's lock.
struct PRC_WS_CB_SetItensLote_Args {
    int PCOD_EMP = 0;
    int PCOD_LOTE = 0;
    QString PCOD_PROD;
    double PPESO_CX = 0;
    QString PCOD_ETIQUETA;
    QString PUSUARIO_CODEBAR;
    QString PSISTEMA;
    QString PROTINA;
};
void PRC_WS_CB_SetItensLote(db::Database &db, const PRC_WS_CB_SetItensLote_Args &args);
void PRC_WS_CB_DelItemLote(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PCOD_PROD);
// Counts the product as conferred: a released reading of what it still lacks.
void PRC_ERP_CB_CONFEREITEM_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PCOD_PROD);

// A reading of the product x batch conference. `pacote` stops at the batch's quantity. Right
// 4/2 (include). Empty, or the refusal.
QString GravaLeituraProdutoLote(db::Database &db, const ConferenteCarga &quem, int lote,
                                const QString &codProd, double quantidade, const QString &codigo,
                                bool pacote);
QString LimpaProdutoLote(db::Database &db, const ConferenteCarga &quem, int lote, const QString &codProd);
// The release by password of a product without readings: the password checked through the
// guard (refusal waits, never logged). Right 4/2 (change).
QString LiberaProdutoLote(db::Database &db, app::ReleasePasswordCheck &guarda,
                          const ConferenteCarga &quem, int lote, const QString &codProd,
                          const QString &senha);
// A bar-code label read in the conference, from its record: refused when it is not a label of
// the company, of a product of the batch, or its validity ended before `hoje`.
struct LeituraEtiquetaLote {
    QString recusa;
    int codProd = 0;
    double quantidade = 0;
};
LeituraEtiquetaLote LeEtiquetaProdutoLote(db::Database &db, int empresa, const QString &codigo,
                                          const QList<int> &produtosDoLote, const QDate &hoje);

// ---- Order-by-order conference by label -------------------------------------------------------

// The current company's open batches: COD_LOTE, ITNDES, QTD_PEDIDOS, DATA, VEICULO, ITN_COD,
// STATUS_LOTE ("Conferido" when every order is, else "Em Aberto").
db::RowSet PRC_WS_CB_GetLotesAbertos(db::Database &db);
// The batch's orders: COD_PED, RAZAO_SOCIAL, QTD_ITENS, DESCRICAO_STATUS_PED ("Bloqueado",
// "Conferido", "Em Aberto"), COD_EMP, NOME_FANTASIA, SITUACAO, SP_PED_CPLT, STATUS_PED.
db::RowSet PRC_WS_CB_GetPedidosPorLote(db::Database &db, int PCOD_EMP, int PCOD_LOTE);
// The order's items: DESCRICAO, QTD_FORMATADA, QTD_TOTAL_CXS, QTDCONF_FAT, QTD, ITEM,
// PERC_TOLERANCIA_FC, COD_PROD, PROCODBAR, PROCODBARPE, HAB_CAPPESO, SITUACAO,
// FAT_OBRGMULTUNDSAUX, UNID.
db::RowSet PRC_WS_CB_GETITENSPEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED);
// The order's conference status: 'B' holds it (refused, with Error, for an order finished,
// cancelled, held by order entry or separation, or held by another desk), 'D' releases it,
// 'C' closes it.
void PRC_WS_CB_SetStatusPedido(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PSTATUS);
// The label of the company whose GS1-128 reading record holds the three parts (in any order):
// one row COD_ETIQUETA, or none.
db::RowSet PRC_WS_CB_GetEtiqCodeBarViaGS1(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          const QString &PLEITURA_1, const QString &PLEITURA_2,
                                          const QString &PLEITURA_3);
// A box of the order read from a bar-code label: the label looked up by code in the company,
// its product an item of the order. "true", or the refusal. Right 4/6 (include).
QString GravaCaixaEtiquetaPedido(db::Database &db, const ConferenteCarga &quem, int pedido,
                                 const QString &codigo);

// The wizard's order actions, each with the right ZodeZev 4/6 checked: hold the order ('B') for
// this desk, release it ('D'), close it ('C'), clear one item's boxes or the whole order's.
// Empty, or the refusal.
enum class AcaoConferenciaPedido { Trava, Libera, Fecha, LimpaItem, LimpaPedido };
QString AlteraConferenciaPedido(db::Database &db, const ConferenteCarga &quem, int pedido,
                                AcaoConferenciaPedido acao, int item = 0);

// ---- Label search and loading aid -------------------------------------------------------------

// Open labels with a balance of the company, each range used when given; by validity.
struct PRC_ERP_CONS_ETQ_CODEBAR_Args {
    int PCOD_EMP = 0;
    QList<int> PCOD_DIV; // empty: every branch
    QString PCOD_LOTE_INI;
    QString PCOD_LOTE_FIM;
    int PCOD_PROD_INI = 0;
    int PCOD_PROD_FIM = 0;
    double PQTD_INI = 0;
    double PQTD_FIM = 0;
    std::optional<QDate> PDT_FABRIC_INI, PDT_FABRIC_FIM;
    std::optional<QDate> PDT_VALIDADE_INI, PDT_VALIDADE_FIM;
    std::optional<QDate> PDT_CAD_INI, PDT_CAD_FIM;
};
db::RowSet PRC_ERP_CONS_ETQ_CODEBAR(db::Database &db, const PRC_ERP_CONS_ETQ_CODEBAR_Args &args);

// The loading aid: each product of the open batch with its total split into standard
// packages (PE), then conversion units (FATOR_QTD of FATOR), then the remainder in its unit.
// PSETOR the sector codes, comma separated (empty: all); PORDEM 1 by sector, else by name. The
// collector variant lists every product, the weight variant the ones weighed at separation.
db::RowSet PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                                 const QString &PSETOR, int PORDEM);
db::RowSet PRC_ERP_CB_REL_AUXCARREG_CONFPESOPRODPED(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                                    const QString &PSETOR, int PORDEM);

} // namespace tarvo::barcode

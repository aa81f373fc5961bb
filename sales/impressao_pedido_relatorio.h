#pragma once

// The order layouts printed as reports ("13" and "16"): each reads its routine's rows, lays the
// report out and hands the document to the report output the program installs (the printer by
// name, in copies). A failure shows "Erro ao imprimir pedido!" and the original message.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoImpressaoPedido;

// Where a report layout goes: the printer's name (empty: the default printer), the copies and
// the document's name in the print queue.
struct SaidaRelatorioPedido {
    QString impressora;
    int copias = 1;
    QString documento;
    // Layout 21 follows the output last chosen in the print-range dialog (printer, screen or a
    // PDF file); `pdf` is the file it writes then.
    bool escolhaDoIntervalo = false;
    QString pdf;
    // Layouts 15, 16 and 21 go to the order e-mail window instead while it is open.
    bool paraEmail = false;
    int pedido = 0;
};
using SaidaRelatorio = std::function<void(const report::Document &, const SaidaRelatorioPedido &)>;
// The windows library installs the printer; without one a report layout reports that no
// printer is available.
void DefineSaidaRelatorioPedido(SaidaRelatorio saida);
// Hands a report layout's document to the installed output; Error when there is none.
void SaiRelatorioPedido(const report::Document &documento, const SaidaRelatorioPedido &saida);

// While one lives, a report meant for the e-mail is kept here instead of going to any output:
// the order e-mail writes the order's own layout as its PDF.
class CapturaRelatorioPedido {
public:
    CapturaRelatorioPedido();
    ~CapturaRelatorioPedido();
    CapturaRelatorioPedido(const CapturaRelatorioPedido &) = delete;
    CapturaRelatorioPedido &operator=(const CapturaRelatorioPedido &) = delete;
    std::optional<report::Document> documento;

private:
    CapturaRelatorioPedido *anterior_;
};
// Runs a report layout's print; an error, of the database or of the printer, shows "Erro ao
// imprimir pedido!", a carriage return, "Msg. Orig.: " and the message (kind "E").
void ComMensagemErroImpressao(const std::function<void()> &imprime);

// Receipt printer, 80 mm roll: one row per item not cancelled with the branch, customer,
// payment condition, salesperson and payment form of the order.
db::RowSet ConsultaImpressaoPedido16(db::Database &db, int company, int branch, int order);
// The roll is as long as the order: rows × 8 + 62 mm. The control code carries the server's
// date, the header the workstation's time.
report::Document LayoutPedido16(const db::RowSet &linhas, const QDate &dataServidor,
                                const QTime &hora);

void ImprimePedidoModelo16(const ContextoImpressaoPedido &ctx);

// A4, one row per item not cancelled in the order `ordem` (as TIPO_ORD_IMPITPEDVEN) with the
// order's header, customer, payment condition, salesperson, users, the customer's sector,
// itinerary and delivery windows, and the invoice's number, branch and series.
db::RowSet ConsultaImpressaoPedido13(db::Database &db, int company, int order, int ordem);
// The due dates of the order ("dd/mm/yy" joined by " | "): its forecast instalments, or its
// invoice's once invoiced.
QString VencimentosPedido13(db::Database &db, int company, const db::RowSet &linhas);
struct OpcoesPedido13 {
    QString vencimentos;
    QImage logotipo;           // null: none
    bool usuarioEZona = false; // the installation that shows the typing user and the zone
};
report::Document LayoutPedido13(const db::RowSet &linhas, const OpcoesPedido13 &opcoes);
void ImprimePedidoModelo13(const ContextoImpressaoPedido &ctx);

// Custom paper of 222.7 × 271.6 mm: one row per item not cancelled with the order's header and
// customer; the customer block is repeated under the total for the copy the customer signs.
db::RowSet ConsultaImpressaoPedido14(db::Database &db, int company, int branch, int order);
// The forecast instalments ("|Data: dd/mm/yy Vr: 0,00 Parc: n", one a line), always those.
QString ParcelasPedido14(db::Database &db, int company, int branch, int order);
// `exibicao`: the user's TIPO_EXIBICAO, 0 the trade name and 1 the legal name of the customer.
report::Document LayoutPedido14(const db::RowSet &linhas, const QString &parcelas, int exibicao);
void ImprimePedidoModelo14(const ContextoImpressaoPedido &ctx);

// The delivery list ("Romaneio de Entrega de Mercadoria"), A4: one row per item not cancelled
// with the order, customer, both addresses, vehicle and the item's pieces (its weighed boxes).
db::RowSet ConsultaImpressaoPedido17(db::Database &db, int company, int order);
// The text under an item: its labels (`tipo` 1 or 2, the branch's TIPO_IMP_PED) or its boxes (0
// or 3), as PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO and SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO give it
// in @PRETORNO; empty for any other type.
QString TextoItemPedido17(db::Database &db, int company, int order, int item, int tipo);
struct OpcoesPedido17 {
    int tipoImpressao = 0;     // LG_CODEBAR_PARAM.TIPO_IMP_PED of the order's branch
    QStringList parcelas;      // "(dd/mm/yyyy) 0,00", by due date
    QStringList instrucoes;    // "DESCRICAO R$0,00"
    QString mensagem;          // MEN_COM
    QList<QString> textosItem; // per row, the text under the item
};
// Instalments of the order's title, or of its invoice once invoiced (NF 1 or more).
QStringList ParcelasPedido17(db::Database &db, int company, const db::RowSet &linhas);
// The company's payment instructions on `total`; one of 100 % has no adjusted value and is left
// out.
QStringList InstrucoesPagamento17(db::Database &db, int company, double total);
report::Document LayoutPedido17(const db::RowSet &linhas, const OpcoesPedido17 &opcoes);
void ImprimePedidoModelo17(const ContextoImpressaoPedido &ctx);

// The layouts' routines: the rows of the Consulta functions above for company PCOD_EMP,
// branch PCOD_DIV, order PCOD_PED and item order PORDEM.
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_16(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_PED);
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_14(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_PED);
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_17(db::Database &db, int PCOD_EMP, int PCOD_PED);
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_13(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                              int PORDEM);

// PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO: in PRETORNO the labels read for item PITEM of order
// PCOD_PED at separation (with their weights for PTIPO 2), two spaces apart, in the order read.
struct PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO_Result {
    QString PRETORNO;
};
PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO_Result
PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                      int PTIPO);
// SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO: in PRETORNO the item's weighed boxes ("Vol. n: 0.000 kg"),
// two spaces apart.
struct SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO_Result {
    QString PRETORNO;
};
SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO_Result
SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM);

} // namespace tarvo::sales

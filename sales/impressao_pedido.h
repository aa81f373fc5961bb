#pragma once

// The order print service: one dispatcher on the company's layout code (VD_PARAMETRO
// TIPO_IMP_PED_VDA) that every caller uses (the order list, the entry form after a save, lot
// closing, the range dialog, the e-mail window), the text channel to the dot-matrix order
// printer, and the queries several layouts share.
//
// A layout is a function of the order it is given: the header as the caller positioned it,
// the company, the user's printer and the returns list the order deducts. A text layout lays
// the whole print out before anything reaches the printer, inside one transaction that also
// rewrites the order's return links (PV_PED_DESCTO); a print that cannot be delivered leaves
// the links as they were.

#include "sales/parametros_venda.h"

#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::report {
class TextPrint;
}

namespace tarvo::sales {

class Tdm_venda;

// The order header a print reads, taken from the positioned PV_PEDIDO record (tbPedido).
struct CabecalhoImpressaoPedido {
    int COD_PED = 0;
    int COD_DIV = 0;
    int COD_CLI = 0;
    int COD_VEND = 0;
    QString DATA; // dd/mm/yyyy
    QString DT_VECTO;
    QString NOME_CLI;
    QString NOME_CONS;
    QString END_CONS;
    QString FONE_CONS;
    QString FUNC_SEP;
    QString OBS;
    QString TIPO_LIBERACAO;
    QString RAZAO_SOCIAL; // the customer's corporate name
    QString CXAPAL;
    QString DT_ENTREGA; // dd/mm/yyyy
    QString USUARIO;
    QString NF; // the invoice's number; empty while the order has none
    QString SERIE;

    static CabecalhoImpressaoPedido de(const db::Dataset &tbPedido);
};

struct ContextoImpressaoPedido {
    db::Database *db = nullptr;
    int company = 0;
    CabecalhoImpressaoPedido pedido;
    // The text channel's destination: the user's order printer, else the settings file's.
    QString impressora;
    // The customer's open returns the order may deduct (COD_EMP, COD_FIL, TITULO, ..., VALOR,
    // Vincula); the ticked ones are linked to the order when it prints. Null: none. Text layouts
    // empty it when they end.
    db::Dataset *devolucoes = nullptr;
    // The workstation's time the wide layouts print; invalid: the time of the print.
    QTime hora;
    // The sales parameters, read when the context is made: one print, one reading.
    ParametrosVenda parametros;
};

// The print context of the company's order as the user prints it: the header positioned through
// AbrePedido and the user's text printer. Nothing when the order is not found.
std::optional<ContextoImpressaoPedido> ContextoImpressaoDoPedido(db::Database &db, int company,
                                                                 int order, int user);
// The same on a data module the caller keeps for several orders, with the printer it resolved.
std::optional<ContextoImpressaoPedido> ContextoImpressaoDoPedido(Tdm_venda &dm, int company,
                                                                 int order,
                                                                 const QString &impressora);

// "N" in the user's HAB_REIMPRESSAO_PED_VENDA refuses reprinting an order; anything else, empty
// included, allows it.
bool PodeReimprimirPedido(db::Database &db, int company, int user);

// Why the company's orders cannot print: its layout code (VD_PARAMETRO.TIPO_IMP_PED_VDA) is
// empty or names no layout. Nothing when the code names one.
std::optional<QString> FaltaModeloImpressaoPedido(db::Database &db);

// Prints the order in the company's layout. Codes that name no layout print nothing and say
// so (FaltaModeloImpressaoPedido, kind "I"). The graphic codes "04" and "18" go to `grafico`
// (the caller's graphic print); codes whose layout is not built yet say "Rotina ainda não
// disponível".
void ImprimePedidoVenda(const ContextoImpressaoPedido &ctx,
                        const std::function<void(const QString &codigo)> &grafico = {});

// The routine of one layout code, or nothing; "11" and "12" print as "09".
using RotinaLayoutPedido = std::function<void(const ContextoImpressaoPedido &)>;
RotinaLayoutPedido RotinaDoLayoutPedido(const QString &codigo);
// A layout another area builds (the stored-template layout "21" lives with its register).
void RegistraLayoutPedido(const QString &codigo, RotinaLayoutPedido rotina);

// The text channel: sends the print to ctx.impressora. A destination that cannot be reached
// shows "Não foi possível localizar a impressora. Verifique a configuração de impressão -
// Msg. Org: " and the system's text (kind "E") and gives false.
bool EnviaImpressaoTextoPedido(const QString &impressora, const report::TextPrint &print);

// Runs a text layout: the returns are linked (once, when the layout first asks for their
// total), the print is laid out and sent, and the links are committed only when it was
// delivered. The returns list is emptied after a delivered print.
using MontaLayoutTexto = std::function<report::TextPrint(const ContextoImpressaoPedido &,
                                                         const std::function<double()> &devolucoes)>;
void ImprimeLayoutTexto(const ContextoImpressaoPedido &ctx, const MontaLayoutTexto &monta);

// Shared queries, all within the company.
// Pages of a paged layout: the first holds `porPagina` items, each later one `porPagina` +
// `saltoQuebra`.
int ContaPaginasPedido(int itens, int porPagina, int saltoQuebra);
// The order's quantity not cancelled, "#,##0.00".
QString TotalQuantidadePedido(db::Database &db, int company, int order);

// The text layouts.
void ImprimePedidoModelo01(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo02(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo10(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo03(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo05(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo06(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo08(const ContextoImpressaoPedido &ctx);

// What each lays out (for the layouts' tests and the preview).
report::TextPrint LayoutPedido01(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
report::TextPrint LayoutPedido02(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
report::TextPrint LayoutPedido10(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
// The boxing-column layouts: "03", its variants "06" and "08", and "05" (kit lines).
report::TextPrint LayoutPedidoEncaixotado(const QString &codigo, const ContextoImpressaoPedido &ctx,
                                          const std::function<double()> &devolucoes);
// The wide layouts: "09" and its variants "11" and "12" (continuous or paged), and "07".
report::TextPrint LayoutPedido09(const QString &codigo, const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
report::TextPrint LayoutPedido07(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
void ImprimePedidoModelo07(const ContextoImpressaoPedido &ctx);
void ImprimePedidoModelo09(const ContextoImpressaoPedido &ctx);
// Layout "20": always paged, its lines from PRC_ERP_IMP_PED_20 with the order's bonus order; the
// bonus order itself lays out nothing.
report::TextPrint LayoutPedido20(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes);
void ImprimePedidoModelo20(const ContextoImpressaoPedido &ctx);

} // namespace tarvo::sales

#pragma once

// The items of one captured order turned into sales-order items: their values, the
// readjustment index, the automatic cut when stock is short, the seller's price-negotiation
// password, the commission and the item row. Everything runs inside the order part's
// transaction; what the run reports (log lines, cut logs) is kept aside until the part commits.

#include "salesforce/capture/configuracao_captura.h"
#include "salesforce/capture/tabelas_captura_palm.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TdmMonitorCaptura;

// The state of one capture run, shared by its files and orders.
struct EstadoCaptura {
    int QtdPedidosArquivo = 0;
    int QtdItensPedidosArquivo = 0;
    int QtdPedidosCapturados = 0;
    int QtdItensCapturados = 0;
    bool ErroNaCaptura = false;
    QString PedidosCapturados; // the sales orders written, comma-separated
    int CodVendedorPDA = 0;
    double PercComissaoItem = 0;
    double VlrComissaoUnitItem = 0;
    double TotComissaoPedido = 0;
    QString TxtPercComissao;
    QString TxtComissaoUnit;
    bool HabIndiceReajuste = false;
    QString HabBaixaEstoqueFilialPorVenda;
    QDate hoje = QDate::currentDate(); // the workstation's date
};

// One line of the window's log: kind "E" (shown red) or "OK".
struct LinhaLogCaptura {
    QString tipo;
    QString texto;
};

// An automatic cut, for its log file.
struct CorteCaptura {
    int pedido = 0;
    int produto = 0;
    int item = 0;
    QString quantidade;
};

// What one order part leaves to report once it has committed.
struct RelatorioParte {
    QList<LinhaLogCaptura> linhas;
    QList<CorteCaptura> cortes;
    int itensCapturados = 0;
    void log(const char *tipo, const QString &texto)
    {
        linhas.append({QString::fromLatin1(tipo), texto});
    }
};

// The totals of the order part being written.
struct TotaisParte {
    double bruto = 0;    // the written item totals, rounded
    double desconto = 0; // quantity times the customer's unit discount
    double custo = 0;    // whole quantity times the purchase price
};

// Ready-delivery steps for each item: the invoice item and the stock exit, provided by the
// van posting. Empty: the order has none.
struct PassosItemProntaEntrega {
    std::function<void(const LinhaCaptura &item, int numeroItem, double qtd)> incluiItem;
};

// The order being posted, as the item loop needs it.
struct PedidoEmCaptura {
    const ConfiguracaoCaptura *config = nullptr;
    EstadoCaptura *estado = nullptr;
    TdmMonitorCaptura *dm = nullptr;
    LinhaCaptura *cabecalho = nullptr;
    double descontoCliente = 0;
    int filial = 0;       // the current branch, changed by the header's COD_FIL
    int filialJanela = 0; // the window's branch (commission query)
    int numeroPedido = 0;
    QString habConfVlrVendaNegoc;   // the handheld's PDAS_PDA.HAB_CONFVLRVENDANEGOC
    QString idClientePrecoUnitario; // the client id whose list price is the unit value
    bool divergencia = false;       // the latest item with a password took a divergence path
    QString tipoVenda = QStringLiteral("1");
    QString obsPedVenda;
    PassosItemProntaEntrega prontaEntrega;
};

// Posts one item as item `numeroItem` of the part: values, cut, negotiation, commission and the
// PV_PED_ITEM row, adding to `totais`. Any failure (a refused item row among them) throws and
// fails the whole part.
void PostaItemCapturado(db::Database &db, PedidoEmCaptura &pedido, LinhaCaptura &item,
                        int numeroItem, TotaisParte &totais, RelatorioParte &relatorio);

// True when the handheld's negotiation password of the item is the customer's (rows of
// pricing::SP_ERP_CONS_SENHA_NEG_PRECO).
bool ValidaSenhaNegociacao(db::Database &db, int empresa, int cliente, int produto, int senha);
// Finishes the active negotiation of the customer and product when it is single-use, or dated
// and `hoje` is past its end.
void AtualizaNegociacaoPreco(db::Database &db, int empresa, int cliente, int produto, QDate hoje);

} // namespace tarvo::salesforce

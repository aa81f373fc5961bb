#pragma once

// The purchase summary of a receipt ("Resumo Compras"): each link line of the NF-e items and
// the purchase-order lines with its status mark and differences, their totals, and the due
// dates of the document beside those of the linked order's payment term. It reads; it writes
// nothing. The print is receipt/ui's pprptResumoCompras.

#include "receipt/entrada/nfe_entrada.h"

#include <optional>

namespace tarvo::receipt {

struct LinhaResumoCompras {
    LinhaPedCompra vinculo;
    QString marca;            // " # ", " ! " or three blanks
    double diferencaQtd = 0;  // 0 when CONF_QTD is "F"
    double diferencaValor = 0;
};

struct ResumoCompras {
    QString fornecedor; // code " - " name
    QString nfe;        // the document number
    QString vencimentosNFe;
    QString vencimentosPedido;
    QList<LinhaResumoCompras> linhas; // in the document's item order
    double totalDiferencaQtd = 0;
    double totalDiferencaValor = 0;
};

// The line's status mark by its OBS.
QString MarcaSituacaoResumo(const QString &obs);

// "Não informado no XML", or ": " + each dup's dVenc as dd/mm/yyyy joined by " | ".
QString VencimentosNFe(const QList<QString> &datasVencimento);
QString VencimentosNFe(xml::XmlDocument &documento);

// The first linked order's payment term: ": " + the emission date plus each INTERVALO, joined
// by " | "; "Não informado no Pedido de Compra" without one. A database error is told (kind
// "E") and what was built so far is kept.
QString VencimentosPedidoCompra(db::Database &db, const PedidoVinculado &pedido,
                                const QDate &emissao);

// btnResumoComprasClick's data; nothing (told) when the receipt has no linked order.
std::optional<ResumoCompras> MontaResumoCompras(NFeEntrada &recebimento);

} // namespace tarvo::receipt

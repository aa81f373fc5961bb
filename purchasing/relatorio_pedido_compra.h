#pragma once

// The purchase-order report: orders with their items by period, date kind, supplier,
// situations and buyers.
//
// PRC_ERP_CONS_PEDIDO_COMPRA: one row per item of the company's orders whose chosen date falls on
// a day of the period, in order and item order. Columns: COD_PED, DATA, COD_FORN, NOME_FORN
// (the supplier's corporate name), COMPRADOR, CPG, SITUACAO (the situation's name), COD_DIV,
// COD_PROD (display code), DESCRICAO, QTD, UNID, VR_UNIT, VR_TOTAL, VALOR (the order's total),
// PESO_LIQUIDO and PESO_BRUTO (the item's quantity times the product's weights). The lists are
// read by db::parseListParameter and each item bound.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PRC_ERP_CONS_PEDIDO_COMPRA_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_FORN = 0;  // 0: all
    int PTIPO_DT = 0;   // 0 order date, 1 expected delivery
    QString PCOMPRADOR; // "(1,2)"; the code 0: all
    QString PSITUACAO;  // "('A','P')"; "TOD": all
};
db::RowSet PRC_ERP_CONS_PEDIDO_COMPRA(db::Database &db,
                                      const PRC_ERP_CONS_PEDIDO_COMPRA_Args &args);

// The situations of the filter, in the combo's order, with the letters sent for them.
QStringList SituacoesPedidoCompra();           // "TODOS", "ABERTO", … "EM PROCESSO(EDI)"
QString LetraSituacaoPedidoCompra(int indice); // "TOD", "A", "P", "C", "F", "D", "N"
// The situation list of the checked items: "('P','C')"; "()" when none.
QString ListaSituacoesPedidoCompra(const QList<int> &marcados);
// The buyer list of the checked items ("000-TODOS", "001-ANA"): "(000,001)"; "()" when none.
QString ListaCompradoresPedidoCompra(const QStringList &marcados);

struct FiltroPedidoCompras {
    int empresa = 0;
    QDate inicio, fim;
    int fornecedor = 0;
    int tipoData = 0;
    QString compradores; // "(000)"
    QString situacoes;   // "('TOD')"
};
db::RowSet ConsultaPedidoCompras(db::Database &db, const FiltroPedidoCompras &filtro);

// What the print shows of the filters.
struct CabecalhoPedidoCompras {
    QDate inicio, fim;
    QString tipoData;    // "Data do Pedido" or "Previsão de Entrega"
    QString fornecedor;  // the chosen supplier's corporate name; empty: all
    QString situacoes;   // the situation combo's text
    QString compradores; // the checked buyers' names, joined by commas
    bool todosCompradores = true;
    bool todasSituacoes = true;
    QDateTime emissao;
};
report::Document ImprimePedidoCompras(const db::RowSet &rows, const CabecalhoPedidoCompras &c);

} // namespace tarvo::purchasing

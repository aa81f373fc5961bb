#pragma once

// What the picking lists and the lot prints read and write: the orders of one situation with
// their items, the product summary and the weights of those orders, and the move of the
// printed orders for picking ('S') into processing ('P'). Every read is of one company, every
// value bound, and the rows come in a few statements whatever the number of orders (the orders
// are asked for in chunks of their numbers, never one statement per order or item).

#include "sales/filtro_pedidos.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// TPARAMETROS and VD_PARAMETRO columns the lists read.
struct ParametrosRomaneio {
    int TIPO_ORD_ITENS_SEPARACAO = -1; // 0 sector, 1 class, 2 item, 3 description; else none
    QString HAB_MARCACAO_PESO_CAIXAS;  // 'S': one blank per box under each item
    QString BLOQ_ALT_EMPROCESSO;       // 'N': the move records only the situation
    int TIPOFORMPED = 0;               // above 2: the item's own boxes and factor
    static ParametrosRomaneio le(db::Database &db, int company);
};

struct ItemRomaneio {
    int COD_PED = 0;
    int ITEM = 0;
    QString COD_PROD;
    QString DESCRICAO;
    double QTD = 0;
    QString UNID;
    // Whole boxes and factor packs of the quantity (by the product's PE_QTD and FATOR; 0 when
    // the product has none) with the product's units.
    double PE_QTD = 0;
    QString PE_UND;
    double FATOR_QTD = 0;
    QString FATOR_UND;
    // The boxes and packs the item keeps itself.
    double PE_QTD_ITEM = 0;
    QString PE_UND_ITEM;
    double FATOR_QTD_ITEM = 0;
    QString FATOR_UND_ITEM;
    // The product (0 when the code names none), its stock sector and class descriptions, its
    // weights, box and pack sizes and tolerance.
    int PRO_COD = 0;
    QString SETOR;
    QString DESC_CL;
    double PESO_LIQ = 0;
    double PESO_BRUTO = 0;
    double PRO_PE_QTD = 0;
    double PRO_FATOR = 0;
    double PERC_TOLERANCIA_FC = 0;
    double VR_UNIT = 0;
    QString TIPO_OPER;
    QString OBS;
    QString SERVICO; // the aggregated service's description, or empty
    QString PROCODBAR; // the product's bar code
    // The item's stock sector (its own, else the product's) is one picked by box or pallet;
    // false also when the sector is not found.
    bool setorCxaPal = false;
    bool setorEncontrado = false;
};

struct PedidoRomaneio {
    int COD_EMP = 0;
    int COD_PED = 0;
    QDate DATA;
    QDate DT_ENTREGA;
    int COD_CLI = 0;
    int COD_LOTE = 0;
    int COD_VEND = 0;
    QString OBS;
    QString OBS_INTERNA;
    QString CXAPAL;
    QString RAZAO_SOCIAL;
    QString NOME_FANTASIA;
    // The delivery address, else the customer's.
    QString ENDERECO;
    QString NUMERO;
    QString BAIRRO;
    QString CEP;
    QString CIDADE;
    int COD_PED_BON = 0; // the bonus order printed inside this one (list IV), or 0
    QString ITNDES;      // the itinerary of the order's digitation lot (list VI)
    QString HORARIO_ENTREGA_1, HORARIO_ENTREGA_2, HORARIO_ENTREGA_3, HORARIO_ENTREGA_4;
    QString VENDEDOR;
    QString APELIDO_TIPO_MOVTO;
    QList<ItemRomaneio> itens; // not cancelled, in the parameter's order
    QString cliente() const { return RAZAO_SOCIAL + QStringLiteral(" - ") + NOME_FANTASIA; }
    QString bairroCidade(const QString &separador) const { return BAIRRO + separador + CIDADE; }
};

// Which orders a list prints.
struct SelecaoRomaneio {
    QString situacao;        // 'S' or 'P'
    // The order list's filters (dates, lot and the rest); with `cxaPal` the orders holding an
    // item of a sector picked by box or pallet.
    FiltroPedidos filtro;
    int ordem = 0;           // 0 by order number, 1 by delivery city
    bool porSequencia = false;          // a lot: by delivery sequence
    bool sequenciaDecrescente = false;  // ... loading order
    // List IV: a bonus order is left out and printed inside the order it belongs to (its items
    // after the order's own); sorted by the list's sort column (ClausulaOrdemPedidos).
    bool bonificacoes = false;
    QString colunaOrdem;
    // List VI: the itinerary of each order's digitation lot.
    bool itinerarioLote = false;
};

// The company's orders of the selection (never 'F' or 'C'), with their items.
QList<PedidoRomaneio> PedidosRomaneio(db::Database &db, int company, const SelecaoRomaneio &s,
                                      int tipoOrdemItens);

struct ProdutoRomaneio {
    QString SETOR;
    QString DESC_CL;
    int COD_PROD = 0;
    QString DESCR;
    QString UNID;
    double QT = 0;   // SUM(QTD)
    double PEQT = 0; // whole boxes of QT (0 without the product's PE_QTD)
    double FCQT = 0; // whole factor packs of QT
    double PESO_LIQ = 0;
    QString PE_UNID;
    QString FATORUN;
    double PE_QTD = 0;
    double FATOR = 0;
    double PERC_TOLERANCIA_FC = 0;
    // Sums of the items' own boxes and packs.
    double PE_QTD_ITENS = 0;
    double FATOR_QTD_ITENS = 0;
};

enum class AgrupamentoProdutos { SetorClasse, ClasseSetor, Descricao };

// The products of these orders' items (not returns 'DEV'; with `cxaPal` only sectors picked by
// box or pallet), by sector, class, product and unit; an item without unit is kept under an
// empty one. Sorted by the grouping, then description. Worked out from the items already read.
QList<ProdutoRomaneio> ProdutosRomaneio(const QList<PedidoRomaneio> &pedidos, bool cxaPal,
                                        AgrupamentoProdutos agrupamento);

struct PesosRomaneio {
    double PESO_LIQ = 0;
    double PESO_BRUTO = 0;
};
// QTD × the product's weights over the same items.
PesosRomaneio PesosPedidosRomaneio(const QList<PedidoRomaneio> &pedidos, bool cxaPal);

struct MovimentoRomaneio {
    int movidos = 0;
    int ignorados = 0; // no longer 'S' (another desk moved it)
    QStringList falhas; // the status feed's failures, one per order
};

// Moves the printed orders still 'S' into processing 'P', each in its own transaction with its
// handheld status row; with BLOQ_ALT_EMPROCESSO other than 'N' the user and the server time are
// recorded as the in-process owner. Only a list of situation 'S' moves anything: a reprint of
// 'P' moves nothing. A feed failure shows `prefixoFalha` (the usual one when empty) + the error (kind "E") and the rest
// go on.
MovimentoRomaneio MovePedidosImpressos(db::Database &db, int company, const QList<int> &impressos,
                                       const QString &situacao, int codUsuario,
                                       const QString &usuario,
                                       const QString &prefixoFalha = QString());

// The order numbers of a list, in print order, with the bonus orders printed inside them.
QList<int> NumerosPedidos(const QList<PedidoRomaneio> &pedidos);

} // namespace tarvo::sales

#pragma once

// A purchase order straight from approved requisition lines, without quotation, plus free
// items: the picks of each user (PD_COMPRA_FLAG 'S' with PD_COMPRA_USER), their release, and
// the save in one transaction that links only lines still picked by the user and in no order.

#include "purchasing/cotacao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct LinhaRequisicao {
    int codReq = 0;
    int item = 0;
    int codProd = 0;
};

// Picks ('S') or drops ('N') the line for the user: a pick only of a line picked by nobody,
// still available and in no order; a drop only of the user's own pick. Written at once. False
// when nothing changed.
bool MarcaItemPedido(db::Database &db, int empresa, const LinhaRequisicao &linha, bool marca,
                     int codUser);
// The search of the requisition lines page: lines of the company and branch approved without
// quotation, not cancelled, not quoted and in no order; `marcados` the user's own picks (lower
// grid), otherwise lines picked by nobody (upper grid). Cost centre 0, priority and purpose 0
// ("0 - Todas") add no condition; the period counts only with both dates.
struct FiltroItensRequisicao {
    int empresa = 0;
    int filial = 0;
    int codUser = 0;
    bool marcados = false;
    int centroCusto = 0;
    int prioridade = 0;
    int finalidade = 0;
    QDate dataInicial;
    QDate dataFinal;
};
// The grid's select (COD_REQ, ITEM, COD_PROD, DESCRICAO, UNID, QTD, DIAS_P_ENTREGA, OBS), its
// values appended to `valores`.
QString SqlItensRequisicao(const FiltroItensRequisicao &filtro, QVariantList &valores);

// Drops every pending pick of the user in the company (never another user's).
void LiberaItensMarcados(db::Database &db, int empresa, int codUser);

// A free item as its page leaves it: quantity in the stock unit, price and total computed.
struct ItemAvulso {
    int codProd = 0;
    QString descricao;
    QString unid;
    double qtd = 0;
    double vrUnit = 0;
    double vrTotal = 0;
};

// The number of a new free item: 1 on an empty list, else the last item's number plus 1 (a
// deleted number is not reused).
int ProximoItemAvulso(const QList<int> &itens);

// The checks of a free item before it is kept, in order, each with its field.
enum class CampoAvulso { Nenhum, Produto, Unidade, Quantidade, VrUnitario };
struct FalhaItemAvulso {
    QString mensagem; // empty: valid
    CampoAvulso campo = CampoAvulso::Nenhum;
};
FalhaItemAvulso ValidaItemAvulso(int codProd, const QString &unid, const QString &textoQtd,
                                 const QString &textoVrUnit);

struct ProcessamentoPedido {
    PedidoGerado pedido; // VALOR is written as the sum of the items
    int codUser = 0;
    QList<LinhaRequisicao> linhas; // the picked lines in grid order
    QList<ItemAvulso> avulsos;
};

// "Não é permitido processamento de pedido de compra\rsem itens. Operação cancelada!"
QString msgProcessamentoSemItens();

// The checks before the save, in the window's order, each with the field to go back to.
enum class CampoProcessamento { Nenhum, Filial, Fornecedor, Itens, Entrega, CondPagto, Comprador,
                                Senha };
struct FalhaProcessamento {
    QString mensagem; // empty: valid
    CampoProcessamento campo = CampoProcessamento::Nenhum;
    QString tipo = QStringLiteral("I"); // message kind
};
// `autorizador`: the user confirms as authoriser and must name the buyer; `credencial` the
// stored password of the user's authoriser or buyer record.
FalhaProcessamento ValidaProcessamento(const ProcessamentoPedido &dados, bool autorizador,
                                       const QString &senha, const QString &credencial);

// A product already picked from a requisition or entered as a free item ("Não é possível
// adicionar um item repetido!").
bool ItemRepetido(int codProd, const QList<LinhaRequisicao> &picados,
                  const QList<ItemAvulso> &avulsos);

// The save: the order header, one item per picked line at the product's VR_COMPRA (0 when it
// has none; total to 2 places) linked to the order with STATUS_COTACAO 5, then the free items
// numbered after them, and VALOR the sum of the items. A line no longer picked by this user or
// already in an order rolls everything back with a message naming it.
ResultadoEscolha ProcessaPedidoCompra(db::Database &db, const ProcessamentoPedido &dados);

} // namespace tarvo::purchasing

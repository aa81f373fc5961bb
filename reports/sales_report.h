#pragma once

// The sales report of a period ("Relatório de Vendas"): the finalised orders listed per order
// (with date subtotals and sales statistics) or summed per customer, seller, date or movement
// type. The query is built from fixed pieces; every filter value is bound.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

enum class ExibicaoVendas { Pedido, Vendedor, Data, TipoMovimento, Cliente };

// The customer-type items of "Clientes do tipo" (0 "TODOS" restricts nothing by itself).
enum TipoClienteVendas { TodosTipos = 0, PessoaFisica = 1, PessoaJuridica = 2,
                         SimplesNacional = 3, Isento = 4 };

struct ParametrosRelVendas {
    int COD_EMP = 0;
    int COD_DIV = 0;                   // 0: every branch
    app::InListFilter vendedores;      // code 0 alone: every seller
    app::InListFilter tiposMovimento;  // empty: refused before the query
    QList<int> tiposCliente{TodosTipos}; // checked items; read by the order layout only
    bool porEntrega = false;           // period and date columns on DT_ENTREGA, else DATA
    ExibicaoVendas exibicao = ExibicaoVendas::Pedido;
    bool atendInterno = false;         // order layout only: FLAG 'S'
    bool somentePda = false;
    QDate dtIni;
    QDate dtFim;
    int COD_USER = 0;
    QString HABVISSUPER;               // "S": only the sellers of the user's supervisors
    bool razaoSocial = false;          // customers by corporate name, else by trade name
};

// The filter a refused run points at.
enum class CampoVendas { Nenhum, DataFinal, Vendedor, TipoMovimento, TipoCliente };
struct RecusaVendas {
    QString mensagem; // empty: the filters pass
    CampoVendas campo = CampoVendas::Nenhum;
};

// The checks before any query, in the window's order. `vendedorMarcado` is false when the
// seller combo has nothing checked.
RecusaVendas ConfereFiltrosVendas(const ParametrosRelVendas &p, bool vendedorMarcado);

// Runs the chosen layout's query. Columns: Pedido COD_PED, DATA, DT_ENTREGA, VR_PEDIDO,
// DT_VECTO, CLIENTE, QTD_ITENS, TIPO_PESSOA (by order code); Cliente COD_CLI, CLIENTE, VR;
// Vendedor COD_VEND, NOME, VR, COMISSAO; Data DATA, VR; TipoMovimento DESCRICAO, VR.
db::RowSet ConsultaVendas(db::Database &db, const ParametrosRelVendas &p);

// The texts of the page headers, as the window shows its filters.
struct CabecalhoVendas {
    QString filial;         // "000-TODAS"
    QString tipoMovimento;  // the movement combo's text
    QString vendedores;     // the seller list as built: "(000)", "(5,12)"
    QDate dtIni;
    QDate dtFim;
    QDateTime agora;
    bool atendInterno = false;
    bool porEntrega = false;
};

// The pages of the layout over its query's rows: line counters, page breaks, subtotals and
// totals as the report draws them.
report::Document DesenhaVendas(ExibicaoVendas exibicao, const db::RowSet &rows,
                               const CabecalhoVendas &cab);

} // namespace tarvo::reports

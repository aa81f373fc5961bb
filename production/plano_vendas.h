#pragma once

// Sales plans: a branch's sales goal per product for one parameter period, typed, suggested
// from the branch's sales history or taken from the orders in portfolio (whose items are then
// linked to the plan). A plan is saved and deleted with its items and links in one
// transaction; right "PCP" 1/8.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::production {

QString RotinaPlanoVendas(); // "UF_frmPCPPlanoVendas"

// The suggestion modes of "Sugestão de Quantidade".
enum class SugestaoQtd { Nenhuma = 0, VendaDataBase = 1, MediaUltimosMeses = 2, PedidosCarteira = 3 };
QStringList TextosSugestaoQtd(); // "0 - Nenhuma" …

struct ItemPlanoVendas {
    int codProd = 0;
    QString descricao; // shown, not stored
    QString unid;
    double qtd = 0;
    int sugestaoQtd = 0;
    QDate dtIniSug;
    QDate dtFimSug;
    int ultXMeses = 0;
    std::optional<double> qtdSugerida;
};

struct PedidoPlanoVendas {
    int filial = 0;
    int codPed = 0;
    int item = 0;
    int codProd = 0;
    QString unid;
    double qtd = 0;
};

struct PlanoVendas {
    int filial = 0;
    int codPlano = 0; // 0: a new plan, coded at its save
    QString descricao;
    int codParam = 0;
    QDate dtIni; // the parameter's period, copied at the save
    QDate dtFim;
    int sugestaoQtd = 0;
    QDate dtIniSug;
    QDate dtFimSug;
    int ultXMeses = 0;
    QList<ItemPlanoVendas> itens;
    QList<PedidoPlanoVendas> pedidos;
};

// "Necessário cadastrar um parâmetro de produção …" when the company has no current parameter
// set; empty when a new plan may start.
QString RecusaNovoPlanoVendas(db::Database &db, int empresa);

// The check of the suggestion's inputs before a product is chosen; empty when they serve.
RecusaPcp RecusaSugestao(int modo, const QDate &dtIniSug, const QDate &dtFimSug, int meses,
                         const QDate &hoje);

// The suggested quantity of each product (absent: 0): mode 1 the quantity sold between the base
// dates, mode 2 the quantity sold in the last X months up to today divided by X; finalised
// orders of the branch, items not cancelled. One grouped read for all the products.
QHash<int, double> SugestaoQuantidades(db::Database &db, int empresa, int filial, int modo,
                                       const QDate &dtIniSug, const QDate &dtFimSug, int meses,
                                       const QList<int> &produtos);

// The company's product that has a tree and a post in the branch; nullopt otherwise.
std::optional<ItemPlanoVendas> ProdutoParaPlanoVendas(db::Database &db, int empresa, int filial,
                                                      int codProd);

// "Informe o produto!", "Produto X já existe no Plano de Vendas!"; empty when it may be added.
QString RecusaItemPlanoVendas(const ItemPlanoVendas &item, const QList<ItemPlanoVendas> &itens);

// The plan's links merged into its items: a product already there grows by the link's
// quantity (and its suggested quantity too), another one becomes a row of mode 3.
void IncorporaPedidosAoPlano(PlanoVendas &plano);

// Checks and saves header, items and links with their audit rows in one transaction; links
// are replaced by the plan's own list.
RecusaPcp GravaPlanoVendas(db::Database &db, PlanoVendas &plano, const UsuarioPcp &quem);
// Deletes the plan, its items and its links, audited, in one transaction.
void ExcluiPlanoVendas(db::Database &db, int codPlano, const UsuarioPcp &quem);

std::optional<PlanoVendas> LePlanoVendas(db::Database &db, int empresa, int codPlano);

// The window's list: all by code, by description (equal or containing) or by period.
enum class BuscaPlanoVendas { Todos, Descricao, Periodo };
db::RowSet PesquisaPlanosVendasCadastro(db::Database &db, int empresa, BuscaPlanoVendas busca,
                                        const QString &texto, bool semelhanca, const QDate &de,
                                        const QDate &ate);
ConsultaPcp ConsultaPlanosVendasCadastro(int empresa, BuscaPlanoVendas busca, const QString &texto,
                                         bool semelhanca, const QDate &de, const QDate &ate);

// Orders in portfolio of the plan's branch that hold a producible product and serve no other
// plan of the company.
struct FiltroPedidosCarteira {
    int empresa = 0;
    int filial = 0;
    int codPlano = 0;             // 0: a plan not saved yet
    QList<int> tiposMovimento;    // empty: "000-TODOS", no filter
    enum class Por { Lote, Cliente, DataEntrega, DataPedido } por = Por::Lote;
    int codLote = 0;
    int codCli = 0;
    QDate de;
    QDate ate;
};
// The itinerary's description (ITNDES) of the company's open batch (SITUACAO '0') of order
// typing; nullopt when the company has no such open batch.
std::optional<QString> ItinerarioLoteAberto(db::Database &db, int empresa, int codLote);
// The check of the filters: "Informe o Tipo de Movimento!" and the like; empty when they serve.
QString RecusaFiltroPedidosCarteira(const FiltroPedidosCarteira &f, bool algumTipoMarcado);
// COD_EMP, COD_DIV, COD_PED, COD_CLI, NOME_FANTASIA; one row an order, by order number.
db::RowSet PedidosEmCarteira(db::Database &db, const FiltroPedidosCarteira &f);
// The orders' items not cancelled whose product has a tree, as links; one read for all.
QList<PedidoPlanoVendas> ItensPedidosEmCarteira(db::Database &db, int empresa, int filial,
                                                const QList<int> &pedidos,
                                                QHash<int, QString> *descricoes = nullptr);

} // namespace tarvo::production

#pragma once

// The price-list register without its window: the price rules on an item row, the header and
// item checks, the bulk creation, readjustment and update of the cached items, the save of a
// list (header, items, quantity ranges and weight in one transaction) and its guarded deletion.
// The window (TfrmListaPreco2) and any batch routine call these on the datasets of the sales
// data module: the header VD_LISTAPRECO, the items VD_LISTAPRECO_ITEM (with the calculated
// VR_COMPRA of their product) and every quantity range of the list, all with cached updates.

#include "pricing/price_formation.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The register's place in the rights catalogue: Vendas / 10 / 1.
QString sistemaListaPreco();
inline constexpr int kMenuListaPreco = 10;
inline constexpr int kItemListaPreco = 1;

// What the rules of one list depend on.
struct ContextoLista {
    int empresa = 0;
    int tipoCalcVrVenda = 0;      // TIPO_CALC_VR_VENDA of CE_PARAMETRO
    bool precosPorFilial = false; // HAB_CUSTOPORFILIAL = "S"
    int tipoAlteracao = 0;        // 0 on the standard sale value, 1 on the purchase cost
    int tipoComissao = 0;         // 0 fixed, 1 band
    int filial = 0;               // COD_FIL_PDR (0: none)
    ModoLista modo() const { return modoLista(tipoCalcVrVenda); }
    // The branch whose values the list reads (0: the company's).
    int filialDosPrecos() const { return precosPorFilial ? filial : 0; }
};
// The parameters of the company and the list's own settings from the header's current record.
ContextoLista LeContextoLista(db::Database &db, int empresa, const db::Dataset &cabecalho);

// The five readjustment options; all on when the window shows and before a creation or update.
struct OpcoesReajuste {
    bool reajuste = true;
    bool comissao = true;
    bool comissaoMin = true;
    bool comissaoMax = true;
    bool descontoMaximo = true;
};

// --- Rules on the items' current record (being inserted or edited; nothing in browse state).
// Sale value from the base (VR_CUSTO_ATUAL, or the shown VR_COMPRA in a list on the cost) and
// PERC_LUCRO; then the minimum value.
void RegraPrecoVenda(db::Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op);
// PERC_LUCRO from the typed VR_VENDA over VR_CUSTO_ATUAL (left as it is when that is 0); then
// the minimum value.
void RegraReajustePorPreco(db::Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op);
// VLR_MIN from VR_VENDA and DESCONTO_MAXIMO.
void RegraValorMinimo(db::Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op);

// --- Rules on the current quantity range, over the item's standard value.
void FaixaReajusteInformado(db::Dataset &faixas, double custoAtual);
void FaixaVendaInformada(db::Dataset &faixas, double custoAtual);
void FaixaMinimoInformado(db::Dataset &faixas, double minimo);

// --- Checks. The first failure: its message, kind ("I" or "E") and field.
enum class CampoLista {
    Nenhum,
    Codigo,
    Descricao,
    DataInicial,
    DataFinal,
    ReajustePadrao,
    ComissaoMin,
    ComissaoMax,
    Filial,
    Produto,
    Reajuste,
    VrVenda
};
struct RecusaLista {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    CampoLista campo = CampoLista::Nenhum;
    bool recusado() const { return !mensagem.isEmpty(); }
};
// ValidaCabecalhoLista on the header's current record; `nova` for a list being created.
RecusaLista ValidaCabecalhoLista(const db::Dataset &cabecalho, bool nova);
// ValidaItemLista on the items' current record.
RecusaLista ValidaItemLista(const db::Dataset &itens, int tipoComissao);
// "Já existe um código cadastrado na lista de preço" when the company already has the code.
bool CodigoListaExiste(db::Database &db, int empresa, const QString &codigo);

// --- Bulk operations on the cached items.
struct FiltroProdutos {
    QVariant classe, grupo, fabricante;
};
// The values an options dialog gives (empty counts as zero).
struct ValoresOpcao {
    double reajuste = 0;
    double descontoMaximo = 0;
    double comissao = 0;
    double comissaoMin = 0;
    double comissaoMax = 0;
};
struct ProdutoSelecionado {
    int codigo = 0;
    QString codigoExibicao;
    QString descricao;
    double vrVenda = 0;
    double vrCompra = 0;
};
// The company's active products (INC_ICM "S") within the filter, by description, with the
// branch's values when the list reads a branch.
QList<ProdutoSelecionado> SelecionaProdutosCriacao(db::Database &db, const ContextoLista &ctx,
                                                   const FiltroProdutos &filtro);
// Appends one item per product; returns how many. `progresso` (may be empty) after each one.
int CriaItensLista(db::Dataset &itens, const QString &codigo, const ContextoLista &ctx,
                   const QList<ProdutoSelecionado> &produtos, const ValoresOpcao &valores,
                   const std::function<void(int)> &progresso = {});
// Applies the checked options to every item (and, with branch prices, refreshes the standard
// values and the ranges' prices).
void ReajustaItensLista(db::Database &db, db::Dataset &itens, db::Dataset &faixas,
                        const ContextoLista &ctx, const OpcoesReajuste &op,
                        const ValoresOpcao &valores);
// The active products without an item, stored or cached, within the filter.
QList<ProdutoSelecionado> SelecionaProdutosForaLista(db::Database &db, const ContextoLista &ctx,
                                                     const QString &codigo, db::Dataset &itens,
                                                     const FiltroProdutos &filtro);
// Appends one item per product (standard value = the product's value of the list's type).
int AdicionaProdutosLista(db::Dataset &itens, const QString &codigo, const ContextoLista &ctx,
                          const QList<ProdutoSelecionado> &produtos, const ValoresOpcao &valores);

// The audit line of an operation ("Criar", "Alterar", "Reajustar", "Atualizar").
QString LinhaAuditoriaLista(const QString &operacao, const db::Dataset &cabecalho,
                            const QString &reajuste, const QString &desconto,
                            const QString &comissao, const QString &comissaoMin,
                            const QString &comissaoMax);

// --- Items and their ranges. Removes the item's ranges from the cache, so that the save
// deletes them with the item (a cancelled list gets both back).
void ExcluiFaixasDoItem(db::Dataset &faixas, int produto);

// The list's weight (0 when it has none).
double PesoLista(db::Database &db, int empresa, const QString &codigo);

// --- Save: header, items, ranges and weight in one transaction (joining an open one). On
// failure everything is rolled back, the three datasets get their cached changes and states
// back, and tarvo::Error carries the step's message.
struct ListaEmGravacao {
    db::Dataset &cabecalho;
    db::Dataset &itens;
    db::Dataset &faixas;
    int empresa = 0;
    int usuario = 0;
    double peso = 0;
};
void GravaListaPreco(db::Database &db, const ListaEmGravacao &lista);

// Why the list cannot be deleted (empty when nothing uses it) and the message's kind.
RecusaLista VerificaVinculosLista(db::Database &db, int empresa, const QString &codigo);
// Deletes ranges, items, weight and header of the list in one transaction (joining an open
// one, never committing it). Throws tarvo::Error "Erro na exclusão. Mensagem original: …".
void ExcluiListaPreco(db::Database &db, int empresa, int usuario, const QString &codigo);

// Franchise mode: some branch is both the head office and a franchise (MATRIZ and FRANQUIA "S").
bool ModoFranquia(db::Database &db);

} // namespace tarvo::pricing

#pragma once

// The purchase suggestion rows as the buyer works on them (in memory only, never written), the
// quantity and price rules that recompute them, and the grid's local filters as predicates.

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace tarvo::db {
class Database;
struct RowSet;
}

namespace tarvo::purchasing {

// "Quantidade destacada em ": the unit the quantities and prices of a search are shown in.
enum class UnidadeDestaque { Unidade = 0, Fator = 1, PE = 2 };

struct SugestaoCompra {
    int codFil = 0;
    int codProd = 0;
    QString codProdExib;
    QString descricao;
    QString unid, fatorUn, peUnid;
    double fator = 0;
    double peQtd = 0;
    QString procodbar;
    double estMin = 0, estMax = 0, pontoPedido = 0;
    double estoque = 0, pedVendaAberto = 0, estoqueR = 0, pedCompraAberto = 0;
    double consumo = 0;
    double qtdEstoqueCd = 0;
    int codDivCd = 0;
    double qtdCompra = 0, qtdBonif = 0;
    double vrUnitCompra = 0;
    // The unit price in the base unit: every pass converts from it, so a second pass never
    // converts a converted price again.
    double vrUnitBase = 0;
    QString codLstPrc;
    QString pedGerado = QStringLiteral("Não");
    QString classe, fabricante;
    double vrUltCompra = 0, qtdUltCompra = 0;
    QString dataUltCompra;
    double qtdDataEntrega = 0;
    int leadTime = 0, diasEstoque = 0;
    double qtdCompraOriginal = 0;
    int iconeAlerta = 11;
    QString alerta;
};

using SugestoesCompra = std::vector<SugestaoCompra>;

// The rows of a suggestion routine's result set.
SugestoesCompra sugestoesDoResultado(const db::RowSet &rows);

inline const QString &alertaEmbalagem()
{
    static const QString text =
        QStringLiteral("QUANTIDADE ORIGINAL SUGERIDA DIFERE DA QUANTIDADE DE EMBALAGEM!");
    return text;
}

// The unit shown for the row: "Fator" the purchase unit, "P.E" the package's, else (or blank)
// the base unit.
QString unidadeDestaque(const SugestaoCompra &row, UnidadeDestaque unidade);

// Whole days of the sales period (end minus start).
int diasDoPeriodo(const QDate &inicio, const QDate &fim);

// The quantity rule (1-7) on the row; rule 0 leaves the quantity. `n` is the typed number
// (days for 1 and 6, a percentage for 3), `dias` the sales period's days.
double quantidadePorRegra(const SugestaoCompra &row, int regra, double n, int dias);

// Rounds the quantity to whole packages ("Sugere quantidades mínimas ao fator de conversão")
// and sets the alert when the rounding changed it.
void aplicaEmbalagem(SugestaoCompra &row, UnidadeDestaque unidade, bool utilizaFator);

// The row's base price converted to the display unit.
double precoNaUnidade(const SugestaoCompra &row, UnidadeDestaque unidade);
// A price typed in the grid, in the display unit, becomes the row's base price too.
void informaPrecoDigitado(SugestaoCompra &row, UnidadeDestaque unidade, double preco);

struct RegrasSugestao {
    int regraQuantidade = 0; // 0-7
    double variavel = 0;     // days or percentage
    int regraValor = 0;      // 0-3
    QString listaPreco;      // rule 3
    bool utilizaFator = false;
    UnidadeDestaque unidade = UnidadeDestaque::Unidade;
    int diasPeriodo = 0;
    bool agrupado = false;
    int empresa = 0;
};

// Where the price rules 2 and 3 take their prices from.
struct FontesPreco {
    // Price rule 2: the current cost of the row's product (and branch).
    std::function<double(const SugestaoCompra &)> custoAtual;
    // Price rule 3: the chosen list's prices by product.
    QHash<int, double> listaPreco;
};

// Reads the sources the price rule needs: the price list's items (rule 3) and the current
// cost, per branch when the stock parameters keep cost per branch and the rows are not grouped.
// A failed price-list read throws with "ERRO ao pesquisar itens da lista de preço pra aplicação
// da sugestão de valor!" and the original message.
FontesPreco carregaFontesPreco(db::Database &db, const RegrasSugestao &regras);

// "Aplicar Sugestões" over the given rows (the rows the local filter shows); `avanca` is called
// once per row done.
void AplicaSugestoes(std::vector<SugestaoCompra *> rows, const RegrasSugestao &regras,
                     const FontesPreco &fontes, const std::function<void()> &avanca = {});

// The grid's local filter: "Filtrar no Grid" and the "Apenas produtos com" boxes.
enum class CampoFiltro { CodProduto = 0, DescProduto = 1, Fabricante = 2, Classe = 3 };
struct FiltroGrid {
    QString texto;
    CampoFiltro campo = CampoFiltro::CodProduto;
    bool estoquesMinMax = false;
    bool estoquePositivo = false;
    bool estoqueZero = false;
    bool pedidosCompraAbertos = false;
    bool consumoNoPeriodo = false;
    bool quantidadeCompra = false;
    bool alertaSugestao = false;
};
// Whether the row passes: the typed text (upper case, trimmed) is matched literally as a
// substring; the boxes are joined by AND.
bool passaFiltro(const SugestaoCompra &row, const FiltroGrid &filtro);

} // namespace tarvo::purchasing

namespace tarvo::purchasing {

// --- A purchase order from the suggestion.

// The rows an order may take: quantity and price above 0 and no order saved for them yet.
bool ofereceParaPedido(const SugestaoCompra &row);

struct ItemPedidoSugestao {
    int codProd = 0;
    QString codProdExib, descricao, unid, codLstPrc;
    double qtd = 0, qtdBonif = 0, vrUnit = 0; // in the base unit
};

struct PedidoSugestao {
    std::vector<ItemPedidoSugestao> itens;
    QString recusados;            // the CD refusals' message, empty when none
    bool limiteAtingido = false;  // the item limit stopped the order
};

struct ParametrosPedidoSugestao {
    bool bloqueiaSemEstoqueCd = false; // parameters 512 and 514 both "S"
    int maxItens = 0;                  // 515, 0: no limit
};

// The next order over the offered rows, in grid order: rows refused for CD stock listed, a
// product already in the order adds its quantities to its item, quantities and prices taken
// back to the base unit, and the pass stopped when the order holds the item limit.
PedidoSugestao montaPedidoSugestao(const std::vector<SugestaoCompra *> &rows,
                                   UnidadeDestaque unidade,
                                   const ParametrosPedidoSugestao &parametros);

// After an order was saved: the offered rows of its products become "Sim".
void MarcaItensPedidoGerado(const std::vector<SugestaoCompra *> &rows,
                            const QList<int> &produtosGravados);

// Whether another order follows: only when the limit stopped this one, it was saved, and
// offered rows remain. An order closed unsaved ends the cycle, so the same rows are not
// opened again and again.
bool repeteGeracaoPedido(bool limiteAtingido, bool gravado,
                         const std::vector<SugestaoCompra *> &rows);

} // namespace tarvo::purchasing

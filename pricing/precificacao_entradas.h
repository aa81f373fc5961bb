#pragma once

// Pricing of goods entries, without its window: the items of stock entries waiting for pricing
// (FLAG 'A'), the cost taken over from the entry, the margin and price of the product, the
// children priced from their master's cost, and the finish that applies the saved prices ('I'),
// lays out the shelf labels and the change report and closes the pricing.
//
// Margins written here are the margin on cost, (price / cost − 1) × 100, whatever the costing
// method; a zero cost leaves the stored margin as it is instead of dividing by zero.

#include "pricing/pricing_prints.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The waiting items of the company, newest entry first, with the grid's columns (see
// AbreItensPrecificacao); `casas` is the decimals of the per-unit texts (2 to 4). With
// `somenteCustosAlterados`, an item whose entry cost equals the product's cost at `casas`
// decimals is left out.
void AbreItensPrecificacaoEntradas(db::Database &db, db::Dataset &itens, int empresa, int casas,
                                   bool somenteCustosAlterados);

// The product of a list row (every column of CE_PRODUTOS), in a client dataset: its edits
// stay in memory until GravaCustoEntrada writes them.
void AbreProdutoEntrada(db::Database &db, db::Dataset &produto, int empresa, int codProd);

// The cost taken over from an entry row: the cost with ST when above 0, else VRUNIT.
double CustoDaEntrada(double custoComSt, double vrunit);

// (venda / compra − 1) × 100 rounded to 2; absent on a zero cost (the margin stays).
std::optional<double> MargemSobreCusto(double venda, double compra);

// True when the new price differs from the one before at cents (the "%15.2n" texts differ).
bool PrecoAlterado(double anterior, double novo);

// "Alterar custo do produto ?" answered No: the product's DT_COMPRA becomes the entry's date and
// its margin is recomputed from its own price and cost (kept on a zero cost); the item leaves
// the pricing (FLAG empty). One transaction.
void RegistraCompraSemAlterarCusto(db::Database &db, int empresa, int lanc, int item, int produto,
                                   const QDate &dataEntrada);

// What a save writes. Without an item (lanc 0) it is a child priced in the master panel: no
// purchase date and no item flag.
struct GravacaoCustoEntrada {
    int empresa = 0;
    int produto = 0;
    double custo = 0; // written with the cost decimals of CE_PARAMETRO
    double lucro = 0; // 2 decimals
    double venda = 0; // 2 decimals
    bool stPorFora = false;
    double valorSt = 0; // "Valor ST": VR_ST_CUSTO with "Por Fora"
    int lanc = 0;
    int item = 0;
    QDate dataEntrada;        // DT_COMPRA of the product (with an item)
    double vendaAnterior = 0; // "Vr.Anterior": the price before the edit
};
// The product's cost, margin (and ST and purchase date), then the item: FLAG 'I' with the new
// price when it changed at cents, else empty. Each write stands on its own, as the two
// messages tell the user which one failed: Error "Não atualizou dados da compra!" (the item is
// not touched) or "Item não mudou situação!".
void GravaCustoEntrada(db::Database &db, int casasCusto, const GravacaoCustoEntrada &g);

// True when other products of the company name `mestre` as their master.
bool ProdutoTemFilhos(db::Database &db, int empresa, int mestre);
// The children of `mestre` in a client dataset: VR (cost as text 12 wide with `casasCusto`
// decimals), DT_COMPRA, DESCRICAO, ATUAL and QTD (stock), PRODUTO, COD_EMP; by description.
void AbreFilhos(db::Database &db, db::Dataset &filhos, int empresa, int mestre, int casasCusto);

struct ResultadoFinalizacaoEntradas {
    bool concluida = false;
    QString mensagem; // the failure's text when not concluded
    ImpressaoPrecificacao etiquetas;
    ImpressaoPrecificacao relatorio;
};
// "Imp.Alterações/Finalizar": in one transaction, every saved item's price goes into its
// product and from the product's margin into its children; the labels (classes printing
// labels) and the change report (classes that do not) are laid out while the items are still
// flagged; then the other waiting items of those products and the saved ones leave the
// pricing, stamped by the server clock and `usuario`. A failure changes nothing. Concurrent
// finishes are serialised by locking the saved items first.
ResultadoFinalizacaoEntradas
FinalizaPrecificacaoEntradas(db::Database &db, int empresa, const QString &usuario,
                             const EscolhasImpressaoPrecificacao &escolhas);

// One line of the change report: a priced item whose product's class prints no labels.
struct LinhaRelatorioAlteracoes {
    struct Filho {
        int produto = 0;
        QString descricao;
        double venda = 0;
    };
    int produto = 0;
    QString descricao;
    double venda = 0;
    double compra = 0;
    double cmv = 0; // a fiscal entry's book value less ICMS per unit, else the unit value
    double st = 0;  // a fiscal entry's book value per unit, else the unit value
    QString classe;
    QList<Filho> filhos; // the product's child products
};

// The flagged items (FLAG 'I') of the company whose product's class does not print labels
// (IMP_ETIQ 'N'), by class then description.
QList<LinhaRelatorioAlteracoes> LinhasRelatorioAlteracoes(db::Database &db, int empresa);

// The change report: page header with the date and page, a class line when the class changes,
// the item line and its child products' lines, and "Total de Registros".
report::Document MontaRelatorioAlteracoesEntradas(const QList<LinhaRelatorioAlteracoes> &linhas,
                                                  bool completo, const QDate &hoje);

ImpressaoPrecificacao RelatorioAlteracoesEntradas(db::Database &db, int empresa,
                                                  const EscolhasImpressaoPrecificacao &escolhas);

} // namespace tarvo::pricing

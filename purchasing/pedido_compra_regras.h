#pragma once

// The rules of the purchase order entry that do not need a window: status texts, the unit
// conversion of an item to the product's base unit, the item total, the item limit, the date
// check of the header, and the instalments of an order from its payment terms.

#include <QDate>
#include <QString>

#include <vector>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

// The text of an order's SITUACAO; for 'A' by GERADO_XML ('P', 'N', 'S'; any other "ABERTO").
QString DescricaoSituacaoPedido(const QString &situacao, const QString &geradoXml);
// The text of an item's SITUACAO in the order window; empty for an unknown code.
QString DescricaoSituacaoItem(const QString &situacao);

// The units of the product being put on an order (CE_PRODUTOS).
struct UnidadesProduto {
    QString unid;    // UNID, the base unit
    QString fatorUn; // FATORUN
    double fator = 0; // FATOR: base units in one FATORUN
    QString peUnid;  // PE_UNID
    double peQtd = 0; // PE_QTD: base units in one PE_UNID
};

QString msgQuantidadeInvalida(); // "Quantidade não pode ser menor ou igual a zero!"

// Converts the typed quantity and unit to the product's base unit (the price is always the base
// unit's and is not converted). False when the quantity is not above 0; nothing changes then.
bool ConvertUnid(const UnidadesProduto &produto, QString &unid, double &qtd);

// The item total of the typed quantity and unit price (thousands points ignored, decimal
// comma): the quantity times the price rounded to 10 decimals. `vrUnit` takes the price read.
// Throws tarvo::Error when a text is not a number.
double CalculaTotalItem(const QString &textoQtd, const QString &textoVrUnit, double &vrUnit);

QString msgLimiteItens(); // "Pedido de compra atingiu o limite máximo de itens permitido!"
// Whether an order holding `itens` items may take one more under parameter 515 (0: no limit).
bool ValidaLimiteItens(int maximo, int itens);

// The first fault of the header's dates, with the control it belongs to; empty when they pass.
// The delivery date is typed "dd/mm/yy" (blank mask "  /  /  "); the order date is the
// server's.
struct RecusaDatas {
    QString mensagem;
    bool caixaSimples = false; // shown in a plain message box (an invalid date)
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
RecusaDatas ValidaDatas(const QString &textoPrevEntrega, const QDate &dataPedido);
// The date of a "dd/mm/yy" text (years 00–99 are 2000–2099); invalid when it is none.
QDate DataDigitada(const QString &texto);

// One instalment generated from the payment terms.
struct ParcelaGerada {
    int parcela = 0;
    double valor = 0;
    QDate vencimento;
};

// The expected delivery date moved forward to the order date plus the product's lead time
// (DIAS_ENTREGA of the product in the order's branch, or of the product when that is 0) when it
// falls earlier; otherwise as it is. Errors of the reads are shown (kind "E") and leave the
// date alone.
QDate AjustaPrevisaoEntrega(db::Database &db, int company, int branch, int product,
                            const QDate &dataPedido, const QDate &prevEntrega);

// Replenishment mode: a branch of the company has a replenishment price list.
bool ModoReposicao(db::Database &db, int company);

// The unit price of a product put on an order for `branch` (0: none): from the branch's
// replenishment list (VR_VENDA above 0; the list goes into COD_LSTPRC) when the branch has one,
// else the product's cost (its cost in the first branch row when costs are kept per branch,
// the product's VR_COMPRA when that is 0 or absent).
struct PrecoItem {
    double vrUnit = 0;
    QString codLstPrc;         // the replenishment list the price came from
    bool foraDaLista = false;  // the branch has a list that lacks the product (price 0)
};
PrecoItem PrecoItemCompra(db::Database &db, int company, int branch, int product,
                          double vrCompraProduto);
QString msgProdutoForaDaLista(); // "Produto não encontrado na lista de preço, informar o valor."

// The stock check of the supplying distribution-centre branch (parameters 512 and 514 'S' and
// an order branch): no stock refuses the product and cancels the item; with `qtd` a quantity
// above the stock refuses it. Empty when it passes.
struct RecusaEstoqueCD {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    bool cancelaItem = false;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
RecusaEstoqueCD ValidaEstoqueCD(db::Database &db, int company, int branch, int product,
                                bool bloqueia, const double *qtd);

QString msgSemCondicao(); // "Não foi possível gerar financeiro através da condição …"

// The instalments of `total` under the company's payment terms `condicao`, due from `base` by
// the terms' due-date rule: each takes its share rounded to the cent and the last what the others
// left. Empty when the terms have no rows. Throws tarvo::Error when the shares exceed 100 %.
std::vector<ParcelaGerada> GeraParcelasCompra(db::Database &db, int company, int condicao,
                                              double total, const QDate &base);

// Replaces every row of the (cached) instalment dataset with the generated ones for the order
// (company, supplier, number; 0 for an order not saved yet). Nothing reaches the database.
void PreencheParcelas(db::Dataset &parcelas, const std::vector<ParcelaGerada> &geradas,
                      int company, int fornecedor, int pedido);

// The sum of VR_PARCELA of the dataset's rows, to the cent.
double SomaParcelas(db::Dataset &parcelas);

} // namespace tarvo::purchasing

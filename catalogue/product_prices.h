#pragma once

// The prices, costs and situation of a product on the product window: the margin caption that
// follows the company's price formula, the recalculation when a price edit is left, the
// situation stamps, the write of a situation switch, the two rights items of the list page, the
// average cost per branch of the accounting tab and the default supplier check. The window
// calls them with its datasets; the tests drive them directly.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// --- Price formula (TIPO_CALC_VR_VENDA of CE_PARAMETRO).

// "* Lucro %" (0, and any unknown formula), "* MarkUp D" (1), "* R$ Fixo" (2).
QString LegendaMargemProduto(int tipoCalculo);

// HAB_CUSTOPORFILIAL: anything but 'N' keeps cost, margin and price per branch.
bool PrecoPorFilial(const QString &habCustoPorFilial);

// The texts of purchase value, margin and sale value remembered at the start of an alteration
// and at the last exit of one of the three edits. The purchase value is kept without its "."
// (thousands) characters, so a value shown with thousands differs from it and is recomputed.
struct TextosPrecoLembrados {
    QString vrCompra;
    QString lucro;
    QString vrVenda;

    // New, save and Cancel.
    void limpa();
    // Alter: every text as shown, blank ones cleared.
    void iniciaAlteracao(const QString &compra, const QString &margem, const QString &venda);
    // After an exit: each non-empty edit's text replaces its remembered one.
    void atualiza(const QString &compra, const QString &margem, const QString &venda);
};

enum class CampoPreco { VrCompra, Lucro, VrVenda };

// Leaving a price edit whose current text is `texto` (dbeVrCompraExit, dbePercLucroExit,
// dbeVrVendaExit): when the product is being inserted or altered and the text (trimmed) differs
// from the remembered one, the purchase value and the margin recompute the sale value and the
// sale value recomputes the margin (CalculaPrecoVenda / CalculaPercentualLucro, which leave the
// record alone when an input is not above 0). True when a recalculation ran. The caller then
// refreshes the remembered texts from its edits (TextosPrecoLembrados::atualiza).
bool SaidaCampoPreco(db::Dataset &produto, CampoPreco campo, const QString &texto,
                     const TextosPrecoLembrados &lembrados, int tipoCalculo);

// --- Situation.

// The situation radio group (wwrdgSituacaoChange), only while the product is being inserted or
// altered: 'N' stamps DT_DESATIVACAO with `hoje` (no time) and USUARIO_INATIVACAO with the
// user's nickname; 'S' clears both. True when the record took the change (the situation-changed
// mark is then set by the caller).
bool AplicaMudancaSituacao(db::Dataset &produto, const QString &situacao, const QDate &hoje,
                           const QString &apelido);

// Writes the opposite of the stored situation `situacaoGravada` to the product of the company:
// 'S' becomes 'N' stamped with the server's date at midnight and the nickname, anything else
// becomes 'S' with date and user emptied. With `incluiFiliais` (the "Tabela (S/N)" button)
// every branch row of the product (CE_PRODUTOS_FILIAL) changes the same way. Runs inside the
// caller's transaction, or in one of its own.
void GravaSituacaoProduto(db::Database &db, const QString &situacaoGravada, int produto,
                          int empresa, const QString &apelido, bool incluiFiliais = false);

// --- Rights of the product window (system "Estoques", menu 1), held in the current company.
struct PermissoesProduto {
    bool reiniciaEstoque = false; // item 17: "&Reiniciar Estoque" and "&Tabela (S/N)"
    bool alteraSituacao = false;  // item 20: the situation radio group can be changed
};
PermissoesProduto VerificaPermissoesProduto(db::Database &db, int empresa, int usuario);

// --- Average cost per branch ("...Contábil...", for information only).

inline constexpr int mesesCustoMedio = 12;

// Prepares the in-memory summary cdsCustoMedio (one row per branch: EXPAND, COD_EMP, COD_DIV,
// FILIAL, COD_PROD, MES_ANO, SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO, USUARIO, DATA_HORA).
void preparaResumoCustoMedio(db::Dataset &resumo);

// CarregaCustoMedioFiliais: fills the summary with the latest closing (NF_FECHTO_ESTOQUE) of
// each branch of the company that has one for the product, branch order, labelled "00" +
// branch + " - " + name; returns the caption of the group ("Custo Médio - Últimos 12 meses
// (apenas informativo)", or the error caption when a read failed).
QString CarregaCustoMedioFiliais(db::Database &db, db::Dataset &resumo, int empresa, int produto);

// The twelve most recent closings of the summary's current row into `detalhe` (query dataset
// on the connection); closed when the summary is closed or empty. A read failure is returned
// for the window to show ("Custo Médio - ERRO AO CARREGAR ÚLTIMOS 12 MESES! Msg.Original: …",
// kind "E"); empty otherwise.
QString AbreCustoMedioUltimosMeses(db::Dataset &resumo, db::Dataset &detalhe);

// --- Default supplier.

// ValidaFornecedorPadrao: an empty code or "0" gives an empty name; any other code is looked
// up among the company's suppliers (TFORNECEDOR) and its trade name returned. A code that is
// not registered gives false with "Fornecedor não cadastrado !" in `recusa` (kind "I", for the
// window to show); `recusa` is empty otherwise.
bool ValidaFornecedorPadrao(db::Database &db, int empresa, const QString &codigo,
                            QString &fantasia, QString &recusa);

} // namespace tarvo::catalogue

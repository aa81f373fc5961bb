#pragma once

// The K270/K275 correction of a classification control: corrected quantities of the products
// taken out (origin) and put in (destination), reported by the tax bookkeeping in the month and
// year of the correction. At most one correction per control; it moves no stock.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// One row of CE_CONTROLE_CLASS_NEGATIVA_CORRECAO or CE_CONTROLE_CLASS_POSITIVA_CORRECAO.
struct ItemCorrecao {
    int codProd = 0;
    double qtdCorrigida = 0;
    int codProdNeg = 0; // destination items only: the origin product it belongs to
    // Shown, not stored.
    QString descricao;
    QString unid;
};

// One row of CE_CONTROLE_CLASSIFICACAO_CORRECAO with its items.
struct CorrecaoClassificacao {
    int codEmp = 0;
    int codDiv = 0;
    int codControle = 0;
    int codCorrecao = 0; // 0 until the first save
    std::optional<int> mes;
    std::optional<int> ano;
    QString usuarioCad;
    QDateTime dataHoraCad;
    QString usuarioAlt;
    QDateTime dataHoraAlt;

    QList<ItemCorrecao> negativos; // K270
    QList<ItemCorrecao> positivos; // K275

    bool nova() const { return codCorrecao == 0; }
};

// The correction of the company's control, or a new one with the company, branch and control
// and no items. Throws Error with the step's text and the original one.
CorrecaoClassificacao CarregaCorrecao(db::Database &db, int company, int branch, int control);

// The items of a saved correction, by its number only (none for 0), with each product's
// description and unit. Throws Error with the side's text and the original one.
QList<ItemCorrecao> AbreItensNegativosCorrecao(db::Database &db, int company, int correction);
QList<ItemCorrecao> AbreItensPositivosCorrecao(db::Database &db, int company, int correction);

// The product's trimmed description and unit for an item row of a side (negative: origin).
// Throws Error with the side's lookup text and the original one.
void PreencheDescricaoItem(db::Database &db, int company, ItemCorrecao &item, bool negative);

// The products of the control's negative and positive items.
QList<int> ProdutosNegativosControle(db::Database &db, int company, int control);
QList<int> ProdutosPositivosControle(db::Database &db, int company, int control);

// Refuse a product that is not among the control's negative (origin) or positive
// (destination) items: Error "Produto selecionado (…) não relacionado a esta Movimentação …".
void VerificaProdutoOrigem(const QList<int> &controlProducts, int product);
void VerificaProdutoDestino(const QList<int> &controlProducts, int product);

// A destination row for the product, belonging to the current origin row. Without origin
// rows: Error "Necessário informar o item negativado (origem) do item positivado (destino)!".
ItemCorrecao NovoItemDestino(const CorrecaoClassificacao &correction, int currentOrigin,
                             int product);

// The posting check of an item row: false for a row without product (dropped silently);
// Error "Informe a quantidade corrigida!" for a quantity of 0; true otherwise.
bool ValidaItemCorrecao(const ItemCorrecao &item);

// What ValidaCorrecao refuses, with the field to focus.
enum class CampoCorrecao { Nenhum, Mes, Ano, ItensNegativos, ItensPositivos };
struct FalhaCorrecao {
    CampoCorrecao campo = CampoCorrecao::Nenhum;
    QString texto;
};

// The save checks in order, first failure wins; rows without product are dropped first and
// each row passes ValidaItemCorrecao. `serverYear` bounds the year (at most one above it).
std::optional<FalhaCorrecao> ValidaCorrecao(CorrecaoClassificacao &correction, int serverYear);

// Saves the correction with both item lists in one transaction (joining an open one): the
// checks above, every product among the control's items and every destination row's origin
// among the correction's origin rows, the creating or changing user (the user's name) and the
// server's moment, a number for a new correction, the items replaced by the lists. Throws Error
// with the failed step's text; on failure nothing is written and `correction` is unchanged.
void SalvaCorrecao(db::Database &db, CorrecaoClassificacao &correction, const QString &userName);

// Deletes the correction with its items in one transaction.
void ExcluiCorrecao(db::Database &db, const CorrecaoClassificacao &correction);

} // namespace tarvo::stock

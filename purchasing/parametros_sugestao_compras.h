#pragma once

// The purchase-suggestion parameters of a branch (CC_PARAM_SUGESTAO_COMPRAS, one row per
// company and branch): the checks of a row before it is saved and its save. The row being
// edited is known by its key (company and branch as read), so moving a row to a branch that
// has one is refused and saving the branch's own row is not.

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

// The texts of the two period combos and of the suggestion kinds, in value order.
QStringList PeriodosSugestaoCompras(); // "0 - Nenhum" … "4 - Quinzena anterior"
QStringList TiposSugestaoQuantidade(); // "0 - Nenhuma" … "7 - Estoque Máximo - …"
QStringList TiposSugestaoValor();      // "0 - Nenhuma" … "3 - Lista de Preço"

// A check that stopped the save: its message and kind ("E", "I"), the tab and the field to
// show. `pergunta`: a confirmation to ask ("Margem para ser adicionada…"); when it is answered
// Yes the save runs again with `margemConfirmada`.
struct RecusaParamSugestao {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString aba;   // "Produto", "Estoque", "Compras", "Faturamento", "Sugestão"
    QString campo; // the column whose control takes the focus
    bool pergunta = false;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The checks of the row's values, in order, after the duplicate check.
RecusaParamSugestao ValidaParamSugestaoCompras(const db::Dataset &row, bool margemConfirmada);

// Whether the company's branch already has a row other than the one being edited
// (`filialOriginal` its branch as read; -1 for a new row).
bool FilialPossuiParametros(db::Database &db, int empresa, int filial, int filialOriginal);

// Checks and saves the row of the dataset (inserting or editing) of the company: the
// duplicate check ("Filial informada já possui cadastro de parâmetros! Impossível
// continuar..."), the value checks, the creation or alteration stamp with the user and the
// server's time, and the post, in one transaction. A refusal changes nothing and leaves the
// row as it was being edited.
RecusaParamSugestao GravaParamSugestaoCompras(db::Database &db, db::Dataset &row, int empresa,
                                              const QString &usuario, bool margemConfirmada);

} // namespace tarvo::purchasing

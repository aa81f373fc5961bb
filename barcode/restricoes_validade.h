#pragma once

// Customers' validity restrictions: the least share of shelf life a product, a manufacturer's
// products or a product class must still have when delivered to the customer. A restriction and
// its items are saved and deleted together.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct ItemRestricaoValidade {
    int codigo = 0;
    double percMin = 0;
};

struct GravacaoRestricaoValidade {
    int empresa = 0;
    int codCli = 0;
    int tipo = 0; // 0 product, 1 manufacturer, 2 class
    bool novo = true;
    bool ativo = true;
    QList<ItemRestricaoValidade> itens; // the whole list, which replaces the stored one
    int usuario = 0;
    QString apelidoUsuario;
};

// The refusal of one item: no code ("Informe o produto!" / "Informe o fabricante!" / "Informe a
// classe!"), a percentage not above zero, or a code another item has ("Produto já cadastrado
// para este cliente!" …); empty when the item may be taken.
QString RecusaItemRestricaoValidade(int tipo, const ItemRestricaoValidade &item,
                                    const QList<ItemRestricaoValidade> &outros);

// Checks and saves the restriction with its items in one transaction. Returns "Informe o
// cliente!", "Informe ao menos um item para restrição de validade!", an item's refusal, or
// "Restrição de validade já cadastrada para este cliente e tipo!" for a second one of the same
// customer and type; empty when saved. Throws tarvo::Error without the right (menu 1, item 4 of
// "ZodeZev").
QString GravaRestricaoValidade(db::Database &db, const GravacaoRestricaoValidade &gravacao);

// Deletes the restriction and its items, after checking the right to delete.
void ExcluiRestricaoValidade(db::Database &db, int empresa, int codCli, int tipo, int usuario);

} // namespace tarvo::barcode

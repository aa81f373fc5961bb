#pragma once

// The rules of the similar-products register: similarity groups of the company
// (CE_SIMILARIDADE_MESTRE) and their products (CE_SIMILARIDADE_ITEM). The only kind offered is
// the pricing group ('0'), and a product belongs to one pricing group of the company at most.
//
// A group and its products are written in one transaction: a failure on any product leaves no
// group; deleting a group deletes its products with it. A new group's code is the highest of
// the whole table plus one, reserved in the save.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The product data the item list shows ("PRODUTO NÃO ENCONTRADO" and empty units, quantities 0
// for a product that no longer exists).
struct ProdutoSimilar {
    bool existe = false;
    QString descricao;
    QString codBarras;
    QString unidade;
    QString unidadeFator;
    double qtdFator = 0;
    QString unidadeCaixa;
    double qtdCaixa = 0;
};
ProdutoSimilar LeProdutoSimilar(db::Database &db, int empresa, int produto);

struct ItemSimilaridade {
    int produto = 0;
    QDateTime inclusao;
    int usuario = 0;
    QString nomeUsuario;
};

struct Similaridade {
    int empresa = 0;
    int codigo = 0; // 0 on a new group: given by the save
    QString descricao;
    QString tipo = QStringLiteral("0");
    QList<ItemSimilaridade> itens;
};

// The group's items as stored.
QList<ItemSimilaridade> CarregaItensSimilaridade(db::Database &db, int empresa, int codigo);

// Empty when the product may join the group: "Produto não cadastrado!", "Produto já
// adicionado!" (already in the group's list), "Produto já adicionado a outra similaridade do tipo
// precificação!" (in another pricing group of the company).
QString ValidaInclusaoProduto(db::Database &db, const Similaridade &grupo, int produto);

// "Informe a Descrição da Similaridade!", "Adicione ao menos um produto ao grupo de
// Similaridade!", or empty.
QString ValidaSimilaridade(const Similaridade &grupo);

// Checks and writes the group and its products in one transaction (joining an open one): the
// header with the user's and server's stamps of the insert or the change, then the products
// removed, then those added with their inclusion stamps. Each product is checked again under
// the lock of its row, so two workstations cannot put it in two pricing groups. A refusal rolls
// back everything (a new group is not left without its products). `grupo.codigo` is set.
QString SalvaSimilaridade(db::Database &db, Similaridade &grupo, bool inserindo, int usuario,
                          const QString &nomeUsuario);

// Deletes the group and its products in one transaction.
void ExcluiSimilaridade(db::Database &db, int empresa, int codigo);

enum class OpcaoSimilaridade { Codigo, Descricao, Produto };

struct ComandoSimilaridade {
    QString sql;
    QVariantList params;
};
// The company's groups; unless `todos`, those whose code or description equals the text or,
// with `semelhanca`, contains it, or that hold a product of that code. Ordered by code.
ComandoSimilaridade PesquisaSimilaridades(db::Database &db, int empresa, OpcaoSimilaridade opcao,
                                          const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::purchasing

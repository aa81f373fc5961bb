#pragma once

// "&Reiniciar Estoque" and "&Tabela (S/N)" of the product window's list page: they act on the
// product selected in the list without opening it (catalogue/product_stock_reset.h), then
// reopen the list on the same record and the branch stock grid below it. Without right item 17
// both buttons are hidden and disabled, and the handlers refuse to act, so no shortcut reaches
// them.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

class ProductStockResetActions : public QObject {
    Q_OBJECT
public:
    // `lista` is the product list (Tdm_est.adodtsProdutos); `estoqueFiliais` the branch stock
    // grid's dataset (Tdm_est.adodtsConsEstoqFil, parameters pcod_emp and pCOD_PROD) or null.
    ProductStockResetActions(db::Database &db, db::Dataset &lista, db::Dataset *estoqueFiliais,
                             QObject *parent = nullptr);

    int empresa = 0;
    QString apelido;
    // The workstation's clock of the inventory stamp.
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    // AjustaColunaCodigo of the list, run after each action whatever happened.
    std::function<void()> ajustaColunaCodigo;

    // VerificaPermissoesProduto item 17: shows and enables (or hides and disables) the buttons.
    void aplicaPermissao(bool permitido, QAbstractButton *btnReiniciarEstoque,
                         QAbstractButton *btnTabela);
    bool permitido() const { return permitido_; }

    // Both act only with the right, an open list holding a product; database errors are shown
    // and leave nothing written.
    void btnReiniciarEstoqueClick();
    void btnTabelaClick();

    // The branch-rows mark of "&Tabela (S/N)", set only while the switch runs.
    bool marcaFiliais() const { return marcaFiliais_; }

private:
    bool podeAgir() const;
    void reabreLista();
    void reabreEstoqueFiliais(int produto);

    db::Database &db_;
    db::Dataset &lista_;
    db::Dataset *estoqueFiliais_;
    bool permitido_ = false;
    bool marcaFiliais_ = false;
};

} // namespace tarvo::catalogue

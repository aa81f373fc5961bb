#pragma once

// "Adicionar/Excluir Itens do Inventário": a partial inventory's item list with each item's
// counting status; products are added through the picker (frm_get_itens_inventario.h) and
// ticked items deleted, only while the inventory is in counting cycle 1. "Ok" writes the list
// back into the count's items; nothing reaches the database until the count is saved.

#include "stock/conferencia_inventario.h"
#include "stock/inventory_item_selection.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmItensInventario : public QDialog {
    Q_OBJECT
public:
    TfrmItensInventario(db::Database &db, const stock::TRyInventId &id,
                        const QList<stock::ItemContagem> &items, const QStringList &goodsTypes,
                        QWidget *parent = nullptr);

    // True when closed with "Ok": the items are rewritten and the goods types handed back.
    static bool Executa(db::Database &db, const stock::TRyInventId &id,
                        QList<stock::ItemContagem> &items, QStringList &goodsTypes,
                        QWidget *parent = nullptr);

    // The picker: (first item, listed products, in/out goods types, out products) → OK.
    using Picker = std::function<bool(int, const QList<int> &, QStringList &,
                                      stock::TRyInventProductList &)>;
    void setPicker(Picker picker) { picker_ = std::move(picker); }

    void btnAdicionarClick();
    void btnExcluirClick();
    void btnOkClick();
    void LocalizaItem();
    void MarcaTodos(int mode); // 0 tick, 1 untick, 2 invert
    bool PermiteAlterarItens();
    bool ConfirmaExclusao();

    const QList<stock::ItemDaListaInventario> &linhas() const { return rows_; }
    const QStringList &tiposMercadoria() const { return goodsTypes_; }
    // The rewritten items, after "Ok".
    const QList<stock::ItemContagem> &itens() const { return written_; }

    QTableView *grdItens = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbDescricao = nullptr;
    QRadioButton *rdbEan = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnLimparFiltro = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnMarcarTodos = nullptr;
    QPushButton *btnDesmarcarTodos = nullptr;
    QPushButton *btnInverterSelecao = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void fillGrid();
    void readTicks();

    db::Database &db_;
    stock::TRyInventId id_;
    QList<stock::ItemContagem> items_;
    QList<stock::ItemContagem> written_;
    QList<stock::ItemDaListaInventario> rows_;
    QStringList goodsTypes_;
    QStandardItemModel *model_ = nullptr;
    Picker picker_;
};

} // namespace tarvo::inventory

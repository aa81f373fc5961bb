#pragma once

// "Seleção de Itens para Inclusão no Inventário": a search of the branch's stock products in
// which the clerk ticks those to add to a partial inventory. Products already listed, or
// listed in another open partial inventory of the company, are shown but cannot be ticked.

#include "stock/inventory_item_selection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmGetItensInventario : public QDialog {
    Q_OBJECT
public:
    TfrmGetItensInventario(db::Database &db, int company, int branch, int number, int firstItem,
                           const QList<int> &listed, const QStringList &goodsTypes,
                           QWidget *parent = nullptr);
    ~TfrmGetItensInventario() override;

    // Only with "Adicionar Itens" are the picked products and the goods types handed back.
    static bool Executa(db::Database &db, int company, int branch, int number, int firstItem,
                        const QList<int> &listed, QStringList &goodsTypes,
                        stock::TRyInventProductList &picked, QWidget *parent = nullptr);

    void PesquisaProdutos();
    void MarcaTodos(int mode); // 0 tick, 1 untick, 2 invert; untickable rows stay unticked
    void btnOkClick();
    const QList<stock::ProdutoParaInventario> &linhas() const { return rows_; }
    const stock::TRyInventProductList &escolhidos() const { return picked_; }
    QStringList tiposMercadoria() const;

    QLineEdit *edtPesquisa = nullptr;
    QComboBox *cbxModo = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodosRegistros = nullptr;
    QCheckBox *chkSaldoZerado = nullptr;
    TRyCheckCombo *cbxGrupos = nullptr;
    TRyCheckCombo *cbxClasses = nullptr;
    TRyCheckCombo *cbxFornecedores = nullptr;
    TRyCheckCombo *cbxFabricantes = nullptr;
    TRyCheckCombo *cbxTipoMercadoria = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *grdItens = nullptr;
    QPushButton *btnMarcarTodos = nullptr;
    QPushButton *btnDesmarcarTodos = nullptr;
    QPushButton *btnInverterSelecao = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    QWidget *buildFilters();
    void fillGrid();
    void readTicks();
    void itemChanged(QStandardItem *item);
    void applyAllRecords();

    db::Database &db_;
    stock::PesquisaItensInventario search_;
    int firstItem_;
    QList<stock::ProdutoParaInventario> rows_;
    stock::TRyInventProductList picked_;
    QStandardItemModel *model_ = nullptr;
    bool filling_ = false;
};

} // namespace tarvo::inventory

#pragma once

// ":: PCP - Pesquisa Pedidos em Carteira ::": the open orders of a sales plan's branch that hold
// a producible product and serve no other plan; the ticked orders' items become the plan's
// links.

#include "production/plano_vendas.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TfrmPCPPesqPedidosEmCarteira : public QDialog {
    Q_OBJECT
public:
    TfrmPCPPesqPedidosEmCarteira(db::Database &db, int filial, int codPlano,
                                 QWidget *parent = nullptr);

    void Pesquisar();
    void Adicionar();
    // The ticked orders' items, after "Adicionar"; empty when none were added.
    const QList<PedidoPlanoVendas> &Pedidos() const { return pedidos_; }
    const QHash<int, QString> &Descricoes() const { return descricoes_; }
    bool PedidosAdicionados() const { return adicionados_; }
    void MarcaPedido(int linha, bool marcado);

    TRyCheckCombo *cbTiposMovimento = nullptr;
    QRadioButton *rdbLote = nullptr;
    QRadioButton *rdbCliente = nullptr;
    QRadioButton *rdbEntrega = nullptr;
    QRadioButton *rdbPedido = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtCliente = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QCheckBox *ckbSelecionaTodos = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QTableWidget *grdItens = nullptr;

private:
    void mostraFiltro();
    void mostraItens();
    FiltroPedidosCarteira filtro(bool &algumTipo) const;

    db::Database &db_;
    int filial_;
    int codPlano_;
    QList<int> ordens_;
    QList<bool> marcados_;
    QList<PedidoPlanoVendas> itens_;
    QList<PedidoPlanoVendas> pedidos_;
    QHash<int, QString> descricoes_;
    bool adicionados_ = false;
};

} // namespace tarvo::production

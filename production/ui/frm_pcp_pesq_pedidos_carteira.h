#pragma once

// ":: PCP - Pesquisa Pedidos em Carteira ::": the open orders of a sales plan's branch that hold
// a producible product and serve no other plan; the ticked orders' items, shown under each
// order by its expand button, become the plan's links.

#include "production/plano_vendas.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::ui {
class ExpandableRows;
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
    ~TfrmPCPPesqPedidosEmCarteira() override;

    void Pesquisar();
    void Adicionar();
    // The ticked orders' items, after "Adicionar"; empty when none were added.
    const QList<PedidoPlanoVendas> &Pedidos() const { return pedidos_; }
    const QHash<int, QString> &Descricoes() const { return descricoes_; }
    bool PedidosAdicionados() const { return adicionados_; }
    void MarcaPedido(int linha, bool marcado);
    // The batch's and the customer's search buttons: a typed code is looked up (its itinerary
    // or name shown, or refused and cleared); an empty one opens the search.
    void EscolheLote();
    void EscolheCliente();
    // "Limpar": the movement types back to "000-TODOS" alone.
    void LimpaTiposMovimento();

    // The searches an empty code opens: the chosen code and its text, nullopt when none was
    // chosen. Set to the batch search and the customer lookup; tests replace them.
    using Busca = std::function<std::optional<std::pair<int, QString>>()>;
    Busca buscaLote;
    Busca buscaCliente;

    TRyCheckCombo *cbTiposMovimento = nullptr;
    QRadioButton *rdbLote = nullptr;
    QRadioButton *rdbCliente = nullptr;
    QRadioButton *rdbEntrega = nullptr;
    QRadioButton *rdbPedido = nullptr;
    QLineEdit *edtLote = nullptr;
    QToolButton *btnPesqLote = nullptr;
    QToolButton *btnLimpaLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtCliente = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QToolButton *btnLimpaCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QToolButton *btnLimpaTipos = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QCheckBox *ckbSelecionaTodos = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    ui::ExpandableRows *expPedidos = nullptr;

private:
    void montaFiltros(QWidget *filtros);
    void mostraFiltro();
    // The order's items, read-only, under its row.
    QWidget *itensDoPedido(int linha);
    // A typed code not looked up yet is looked up on leaving it, or on "Pesquisar".
    void confereLote();
    void confereCliente();
    FiltroPedidosCarteira filtro(bool &algumTipo) const;

    db::Database &db_;
    int filial_;
    int codPlano_;
    QList<int> ordens_;
    QList<bool> marcados_;
    QList<PedidoPlanoVendas> itens_;
    QLabel *lblA_ = nullptr;
    int loteEncontrado_ = 0;
    int clienteEncontrado_ = 0;
    QList<PedidoPlanoVendas> pedidos_;
    QHash<int, QString> descricoes_;
    bool adicionados_ = false;
};

} // namespace tarvo::production

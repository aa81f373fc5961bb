#pragma once

// ":: PCP - Plano de Vendas / Meta ::": a branch's sales goal for one parameter period, on the
// maintenance template. Products are typed, suggested from the branch's sales history or taken
// from the orders in portfolio; items and order links stay in the window until Salvar, which
// writes the whole plan through the sales-plan rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/plano_vendas.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPPlanoVendas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPPlanoVendas(QWidget *parent = nullptr);
    ~TfrmPCPPlanoVendas() override;

    static QString Caption(); // ":: PCP - Plano de Vendas / Meta ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The product line's search: the mode's checks, then the typed product with its suggestion.
    void EscolheProduto();
    void AdicionarProduto();
    void RemoverProduto();
    void EditarProduto();
    // "Selecionar Pedidos": the orders in portfolio of the plan's branch.
    void SelecionarPedidos();
    // The current plan's report in its synthetic layout; refused while the plan is edited.
    void actImprimirExecute();

    const PlanoVendas &plano() const { return plano_; }

    QAction *actImprimir = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dblcbParametro = nullptr;
    QLineEdit *dbePeriodo = nullptr;
    QComboBox *dbcSugestao = nullptr;
    QLabel *lblDataBase = nullptr;
    QDateEdit *dtpIniSug = nullptr;
    QDateEdit *dtpFimSug = nullptr;
    QLabel *lblMeses = nullptr;
    QLineEdit *dbeMeses = nullptr;
    QPushButton *btnSelecionarPedidos = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtUnid = nullptr;
    QLineEdit *edtQtd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnEditar = nullptr;
    QTableWidget *grdItens = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista();
    void carregaPlano();
    void carregaParametros();
    void arrumaSugestao();
    void mostraItens();
    void limpaProduto();
    bool editando() const;
    void leCabecalho();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    PlanoVendas plano_;
    std::optional<double> sugerida_;
    int editandoItem_ = -1;
};

} // namespace tarvo::production

#pragma once

// The purchase requisition window (":: Requisição de Compras ::") on the maintenance template:
// the company's requisitions with their search by number, requester, date, branch and status,
// and the detail page with the header and its lines. Nothing reaches the database before
// Salvar, which writes the header and its lines in one transaction through
// purchasing/requisicao_compra.h; Alterar and Excluir only at status 0.

#include "framework/ui/frm_temp_manut.h"
#include "purchasing/requisicao_compra.h"
#include "receipt/tdm_compras2.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmRequisicaoCompra : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmRequisicaoCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRequisicaoCompra() override;

    db::Dataset &requisicoes() { return dm_.adodtsRequisicao; }
    db::Dataset &itens() { return dm_.adodtsReq_Item; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void PesquisaRequisicoesRecentes();
    void btnPesquisarClick();
    void ckbTodosRegistrosClick();
    // Leaving "Filial" of a new requisition without a branch.
    void FilialExit();
    void btnInformacoesClick();

    // Lines.
    void AdicionaItemRequisicao();
    void AbreCentrosCustoFilial(int filial);
    bool ValidaProdutoRequisicao();
    void QtdeExit();
    void btnGravaItemClick();
    void btnExcluirItemClick();
    void EditaItemAtual();
    void AbreItensRequisicao();

    QRadioButton *rdbOpc4 = nullptr; // "Filial"
    QRadioButton *rdbOpc5 = nullptr; // "Status"
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;
    QComboBox *cbbStatus = nullptr;
    QPushButton *btnPesquisar = nullptr;

    QLineEdit *edtNumero = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtStatus = nullptr;
    QToolButton *btnInformacoes = nullptr;

    QGroupBox *grbItens = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesquisaProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dblckUnid = nullptr;
    QLineEdit *edtQtde = nullptr;
    QComboBox *dblckCodReduzido = nullptr;
    QComboBox *dblckCentroCusto = nullptr;
    QLineEdit *edtDias = nullptr;
    QComboBox *cbbQualidade = nullptr;
    QComboBox *cbbPrioridade = nullptr;
    QComboBox *cbbFinalidade = nullptr;
    QComboBox *cbbCotacao = nullptr;
    QLineEdit *edtObsItem = nullptr;
    QComboBox *cbbCancelaItem = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QPushButton *btnGravaItem = nullptr;
    QPushButton *btnIncluirItem = nullptr;
    QPushButton *btnExcluirItem = nullptr;
    QTableView *dbgItens = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPesquisa();
    void montaCabecalho();
    void montaItens();
    void montaListasItem(QWidget *pai, QGridLayout *grade);
    bool editando() const;
    void atualizaItensHabilitados();
    void limpaEditoresItem();
    void mostraItem();
    ItemRequisicao itemDigitado() const;
    void gravaNoDataset(const ItemRequisicao &item);
    QList<ItemRequisicao> itensDigitados();
    void focaCampo(CampoItem campo);
    void reabreNaRequisicao(int codReq);

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset filiais_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    UnidadesProduto produto_;
    int codProd_ = 0;
};

} // namespace tarvo::purchasing

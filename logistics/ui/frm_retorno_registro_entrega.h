#pragma once

// ":: Retorno do Registro de Entregas ::": the delivery registrations the load print created,
// keyed back from the sheets the stores filled: the checker and times, the answers to the
// layout's procedures and the products delivered short or wrong, all audited. Registrations are
// only changed or deleted here.

#include "commercial/ui/frm_registro_comercial.h"
#include "logistics/regras/retorno_registro_entrega.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo::logistics {

class TfrmRetornoRegistroEntrega : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmRetornoRegistroEntrega(QWidget *parent = nullptr);
    TfrmRetornoRegistroEntrega(db::Database &db, QWidget *parent);

    void FormShow() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;

    // The three search options the base does not have.
    void opcaoMudou();
    void btnPesquisarDataClick();
    // Tabs of the detail page: titles and lists read again when shown.
    void pgcRegistroChange();

    void btnEditarConfClick();
    void btnSalvarConfClick();
    void btnCancelarConfClick();
    void btnAdicionarNCClick();
    void btnEditarNCClick();
    void btnSalvarNCClick();
    void btnCancelarNCClick();
    void btnRemoverNCClick();
    // Leaving Produto: the product's description, or "Produto não cadastrado".
    bool edtProdutoExit();
    // "Pesquisar": the product lookup, not modal, at top 0 and left 10.
    void btnPesquisarProdutoClick();

    const QList<ConformidadeRegistro> &conformidades() const { return conformidades_; }
    const QList<NaoConformidadeRegistro> &naoConformidades() const { return naoConformidades_; }

    QRadioButton *rdbOpc4 = nullptr; // "Data Prevista"
    QRadioButton *rdbOpc5 = nullptr; // "Romaneio"
    QDateEdit *dtpPrevistaInicial = nullptr;
    QLabel *lblA = nullptr;
    QDateEdit *dtpPrevistaFinal = nullptr;
    QPushButton *btnPesquisarData = nullptr;

    QTabWidget *pgcRegistro = nullptr;
    QWidget *tbsInformacoes = nullptr;
    QWidget *tbsConforme = nullptr;
    QWidget *tbsNaoConforme = nullptr;

    QLineEdit *edtProcedimento = nullptr;
    QLineEdit *edtCodigoConf = nullptr;
    QLabel *lblColuna[3] = {};
    QLineEdit *edtColuna[3] = {};
    QPushButton *btnEditarConf = nullptr;
    QPushButton *btnSalvarConf = nullptr;
    QPushButton *btnCancelarConf = nullptr;
    QTableWidget *grdConformidades = nullptr;

    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtItem = nullptr;
    QLineEdit *edtQtdeNF = nullptr;
    QLineEdit *edtQtdeEntregue = nullptr;
    QLineEdit *edtConsideracoes = nullptr;
    QLineEdit *edtDescricaoProduto = nullptr;
    QPushButton *btnAdicionarNC = nullptr;
    QPushButton *btnEditarNC = nullptr;
    QPushButton *btnSalvarNC = nullptr;
    QPushButton *btnCancelarNC = nullptr;
    QPushButton *btnRemoverNC = nullptr;
    QPushButton *btnPesquisarProduto = nullptr;
    QTableWidget *grdNaoConformidades = nullptr;

public Q_SLOTS:
    // The product chosen in the lookup becomes the code of the row being edited.
    void produtoEscolhido(int codProd);

protected:
    void Pesquisar() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void antesDeExcluir() override;
    void aoExcluir() override;
    void registroMudou() override;

private:
    void montaAbas();
    ChaveRegistroEntrega chave();
    void carregaListas();
    void mostraTitulos();
    void preencheConformidades();
    void preencheNaoConformidades();
    void mostraConformidade();
    void mostraNaoConformidade();
    void habilitaBotoes();
    void descartaEdicoes();

    QList<ConformidadeRegistro> conformidades_;
    QList<NaoConformidadeRegistro> naoConformidades_;
    QStringList titulos_;
    int confEditando_ = -1; // the answer row in edit
    int ncEditando_ = -1;   // the non-conformity row in edit
    bool ncNova_ = false;   // ... which Adicionar appended
    int contador_ = 0;
    bool gravando_ = false;
    bool etapaPropria_ = false; // a step of the save threw its own message
    QString imagemAntes_;
    QString imagemExclusao_;
};

} // namespace tarvo::logistics

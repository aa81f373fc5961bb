#pragma once

// The sale kit window: the list of the company's kits and, on the detail page, one kit's
// components with their readjustment, quantity and sale value, the kit's cost, margin and sale
// value, and whether the kit goes to the point of sale. Component changes stay held until
// Salvar, which stores them in one transaction (stock/sale_kits.h holds the rules).
//
// The three grid editors (readjustment, quantity, sale value) are the line edits under the
// component grid; they edit the current component row.

#include "framework/ui/frm_temp_manut.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;
class TfrmArvoreProdutos;

class TfrmArvoreProdutos : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // est: the program's stock module; null: a module of its own on the main connection.
    explicit TfrmArvoreProdutos(Tdm_est *est = nullptr, QWidget *parent = nullptr);
    ~TfrmArvoreProdutos() override;

    static QString Caption(); // " :: Kits para Venda ::"
    Tdm_est &modulo() const { return *est_; }
    db::Dataset &mestre() const;
    db::Dataset &componentes() const;

    // --- Operations.
    void HabilitaArvoreSuperior(bool enabled);
    void PesquisaArvore(bool open);
    void SituacaoBotao(bool browsing);
    void HabilitaArvoreInferior(bool enabled);
    void CalculaTotaisKit();
    bool ValidaFilialComponentes();
    void AplicaEnviaPDV();

    // --- Handlers.
    void FormShow() override;
    void FormClose() override;
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void pgcPrincipalChangeKit();
    void ckbTodosRegistrosClickKit();
    void btnPesqMestreClick();
    void btnPesqComponenteClick();
    void dbedtCodMestreExit();
    void sbtMaisClick();
    void sbtMenosClick();
    void spbAtualizarCustoClick();
    // Keys of the editors; true when the key was handled (dropped or acted on).
    bool dbedtCodKeyPress(int key);
    void dbedtCodExit();
    bool edtReajusteKeyPress(int key);
    void edtReajusteExit();
    bool edtQtdKeyPress(int key);
    void edtQtdExit();
    bool edtVrVendaKeyPress(int key);
    void edtVrVendaExit();

    // --- Detail page: "Produto Mestre".
    QGroupBox *grpMestre = nullptr;
    QLineEdit *dbedtCodMestre = nullptr;
    QToolButton *btnPesqMestre = nullptr;
    QLineEdit *edtDescMestre = nullptr;
    // Totals.
    QLineEdit *edtVrCusto = nullptr;
    QLineEdit *edtLucro = nullptr;
    QLineEdit *edtVrVenda = nullptr;
    // Components.
    QTableView *dbgComponentes = nullptr;
    QLineEdit *edtReajuste = nullptr;
    QLineEdit *edtQtd = nullptr;
    QLineEdit *edtVrVendaItem = nullptr;
    QLineEdit *dbedtCod = nullptr;
    QToolButton *btnPesqComponente = nullptr;
    QLineEdit *edtDescComponente = nullptr;
    QToolButton *sbtMais = nullptr;
    QToolButton *sbtMenos = nullptr;
    QToolButton *spbAtualizarCusto = nullptr;
    QGroupBox *rdgEnviaPDV = nullptr;
    QRadioButton *rdbEnviaSim = nullptr;
    QRadioButton *rdbEnviaNao = nullptr;
    QLabel *lblUnidade = nullptr;

public Q_SLOTS:
    // The product lookup reports the product chosen (code and registered cost); applied when
    // the window is active again.
    void ProdutoEscolhidoNaConsulta(int codProd, double vrCompra);

protected:
    void Pesquisar() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void rebindActions();
    bool kitEditando() const;
    bool componenteEditando() const;
    int empresa() const;
    void abreLista(bool todos);
    void reabreLista();
    void abreComponentes(int kit);
    void mostraComponente();
    void mostraMestre();
    void habilitaEditores();
    void editaLinha();
    void escreveNumero(const QString &field, const QString &text);
    void voltaParaLista(const QString &status);
    void abreConsulta();
    // Runs a handler triggered by leaving an edit, never twice at once (a message box takes
    // the focus away again).
    template <typename F> void aoSair(F handler);

    std::unique_ptr<Tdm_est> proprio_;
    Tdm_est *est_ = nullptr;
    db::DatasetModel *componentesModel_ = nullptr;
    bool saindo_ = false;
    bool trocandoPagina_ = false;
    int recNoLista_ = 0;
    int kitCarregado_ = -1; // the kit whose components are open
    int escolhido_ = 0;
    double custoEscolhido_ = 0;
};

} // namespace tarvo::stock

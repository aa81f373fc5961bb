#pragma once

// ":: Precificação ::": the items of stock entries waiting for pricing. For the current item the
// buyer starts the pricing ("Alterar Custo"), sets the product's new cost, margin and standard
// price and adjusts the product's staged price in every list, then saves it (the item waits for
// the finalisation) or cancels. "Imp.Alterações/Finalizar" applies every saved pricing of the
// company and previews the shelf labels and the change report. The rules live in
// pricing/precificacao.h and pricing/estagio_precos.h; this window only drives them.

#include "framework/core/messages.h"
#include "pricing/estagio_precos.h"
#include "pricing/precificacao.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::pricing {

class ColunasGrade;

class TF_alteraprecoII : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TF_alteraprecoII(QWidget *parent = nullptr);
    TF_alteraprecoII(db::Database &db, QWidget *parent = nullptr);
    ~TF_alteraprecoII() override;

    // The cost simulator, opened modally for the product being priced: product, the item's ICMS
    // rate, "Por Fora", "Custo sem ST" and "Valor ST". Set by the registration of the windows;
    // unset, the button tells that the routine is not available.
    static std::function<void(int produto, double aliqIcms, bool stPorFora, double custoSemSt,
                              double valorSt, QWidget *parent)>
        abreSimulador;
    // The tax calculator for a product (0: none), modally; default TfrmCalculadoraImpostos::Abre.
    std::function<void(int produto)> abreCalculadora;

    // Reopens the live list items of the product being shown (nothing without a product).
    void BuscaLista();
    // Loads the product of the current item (nothing when the list is empty).
    void CarregaProdutoEntrada();

    void bbAlterarClick();
    void bbsalvarClick();
    void bbCancelarClick();
    void bbFinalizarClick();
    void btnFormacaoVendaClick();
    void SpeedButton1Click();
    void btnCalculoCustoMedioClick();
    void rdgTipoSTClick();
    // Field exits of the cost, margin and sale price.
    void DBEdit1Exit();
    void DBEdit3Exit();
    void DBEdit4Exit();

    // True while a product is being priced (the editing state).
    bool editando() const { return editando_; }
    bool stPorFora() const;
    // The values being edited.
    double custo() const { return custo_; }
    double lucro() const { return lucro_; }
    double venda() const { return venda_; }

    db::Dataset &itens() { return *itens_; }
    db::Dataset &produto() { return *produto_; }
    EstagioListasPreco &estagio() { return *estagio_; }
    db::Dataset &listasVivas() { return *vivas_; }
    db::Dataset &faixasVivas() { return *vivasFaixas_; }
    const ParametrosPrecificacao &parametros() const { return param_; }
    // The similar products of the product being priced (price change III only): SELEC ("S"
    // takes the pricing), COD_PROD, DESCRICAO, PROCODBAR, FLAG_C_ENTRADA, COD_EMP, COD_SIMIL,
    // TIPO.
    db::Dataset &similares() { return *similares_; }

    QTableView *DBGrid1 = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLabel *lblCusto = nullptr;
    QLineEdit *DBEdit1 = nullptr; // cost
    QLabel *lblMargem = nullptr;
    QLineEdit *DBEdit3 = nullptr; // margin
    QLineEdit *DBEdit4 = nullptr; // standard sale price
    QLineEdit *edtEstqAnterior = nullptr;
    QLineEdit *edtQtCompra = nullptr;
    QLineEdit *edtDtUltCompra = nullptr;
    QLineEdit *edtEstqAtual = nullptr;
    QLineEdit *Edit1 = nullptr; // previous sale price
    QLineEdit *Edit2 = nullptr; // previous cost
    QGroupBox *rdgTipoST = nullptr;
    QButtonGroup *rdgTipoSTItens = nullptr; // 0 "Por Dentro", 1 "Por Fora"
    QLabel *lblCustoSST = nullptr;
    QLineEdit *edtCustoSST = nullptr;
    QLabel *lblValorST = nullptr;
    QLineEdit *edtValorST = nullptr;
    QTableView *wwdbgrdListas = nullptr;
    QTableView *wwdbgrdPromCrit = nullptr;
    QComboBox *cbbListaPreco = nullptr; // "Lista Preço": blank, then the lists in force
    QComboBox *cbbFilial = nullptr;
    QGroupBox *rdgTipoImpressao = nullptr;
    QButtonGroup *rdgTipoImpressaoItens = nullptr; // 0 "Resumido", 1 "Completo"
    QGroupBox *rdgFormatacao = nullptr;
    QButtonGroup *rdgFormatacaoItens = nullptr; // 0 "Argox", 1 "Padrão"
    QSpinBox *spnCasasDecimais = nullptr;       // hidden: decimals of the item texts (2 to 4)
    QPushButton *bbAlterar = nullptr;
    QPushButton *bbsalvar = nullptr;
    QPushButton *bbCancelar = nullptr;
    QPushButton *bbFinalizar = nullptr;
    QPushButton *btnFormacaoVenda = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnCalculoCustoMedio = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *bbFechar = nullptr;
    // Price change III: "Produtos - Similaridade Precificação" and its count.
    QGroupBox *grpSimilares = nullptr;
    QTableView *DBGridSimilares = nullptr;
    QLabel *lblQtdSimilares = nullptr;

protected:
    // `comSimilares`: the price change III window, which also carries the pricing to the
    // product's similar products and asks again about items priced before.
    TF_alteraprecoII(db::Database &db, bool comSimilares, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    void montaProduto(QVBoxLayout *raiz);
    QGroupBox *montaImpressao();
    void montaListas(QVBoxLayout *raiz, QGroupBox *impressao);
    void montaBotoes(QVBoxLayout *raiz);
    void montaCasasDecimais();
    void montaGrades();
    void FormCreate();
    void FormShow();
    void abreItens();
    void mostraProduto();
    void limpaProduto();
    void mostraValores();
    void mostraItem();
    void navegando();
    void gradesVivas();
    void gradesEstagio();
    void abreFaixasVivas();
    void iniciaAlteracaoCusto();
    void retiraItem();
    void preencheST();
    void recalculaMargem();
    void recalculaListas();
    void saiuDoCampo(QLineEdit *campo);
    void listaAlterada(const QString &campo);
    void faixaAlterada(const QString &campo);
    void teclaGrade(QTableView *grade, int tecla, bool &consumida);
    void montaSimilares(QHBoxLayout *linha);
    void CarregaSimilares();
    void escondeSimilares();
    void alternaSelecao();
    void marcaTodosSimilares();
    MessageButton perguntaAlteracao();
    QList<SimilarGravacao> similaresEscolhidos();
    void mensagemSimples(const QString &texto);
    void previa(const ImpressaoPrecificacao &impressao);
    double valorCampo(const QLineEdit *campo) const;
    int empresa() const;
    QString usuario() const;
    int produtoItem() const;

    db::Database &db_;
    const bool comSimilares_;
    ParametrosPrecificacao param_;
    std::unique_ptr<db::Dataset> itens_;
    std::unique_ptr<db::Dataset> produto_;
    std::unique_ptr<db::Dataset> vivas_;
    std::unique_ptr<db::Dataset> vivasFaixas_;
    std::unique_ptr<EstagioListasPreco> estagio_;
    std::unique_ptr<db::Dataset> similares_;
    db::DatasetModel *itensFonte_ = nullptr;
    db::DatasetModel *listasFonte_ = nullptr;
    db::DatasetModel *faixasFonte_ = nullptr;
    ColunasGrade *itensModelo_ = nullptr;
    ColunasGrade *listasModelo_ = nullptr;
    ColunasGrade *faixasModelo_ = nullptr;
    db::DatasetModel *similaresFonte_ = nullptr;
    ColunasGrade *similaresModelo_ = nullptr;
    bool marcaTodos_ = false; // the next click on "#" ticks every row
    bool editando_ = false;
    bool mostrado_ = false;
    bool carregando_ = false;
    double custo_ = 0;
    double lucro_ = 0;
    double venda_ = 0;
    double custoAntigo_ = 0;
};

} // namespace tarvo::pricing

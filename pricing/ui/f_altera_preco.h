#pragma once

// ":: Precificação ::": the items of goods entries waiting for pricing. For the current item
// the buyer takes the entry's cost over into the product and sets its margin or sale price
// ("Alterar Custo", "Salvar"), or only registers the purchase date; a product with children is
// followed by its master panel, where each child takes the master's cost. "Imp.Alterações/
// Finalizar" applies the saved prices and previews the labels and the change report. The rules
// live in pricing/precificacao_entradas.h; this window only drives them.

#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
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

struct ImpressaoPrecificacao;
class ColunasEntrada;

class TF_alterapreco : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TF_alterapreco(QWidget *parent = nullptr);
    explicit TF_alterapreco(db::Database &db, QWidget *parent = nullptr);
    ~TF_alterapreco() override;

    // Reloads the pending items (or nothing shown when empty) and positions the product.
    void CarregaLista();
    // Opens the product of the current row; nothing on an empty list.
    void PosicionaProduto();
    // Enter in a grid or "Alterar Custo".
    void PrepararAlterarCusto();
    void bbsalvarClick();
    void bbFinalizarClick();
    void btnFormacaoVendaClick();
    void rdgTipoSTClick();
    // Leaving the cost, margin and sale price edits.
    void DBEdit1Exit();
    void DBEdit3Exit();
    void DBEdit4Exit();
    // Esc in the child grid: back to the pending items.
    void SaiPainelMestre();

    db::Dataset &itens() { return *itens_; }
    db::Dataset &filhos() { return *filhos_; }
    db::Dataset &produto() { return *produto_; }
    int CodProdutoMestre() const { return codProdutoMestre_; }
    double CustoMestreComST() const { return custoMestreComSt_; }
    bool emEdicao() const;
    bool stPorFora() const;

    QTableView *DBGrid1 = nullptr;
    QGroupBox *pnlMestre = nullptr;
    QLabel *lblMestreDescricao = nullptr;
    QLabel *lblMestreData = nullptr;
    QLabel *lblMestreVrST = nullptr;
    QLabel *lblMestreVr = nullptr;
    QLabel *lblFilhoDescricao = nullptr;
    QTableView *DBGridFilhos = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *DBEdit1 = nullptr; // "Custo Anterior" (VR_COMPRA)
    QLabel *lblMargem = nullptr;
    QLineEdit *DBEdit3 = nullptr; // margin (LUCRO)
    QLineEdit *DBEdit4 = nullptr; // "Vr. Venda"
    QGroupBox *rdgTipoST = nullptr;
    QButtonGroup *rdgTipoSTItens = nullptr; // 0 "Por Dentro", 1 "Por Fora"
    QLabel *lblCustoSST = nullptr;
    QLineEdit *edtCustoSST = nullptr;
    QLabel *lblValorST = nullptr;
    QLineEdit *edtValorST = nullptr;
    QLineEdit *edtEstqAnterior = nullptr;
    QLineEdit *edtQtCompra = nullptr;
    QLineEdit *edtDtUltCompra = nullptr;
    QLineEdit *edtEstqAtual = nullptr;
    QLineEdit *Edit1 = nullptr; // "Vr.Anterior"
    QPushButton *bbAlterar = nullptr;
    QPushButton *bbsalvar = nullptr;
    QPushButton *bbFinalizar = nullptr;
    QPushButton *bbFechar = nullptr;
    QPushButton *btnFormacaoVenda = nullptr;
    QButtonGroup *rdgTipoImpressaoItens = nullptr; // 0 "Resumido", 1 "Completo"
    QButtonGroup *rdgFormatacaoItens = nullptr;    // 0 "Argox", 1 "Padrão"
    QCheckBox *chkSomenteAlterados = nullptr;
    QCheckBox *chkAtualizacaoII = nullptr;
    QSpinBox *spnCasasDecimais = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    void montaPainelMestre(QVBoxLayout *raiz);
    void montaProduto(QVBoxLayout *raiz);
    void montaRodape(QVBoxLayout *raiz);
    void montaGrades();
    void mostraProduto();
    void limpaProduto();
    void preencheST();
    void opcaoLista();
    void iniciaEdicao(double custo);
    void mensagemSimples(const QString &texto);
    void previa(const ImpressaoPrecificacao &impressao);
    double valorCampo(const QLineEdit *campo) const;
    void poeCampo(const QLineEdit *campo, const char *coluna);
    int empresa() const;
    int produtoLinha() const;
    bool noPainelMestre() const;

    db::Database &db_;
    std::unique_ptr<db::Dataset> itens_;
    std::unique_ptr<db::Dataset> filhos_;
    std::unique_ptr<db::Dataset> produto_;
    db::DatasetModel *itensFonte_ = nullptr;
    db::DatasetModel *filhosFonte_ = nullptr;
    ColunasEntrada *itensModelo_ = nullptr;
    ColunasEntrada *filhosModelo_ = nullptr;
    int tipoCalc_ = 0;
    int casasCusto_ = 2;
    int codProdutoMestre_ = 0;
    double custoMestreComSt_ = 0;
};

} // namespace tarvo::pricing

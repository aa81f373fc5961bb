#pragma once

// ":: PCP - Árvore de Produtos / Formulação ::": a master product's formula on the maintenance
// template, its inputs and labels held in the window until Salvar, which writes tree, inputs and
// labels through the tree rules in one transaction.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/arvore_produtos.h"

#include <QHash>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPArvoreFormul : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPArvoreFormul(QWidget *parent = nullptr);
    ~TfrmPCPArvoreFormul() override;

    static QString Caption(); // ":: PCP - Árvore de Produtos / Formulação ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCopiarExecute();
    // The company's trees with their inputs, as the list is searched, previewed.
    void actImprimirExecute();
    // Leaving the master's code: a product of the branch's posts.
    void EscolheMestre();
    // The input line's search: checks, then the typed product.
    void EscolheInsumo();
    void AdicionarInsumo();
    void RemoverInsumo();
    void EditarInsumo();
    void AdicionarEtiqueta();
    void RemoverEtiqueta();

    const QList<InsumoArvore> &insumos() const { return insumos_; }

    QAction *actCopiar = nullptr;
    QAction *actImprimir = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *dbeDescProd = nullptr;
    QLineEdit *dbeUnid = nullptr;
    QLineEdit *dbeQtd = nullptr;
    QLineEdit *dbePerda = nullptr;
    QLineEdit *dbeDescPosto = nullptr;
    QComboBox *dbcTipo = nullptr;
    QComboBox *dbcProdFinal = nullptr;
    QLineEdit *edtCodInsumo = nullptr;
    QToolButton *btnPesqInsumo = nullptr;
    QLineEdit *edtDescInsumo = nullptr;
    QLineEdit *edtTipoInsumo = nullptr;
    QLineEdit *edtUnidInsumo = nullptr;
    QLineEdit *edtQtdInsumo = nullptr;
    QLineEdit *edtPerdaInsumo = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnEditar = nullptr;
    QLabel *lblItens = nullptr;
    QTableWidget *grdItens = nullptr;
    QComboBox *cbLayouts = nullptr;
    QPushButton *btnAdicionarEtiqueta = nullptr;
    QPushButton *btnRemoverEtiqueta = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    QPlainTextEdit *mmTextoAux1 = nullptr;
    QPlainTextEdit *mmTextoAux2 = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    QWidget *montaItens(QWidget *pai);
    QWidget *montaEtiquetas(QWidget *pai);
    void abreLista(bool todos);
    void carregaFilhos();
    void mostraItens();
    void mostraEtiquetas();
    void limpaLinhaInsumo();
    void abreBuscaMestre();
    bool editando() const;

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QList<InsumoArvore> insumos_;
    QHash<int, QString> descricoes_;
    QHash<int, QString> tipos_;
    QList<int> etiquetas_;
    int editandoInsumo_ = -1;
};

} // namespace tarvo::production

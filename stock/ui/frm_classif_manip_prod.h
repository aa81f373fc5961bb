#pragma once

// The classification window (":: Classificação/Manipulação de Produtos :: "): the current
// company's classification controls on the maintenance template, the detail page with the
// products taken out ("(-) Negativa Estoque") and put in ("(+) Positiva Estoque") held in the
// window until the save, "Processar", the warehouse labels read for a Block K control with
// labels, the print and the K270 correction. What each action does to the database lives in
// stock/classification.h and stock/classification_labels.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "stock/classification_search.h"
#include "stock/classification_types.h"

#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo {
class Error;
}

namespace tarvo::stock {

class ClassificacaoRecusada;

class TfrmClassifManipProd : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmClassifManipProd(db::Database &db, QWidget *parent = nullptr);
    ~TfrmClassifManipProd() override;

    static QString Caption();

    // The product lookup of "Adicionar Produto": the chosen code, 0 when none was chosen. By
    // default the stock module's product lookup, shown modally.
    void setEscolheProduto(std::function<int()> chooser) { escolheProduto_ = std::move(chooser); }
    // Opens the K270 correction of (company, branch, control) modally. By default
    // TfrmCorrecaoClassifManip after its CarregaCorrecao.
    void setAbreCorrecao(std::function<void(int, int, int)> opener)
    {
        abreCorrecao_ = std::move(opener);
    }
    // Shows the print of (company, control). By default the report in its preview.
    void setMostraImpressao(std::function<void(int, int)> preview)
    {
        mostraImpressao_ = std::move(preview);
    }
    // Prints the new labels of a control with the branch's label model. By default the label
    // printing of stock/classification_labels.h.
    void setImprimeEtiquetas(std::function<void(const ControleClassificacao &)> printer)
    {
        imprimeEtiquetas_ = std::move(printer);
    }

    db::Dataset &lista() { return lista_; }
    const ControleClassificacao &atual() const { return atual_; }
    bool editando() const { return editando_; }
    bool modoEtiqueta() const { return modoEtiqueta_; }
    double saldo() const { return saldo_; }
    const QString &blocoK() const { return blocoK_; }
    // The search the list page would run now.
    FiltroClassificacao filtroAtual(bool filtrar) const;

    // --- Published handlers.
    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actSalvarExecute();
    void actImprimirExecute();
    void pgcPrincipalChange();
    void rdbOpc1Click();
    void rdbOpc2Click();
    void rdbOpc3Click();
    void edtTxtPesquisaKeyUp(int key);
    // false: the character is refused (the control box takes digits only).
    static bool edtTxtPesquisaKeyPress(QChar key);
    void sbtPesqPorDataClick();
    void ckbTodosRegistrosClick();
    void wwrdgStatusChange();
    void btnAddProdNegativaClick();
    void btnAddProdPositivaClick();
    void btnRemoveProdNegativaClick();
    void btnRemoveProdPositivaClick();
    // Leaving a column of the current row of a grid.
    void wwdbgNegativaEstoqueColExit();
    void wwdbgPositivaEstoqueColExit();
    // false: the key is refused in the grid's current column (quantity: digits, comma and
    // backspace only).
    bool wwdbgNegativaEstoqueKeyPress(QChar key) const;
    bool wwdbgPositivaEstoqueKeyPress(QChar key) const;
    void btnProcessarClick();
    void adodtsClassifManipProdCOD_DIVChange();
    void dblckcbbFilialExit();
    void btnAjudaClassificacaoClick();
    void cxbtnK270Click();
    // Labels.
    void edtProCodBarKeyDown(int key);
    void btnImprimirClick();
    void btnExpandNegBeforeExpand();
    void btnExpandNegAfterCollapse();

    // --- Window operations.
    void Pesquisa(bool filtrar);
    void ExibeFiltroPesquisa(OpcaoPesquisaClassificacao opcao);
    void AdicionaProduto(bool negativo);
    void CalculaSaldo();
    void HabilitaBotaoK270();
    void OcultaEtiquetas();
    void HabilitaEtiquetas();
    // Offers the control's new labels for printing with the branch's label model.
    void ImprimeEtiquetas(const ControleClassificacao &controle);

    // --- List page.
    QDateEdit *dtpInicio = nullptr;
    QLabel *lblA = nullptr;
    QDateEdit *dtpFim = nullptr;
    QToolButton *sbtPesqPorData = nullptr;
    QComboBox *wwrdgStatus = nullptr;

    // --- Detail page.
    QGroupBox *grbControle = nullptr;
    QComboBox *dblckcbbFilial = nullptr;
    QLineEdit *edtControle = nullptr;
    QLineEdit *edtStatus = nullptr;
    QLineEdit *edtDataProcessamento = nullptr;
    QGroupBox *grbNegativa = nullptr;
    QPushButton *btnAddProdNegativa = nullptr;
    QPushButton *btnRemoveProdNegativa = nullptr;
    QTableWidget *wwdbgNegativaEstoque = nullptr;
    QTableWidget *wwdbgEtiquetasNegativas = nullptr; // the labels of the current negative item
    QGroupBox *grbPositiva = nullptr;
    QPushButton *btnAddProdPositiva = nullptr;
    QPushButton *btnRemoveProdPositiva = nullptr;
    QTableWidget *wwdbgPositivaEstoque = nullptr;
    QPushButton *btnAjudaClassificacao = nullptr;
    QLabel *lblSaldoMovimentar = nullptr;
    QLabel *lblSaldo = nullptr;
    QPushButton *btnProcessar = nullptr;
    QLabel *lblEtiqueta = nullptr;
    QLineEdit *edtProCodBar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *cxbtnK270 = nullptr;
    QGroupBox *grbCadastro = nullptr;
    QLineEdit *edtUsuarioCad = nullptr;
    QLineEdit *edtDataCad = nullptr;
    QGroupBox *grbAlteracao = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QLineEdit *edtDataAlt = nullptr;
    QAction *actImprimir = nullptr;

    // Grid columns.
    enum Coluna {
        ColExpand,
        ColCodigo,
        ColDescricao,
        ColFilial,
        ColEstoque,
        ColQuantidade,
        ColUnid,
        ColFator
    };

protected:
    void Pesquisar() override;

private:
    void buildList();
    void buildDetail();
    QTableWidget *buildGrid(QWidget *parent, const char *name, bool positive);
    void rebindActions();
    int empresa() const;
    QString apelido() const;
    int controleAtual() const;
    void carregaFiliais();
    QString textoFilial(int branch) const;
    void carregaControleAtual();
    void mostraControle();
    void mostraItens();
    void mostraGrade(QTableWidget *grid, const QList<ItemClassificacao> &items, bool positive);
    void mostraEtiquetasNegativas();
    void leGrade(QTableWidget *grid, int row, int column);
    void gradesEditaveis(bool editable);
    void habilitaFilialControle();
    void sairDaEdicao(const QString &status);
    void mostraRecusa(const ClassificacaoRecusada &refusal);
    void removeItemNegativo(int row);
    void colExit(bool negativo);
    void reabreLista(int keep);
    bool etiquetasAtivas() const;
    bool isEditingList() const;
    void paginaMudou();

    db::Database &db_;
    db::Dataset lista_;
    ControleClassificacao atual_;
    bool editando_ = false;
    bool modoEtiqueta_ = false;
    bool preenchendo_ = false;
    bool expandido_ = false;
    QString blocoK_ = QStringLiteral("N");
    int tipoMov_ = 0;
    double saldo_ = 0;
    QList<QPair<int, QString>> filiais_;
    std::function<int()> escolheProduto_;
    std::function<void(int, int, int)> abreCorrecao_;
    std::function<void(int, int)> mostraImpressao_;
    std::function<void(const ControleClassificacao &)> imprimeEtiquetas_;
};

} // namespace tarvo::stock

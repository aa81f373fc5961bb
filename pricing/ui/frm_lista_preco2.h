#pragma once

// ":: Lista de Preço ::": the price-list register on the maintenance template, over the price
// list datasets of the sales data module. The detail page holds the list's header and three
// tabs: "Produto" (the items, with Criar, Reajustar and Atualizar), "Prom. Critério Qtd." (the
// current item's quantity ranges) and "Mais Dados - Lista" (the weight). Items and ranges stay
// in the window until Salvar writes header, items, ranges and weight in one transaction; the
// rules are in pricing/price_list.h.

#include "framework/ui/frm_temp_manut.h"
#include "pricing/price_list.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo {
class TRyGridTitleOrderController;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::pricing {

class TF_tabProd;

class TfrmListaPreco2 : public ui::TfrmTempManut {
    Q_OBJECT
    // The product lookup reads these from the open window to narrow its search.
    Q_PROPERTY(int FiltroClasse READ FiltroClasse)
    Q_PROPERTY(int FiltroGrupo READ FiltroGrupo)
    Q_PROPERTY(int FiltroFabricante READ FiltroFabricante)
public:
    // On the program's sales module; with none, a module of its own on the main connection.
    explicit TfrmListaPreco2(sales::Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TfrmListaPreco2() override;

    sales::Tdm_venda &modulo() const { return *venda_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnIncluirItemClick();
    void btnExcluirItemClick();
    void btnSalvarItemClick();
    void btnCriarClick();
    void btnReajusteClick();
    void btnAtualizarClick();
    void btnFiltrarClick();
    void btnMaisFaixaClick();
    void btnMenosFaixaClick();
    // The field exits of the item's price fields.
    void dbePercLucroExit();
    void dbeVrVendaExit();
    void dbeDescMaxExit();

    // The chosen class, group and maker (0: none).
    int FiltroClasse() const;
    int FiltroGrupo() const;
    int FiltroFabricante() const;

    // In franchise mode the list's prices are the head office's: the item buttons, validity,
    // active flag and default readjustment and discount stay locked while a list is shown or
    // altered, and so do the prices of items whose product may not change its price.
    bool franquia() const { return franquia_; }
    void AplicaRestricaoFranquia();
    void AplicaRestricaoProdutoFranquia();

    // Runs an options dialog modally; tests replace it to fill and confirm the dialog.
    std::function<void(QDialog &)> executaDialogo;
    // Shows the product lookup modally (centred) until it closes; tests replace it to search
    // and choose in it.
    std::function<void(TF_tabProd &)> executaPesquisa;
    // The five readjustment options.
    OpcoesReajuste Opcoes;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtAbreviacao = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QLineEdit *edtDtInicio = nullptr;
    QLineEdit *edtDtFinal = nullptr;
    QCheckBox *ckbIncAutProd = nullptr;
    QLineEdit *edtReajustePadrao = nullptr;
    QLineEdit *edtDescontoMaximo = nullptr;
    QLineEdit *edtComissao = nullptr;
    QLineEdit *edtComissaoMin = nullptr;
    QLineEdit *edtComissaoMax = nullptr;
    QCheckBox *ckbHabLstPda = nullptr;
    QCheckBox *ckbAtualizaProdutos = nullptr;
    QComboBox *cbbTipoAlteracao = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipoComissao = nullptr;
    QTabWidget *pgcProduto = nullptr;
    QWidget *tbsProduto = nullptr;
    QWidget *tbsPromCriterio = nullptr;
    QWidget *tbsMaisDados = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbGrupo = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QPushButton *btnIncluirItem = nullptr;
    QPushButton *btnExcluirItem = nullptr;
    QPushButton *btnSalvarItem = nullptr;
    QPushButton *btnCriar = nullptr;
    QPushButton *btnReajuste = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *dbeVrCustoAtual = nullptr;
    QLineEdit *dbePercLucro = nullptr;
    QLineEdit *dbeVrVenda = nullptr;
    QLineEdit *dbeDescMax = nullptr;
    QLineEdit *dbeVlrMin = nullptr;
    QLineEdit *dbeComissao = nullptr;
    QLineEdit *dbeComissaoMin = nullptr;
    QLineEdit *dbeComissaoMax = nullptr;
    QLineEdit *dbeObs = nullptr;
    QTableView *dbgItens = nullptr;
    QTableView *dbgFaixas = nullptr;
    QPushButton *btnMaisFaixa = nullptr;
    QPushButton *btnMenosFaixa = nullptr;
    QLineEdit *edtPeso = nullptr;

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void buildItems(QWidget *page);
    void buildRanges(QWidget *page);
    void rebindActions();
    void abreLista(const QString &texto, bool todos);
    void rotulaLista();
    void mostraCabecalho();
    void rotulaItens();
    void rotulaFaixas();
    void carregaItens();
    void mostraFaixasDoItem();
    void faixaEditada(const QString &campo);
    void botoesItem(bool incluir, bool excluir, bool criar, bool reajustar, bool atualizar,
                    bool filtrar);
    void AjustaCamposComissao();
    void inclusaoAutomatica();
    void paginaProduto();
    void incluiProduto(int produto);
    bool cabecalhoValido();
    int pesquisaProduto(int filial);
    void mostraItem();
    void cancelaItem();
    bool tecla(QObject *watched, QKeyEvent &key);
    void minimoFaixaInformado(double minimo);
    void focaCampo(CampoLista campo);
    void voltaPesquisa();
    ContextoLista contexto() const;
    FiltroProdutos filtro() const;
    bool editando() const;
    bool itemEditando() const;
    bool restrito() const;
    int empresa() const;
    QString usuario() const;

    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_ = nullptr;
    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    ui::DatasetEditorBinder *itemBinder_ = nullptr;
    db::DatasetModel *itensModel_ = nullptr;
    db::DatasetModel *faixasModel_ = nullptr;
    TRyGridTitleOrderController *ordemItens_ = nullptr;
    // The item fields whose typing puts the item into edit.
    QList<QObject *> camposItem_;
    bool franquia_ = false;
};

} // namespace tarvo::pricing

#pragma once

// ":: PCP - Apontamento de Produção e Perdas ::": what a post made and lost under a plan, each
// product with its inputs, edited in memory and written whole through the record rules;
// "Movimenta Estoque" saves and moves the record once in one call of the rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "logistics/impressao_etiquetas.h"
#include "production/apontamento_producao.h"

#include <QHash>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::production {

class TfrmPCPApontProducao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPApontProducao(QWidget *parent = nullptr);
    ~TfrmPCPApontProducao() override;

    static QString Caption(); // ":: PCP - Apontamento de Produção e Perdas ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actMovimentaEstoqueExecute();
    // The plan search; the chosen plan fills the header and clears the post.
    void EscolhePlano();
    // Takes the plan as the search's row would give it.
    void UsaPlano(int filial, int codPlanoProd, const QString &descricao);
    // The post search of the plan; choosing a post removes every item.
    void EscolhePosto();
    void UsaPosto(int codPosto, const QString &descricao);
    // The typed product code looked up among the post's products of the plan.
    void ProcuraProduto();
    void AdicionaProduto();
    void RemoveProduto();

    const ApontamentoProducao &apontamento() const { return ap_; }

    QLineEdit *dbeCodPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QLineEdit *dbeDescPlano = nullptr;
    QComboBox *cbxBlocoK = nullptr;
    QLineEdit *dbeCodApont = nullptr;
    QLineEdit *dbeFilial = nullptr;
    QLineEdit *dbeCodPosto = nullptr;
    QPushButton *btnPesqPosto = nullptr;
    QLineEdit *dbeDescPosto = nullptr;
    QLineEdit *dbeCodOp = nullptr;
    QLineEdit *dbeDescOp = nullptr;
    QDateEdit *dtpData = nullptr;
    QLineEdit *dbeDocumento = nullptr;
    QComboBox *cbxTipoLanc = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QLineEdit *edtLote = nullptr;
    QDateEdit *dtpFabricacao = nullptr;
    QDateEdit *dtpValidade = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnMovimentaEstoque = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdInsumos = nullptr;
    QDateEdit *dtpPesqIni = nullptr;
    QDateEdit *dtpPesqFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    // "Correção de Apontamento - K270": the record's correction, while the list is browsed.
    QPushButton *btnCorrecaoK270 = nullptr;
    void actCorrecaoApontamentoExecute();
    // "Imprimir AP x OP": the order against records print, the record's order filled in.
    QAction *actImprimirApXOp = nullptr;
    void actImprimirApXOpExecute();
    // "Vincular OP": the order search of the post, then VinculaOp.
    QPushButton *btnVincularOp = nullptr;
    void actVincularOpExecute();
    // Links the chosen order: its products at the post come with their inputs.
    void VinculaOp(int codOp);
    // "Lote ZodeZev": the record's warehouse receiving lot, once per record, then on request
    // the receiving window's labels.
    QAction *actLoteCodeBar = nullptr;
    void actLoteCodeBarExecute();
    // "Imprimir": each item's labels by its tree's layouts, once the record moved the stock.
    QPushButton *btnImprimir = nullptr;
    void actImprimirExecute();
    // Where the labels go (the screen preview by default).
    logistics::DestinosEtiqueta destinosEtiqueta;
    // The product search button: the typed code looked up, else the post's products of the
    // plan to tick; UsaProdutosEscolhidos takes what was ticked.
    QPushButton *btnPesqProd = nullptr;
    void PesquisaProduto();
    // One product goes into the product fields to be completed; several are each added.
    void UsaProdutosEscolhidos(const QList<int> &codigos);
    // "Editar" puts the current item's quantities in edit (a closed month refuses); while it
    // reads "Salvar" it posts the item.
    QPushButton *btnEditar = nullptr;
    void actEditarExecute();

protected:
    void Pesquisar() override;

private:
    void montaPesquisa();
    void montaDetalhe();
    QWidget *montaProduto();
    void ligaGrades();
    void abreLista();
    void carregaApontamento();
    void mostraCabecalho();
    void mostraItens();
    void mostraInsumos();
    void atualizaControles();
    void lePlano();
    void leCabecalho();
    bool editando() const;
    int itemAtual() const;
    void descreve(const QList<int> &produtos);
    void limpaProduto();
    void voltaParaLista(int codApont, const QString &status);

    db::Dataset dados_;
    ApontamentoProducao ap_;
    QHash<int, QString> descricoes_;
    QString descPlano_;
    QString descPosto_;
    bool habMovEst_ = false;
    bool insumosIguaisOp_ = false;
    bool mostrando_ = false;
    QLineEdit *usuarioCad_ = nullptr;
    QLineEdit *dataCad_ = nullptr;
    QLineEdit *usuarioAlt_ = nullptr;
    QLineEdit *dataAlt_ = nullptr;
    QLineEdit *usuarioEst_ = nullptr;
    QLineEdit *dataEst_ = nullptr;
};

} // namespace tarvo::production

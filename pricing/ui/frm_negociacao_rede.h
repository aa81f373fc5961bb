#pragma once

// ":: Preço Negociado por Rede ::": the prices a retail network negotiated for its shops, on the
// maintenance template. The detail page holds the network, the products with their negotiated
// value and the customers that get it; both lists are edited in memory and written by Salvar,
// which also writes the customers' network prices (pricing/negociacao_rede.h), in one
// transaction. Cancelar drops every pending change; nothing reaches the database before Salvar.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace tarvo::pricing {

class TfrmNegociacaoRede : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmNegociacaoRede(QWidget *parent = nullptr);
    TfrmNegociacaoRede(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TfrmNegociacaoRede() override;

    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void ckbTodosRegistrosClick();
    void rdbOpc1Click();
    void dblckDescRedeClick();
    void edtCodProdExit();
    void btnPesqProdClick();
    void edtVrVendaExit();
    void btnAdicionarProdClick();
    void actEditarProdExecute();
    void actCancelarProdExecute();
    void btnRemoverProdClick();
    void edtCodCliExit();
    void btnPesqCliClick();
    void btnAdicionarCliClick();
    void btnRemoverCliClick();
    void wwdbgdProdNegocCellChanged();
    void wwdbgdCliNegocCellChanged();

    void CarregaItensRede();
    void LimpaCampos(const QString &area);
    void HabilitaEdicaoRede(bool on);
    void HabilitaBotoesProduto(bool livre);
    void AdicionaClientesDaRede(int rede);

    // The lookups (product, customer): the chosen code, none when nothing was chosen. Unset:
    // TF_tabProd and TF_conCliente shown modally.
    std::function<std::optional<int>()> pesquisaProduto;
    std::function<std::optional<int>()> pesquisaCliente;

    db::Dataset adodtsNegocRede;
    db::Dataset adodtsProdNegoc;
    db::Dataset adodtsCliNegoc;

    QComboBox *dblckDescRede = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtUnid = nullptr;
    QLineEdit *edtVrCompra = nullptr;
    QLineEdit *edtVrVenda = nullptr;
    QLineEdit *edtLucro = nullptr;
    QPushButton *btnAdicionarProd = nullptr;
    QPushButton *btnEditarProd = nullptr;
    QPushButton *btnCancelarProd = nullptr;
    QPushButton *btnRemoverProd = nullptr;
    QTableView *wwdbgdProdNegoc = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QToolButton *btnPesqCli = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QPushButton *btnAdicionarCli = nullptr;
    QPushButton *btnRemoverCli = nullptr;
    QTableView *wwdbgdCliNegoc = nullptr;
    // "Dados do produto (últimos 30 dias)" and "Dados do cliente (últimos 30 dias)".
    QLabel *lblVrVendaProd = nullptr;
    QLabel *lblRentProd = nullptr;
    QLabel *lblVrCustoProd = nullptr;
    QLabel *lblMediaQtdPed = nullptr;
    QLabel *lblTotFaturado = nullptr;
    QLabel *lblTicketMedio = nullptr;
    QLabel *lblMargemLucro = nullptr;
    QLabel *lblVrAber = nullptr;
    QLabel *lblVrVenc = nullptr;
    QWidget *tbsAuditoria = nullptr;
    QLineEdit *edtUsuarioCad = nullptr;
    QLineEdit *edtDataHoraCad = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QLineEdit *edtDataHoraAlt = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void buildAudit();
    void abreRedes();
    void pesquisa(bool filtrado);
    bool editando() const;
    int rede() const;
    bool itemJaInserido(int codigo, bool cliente);
    bool verificaRedeCliente(int cliente);
    bool adicionaCliente(int cliente);
    void mostraAuditoria();
    void mostraCabecalho();
    void fimEdicaoProduto();

    db::Database &db_;
    int empresa_ = 0;
    bool editandoProduto_ = false;
};

} // namespace tarvo::pricing

#pragma once

// ":: Assistente de Pagamento de Comissões ::": pays one seller's or supervisor's commission.
// The clerk picks the payee, the receivable instalments to deduct, prints and settles the
// commission report (embedded), and the payment step then, in one transaction, marks the
// seller's listed commissions, settles the deductions and writes the commission payable open;
// the settlement window, prefilled, pays it.

#include "framework/db/row_set.h"
#include "framework/ui/wizard.h"

#include <QDate>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TfrmBxTituloPg;
class TfrmrptRelComissaoCR;
class Tdm_pagar;

class TfrmPagtoComissoes : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmPagtoComissoes(QWidget *parent = nullptr);
    TfrmPagtoComissoes(db::Database &db, Tdm_pagar &dm, QWidget *parent = nullptr);
    ~TfrmPagtoComissoes() override;
    static QString Caption(); // ":: Assistente de Pagamento de Comissões ::"

    enum Pagina { Inicio, Deducao, PesquisaInfo, InsereFinanceiro, Fim };

    void InicializaAssistente();
    void LimpaAssistente();
    void cxbtnPagtoVendedorClick();
    void cxbtnPagtoSupervisorClick();
    void cbbSelNomeExit();
    void chkSelecionaTodosClick();
    void MarcaDeducao(int linha);

    // The due date of the commission title (the dialog unless a test sets another).
    std::function<QDate()> escolheVencimento;

    int CodVendedorSelecionado = 0;
    int CodSupervisorSelecionado = 0;
    int CodBeneficiario = 0;
    double ValorComissao = 0;
    QDate DataVencComissao;
    int tituloGerado() const { return titulo_; }
    TfrmrptRelComissaoCR *relatorio() const { return relatorio_; }
    TfrmBxTituloPg *baixa() const { return baixa_; }

    QPushButton *cxbtnPagtoVendedor = nullptr;
    QPushButton *cxbtnPagtoSupervisor = nullptr;
    QLabel *lblParaQual = nullptr;
    QComboBox *cbbSelNome = nullptr;
    QTableWidget *wdbgrdDeducao = nullptr;
    QCheckBox *chkSelecionaTodos = nullptr;
    QLabel *lblObrigado = nullptr;
    QWidget *pnlSemAcesso = nullptr;
    QPlainTextEdit *memSemAcesso = nullptr;
    QPushButton *cxButton1 = nullptr; // "OK" of the no-access panel
    QPushButton *cxbtnVoltar = nullptr;
    QPushButton *cxbtnEncerrar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *paginaInicio();
    QWidget *paginaDeducao();
    QWidget *paginaFim();
    void carregaDeducoes();
    bool saiInicio();
    void entraDeducao();
    void saiDeducao();
    void entraPesquisaInfo();
    void quitarMudou(bool quitar, int beneficiario);
    void previewFechado(bool quitar);
    void voltaDeducoes();
    bool parametrosCompletos();
    void entraInsereFinanceiro();
    void preencheBaixaTitulo();
    void mostraSobreOAssistente(TfrmBxTituloPg &b);
    void fechaJanelas();

    db::Database &db_;
    Tdm_pagar &dm_;
    bool pagandoSupervisor_ = false;
    db::RowSet deducoes_;
    QString falhaDeducoes_;
    db::RowSet escolhidas_;
    QWidget *paginaRelatorio_ = nullptr;
    QWidget *paginaFinanceiro_ = nullptr;
    QPointer<TfrmrptRelComissaoCR> relatorio_;
    QPointer<TfrmBxTituloPg> baixa_;
    bool fechando_ = false;
    bool pagar_ = false; // the settled report's preview closed: the payment step follows
    int titulo_ = 0;
    int codFornTitulo_ = 0;
    int fpgBaixa_ = 0;
    QString tipoTitulo_;
    int codDivTitulo_ = 0;
};

} // namespace tarvo::payables

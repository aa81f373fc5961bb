#pragma once

// ":: Assistente de Notas Fiscais de Devolução ::": the return wizard. The start page chooses the
// kind of document returned (issued invoice, supplier entry, coupon of an emission type) and a
// total or partial return; the search page finds and ticks the documents of one partner and one
// branch (with a preview of each document's items under its row); the return page shows the
// items (ticked and rescaled in a partial return), the recipient, the header figures, the
// fiscal treatment, exit, transport and financial choice, and its Next writes the return
// (EfetivaDevolucao); the effectuation page then docks the NF-e step windows one after the other
// (invoicing/ui/passos_nfe_devolucao.h). The rules work on the return draft
// (invoicing/return_*.h); this window shows it, asks and shows what the rules answer.

#include "invoicing/invoice_draft.h"
#include "invoicing/return_draft.h"
#include "invoicing/return_effectuation.h"
#include "invoicing/ui/passos_nfe_devolucao.h"

#include "framework/ui/wizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::invoicing {

class TfrmDevolucaoNF : public ui::Wizard, public AssistenteDevolucaoNFe {
    Q_OBJECT
public:
    TfrmDevolucaoNF(db::Database &db, int company, QWidget *parent = nullptr);
    ~TfrmDevolucaoNF() override;
    static QString Caption(); // ":: Assistente de Notas Fiscais de Devolução ::"

    DevolucaoRascunho &rascunho() { return draft_; }

    int jvWizInicio = -1, jvWizBuscaNF = -1, jvWizDevolucao = -1, jvWizEfetivar = -1,
        jvWizFim = -1;

    // Start page.
    QGroupBox *wrdgrpTipoNota = nullptr;
    QButtonGroup *tipoNota = nullptr;
    QLabel *lbl7 = nullptr;
    QGroupBox *wrdgrpTipoCupom = nullptr;
    QButtonGroup *tipoCupom = nullptr;
    QGroupBox *wrdgrpTipoDevolucao = nullptr;
    QButtonGroup *tipoDevolucao = nullptr;

    // Search page.
    QComboBox *dblckFilial = nullptr;
    QLabel *lblFornecedor = nullptr, *lblNumNota = nullptr, *lbl1Serie = nullptr;
    QLineEdit *edtCodCliNF = nullptr, *edtNomeFantasia = nullptr, *edtNumNota = nullptr,
              *edtSerieNF = nullptr, *edtCodProd = nullptr, *edtDescProd = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnBuscar = nullptr, *btnPesqProd = nullptr;
    QGroupBox *grpEmissao = nullptr, *grpNotaFiscal = nullptr;
    QDateEdit *wwdtpDataEmissaoIni = nullptr, *wwdtpDataEmissaoFim = nullptr;
    QTableView *wwdbgrdNotaFiscalCli = nullptr, *wwdbgrdNotaFiscalForn = nullptr,
               *wwdbgrdCupom = nullptr;

    // Return page.
    QLabel *lblCliNF = nullptr;
    QLineEdit *edtCodCli = nullptr, *edtRazaoSocial = nullptr, *edtCNPJ = nullptr,
              *edtIE = nullptr, *edtEndereco = nullptr, *edtNumero = nullptr, *edtBairro = nullptr,
              *edtCEP = nullptr;
    QLineEdit *edtBaseICMS = nullptr, *edtVrICMS = nullptr, *edtBaseST = nullptr,
              *edtVrST = nullptr, *edtVrProdutos = nullptr, *edtVrFrete = nullptr,
              *edtVrSeguro = nullptr, *edtDespAcess = nullptr, *edtVrIPI = nullptr,
              *edtVrDesconto = nullptr, *edtVrCOFINS = nullptr, *edtVrPIS = nullptr,
              *edtVrII = nullptr, *edtVrNF = nullptr, *edtPesoBruto = nullptr,
              *edtPesoLiq = nullptr, *edtOBS = nullptr;
    QDateEdit *wwdtpDataSaida = nullptr;
    QTableView *wwdbgrdItens = nullptr;
    QTableView *wwdbgrdNF = nullptr;

    // Return page header: treatment, exit, transport, volumes, financial choice.
    QComboBox *wwDBLookupTRAT_FISC = nullptr, *dblckCOD_TRANSP = nullptr,
              *wwcbbModalidadeFrete = nullptr;
    QLineEdit *edtCFO = nullptr, *edtDescCFOP = nullptr, *wwdtpHoraSaida = nullptr,
              *edtPLACA = nullptr, *edtUF = nullptr, *edtCNPJTransp = nullptr, *edtQtdVol = nullptr,
              *edtEsp = nullptr, *edtMarca = nullptr, *edtNum = nullptr;
    QCheckBox *chkSemFrete = nullptr, *chkGeraFinanceiro = nullptr;
    QPushButton *cxbtnPesqTransportadora = nullptr, *cxbtnCorpoNF = nullptr,
                *cxbtnConfPedVenda = nullptr;
    QGroupBox *pnlTipoFinanceiro = nullptr;
    QButtonGroup *rdgTipoIntFinan = nullptr;
    QLabel *lblDescFinanceiro = nullptr;
    // Effectuation page; the step windows dock in pnlNFe.
    QLabel *lblNotaGerada = nullptr;
    QWidget *pnlNFe = nullptr;
    void jvWizEfetivarEnterPage();
    void jvWizEfetivarExitPage();
    void jvWizEfetivarCancelButtonClick();
    // The next step window, each only when the step flag holds its letter ("E", "R", "I").
    void EnviaLote() override;
    void ConsultaRetorno() override;
    void ImpDANFE() override;
    // The financial panel was offered for the current supplier return.
    bool PainelFinanceiroExibido = false;

    void wwDBLookupTRAT_FISCChange();
    void chkGeraFinanceiroClick();
    void rdgTipoIntFinanClick();
    void cxbtnConfPedVendaClick();
    void chkSemFreteClick();
    void dblckCOD_TRANSPExit();
    void cxbtnPesqTransportadoraClick();
    void cxbtnCorpoNFClick();
    bool jvWizDevolucaoNextButtonClick();
    const DevolucaoEfetivada &efetivada() const { return efetivada_; }

    // End page.
    QLabel *lblFinal = nullptr;
    QPushButton *cxbtnVoltar = nullptr, *cxbtnEncerrar = nullptr;
    void jvWizFimPage();

    // The handlers, as the pages' buttons and fields run them.
    void AtribuicoesIniciais();
    void btnBuscarClick();
    void edtCodCliNFExit();
    void btnPesquisarClick();
    void edtCodProdExit();
    void btnPesqProdClick();
    bool jvWizBuscaNFNextButtonClick();
    void FechaDataSets();
    ui::ExpandableRows *previa(TipoNotaDevolucao tipo) const;
    QTableView *gradeResultado() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaBusca();
    QWidget *criaDevolucao();
    QWidget *criaEfetivar();
    QWidget *criaFim();
    void ligaPaginas();
    void wrdgrpTipoNotaChange();
    void jvWizInicioNextButtonClick();
    void mostraResultado();
    void mostraDevolucao();
    void limpaMarcas();
    bool escolheClienteCupom(bool podeCadastrar, int &cliente);
    QWidget *criaPrevia(int row);
    bool confirmaFechar();
    QWidget *criaCabecalhoDevolucao(QWidget *pai);
    void carregaListasDevolucao();
    void mostraTotais();
    void mostraItens();
    void itemAlterado(QStandardItem *item);
    void leCabecalhoDevolucao();
    // Steps 1 to 5 of docking a step window; false after the failure was shown.
    bool acoplaEtapa(PassoNFeDevolucao passo, const QString &subtitulo, const QString &falha);
    QString etapaFluxoNFe() const;

    db::Database &db_;
    int company_;
    DevolucaoRascunho draft_;
    QStandardItemModel *modeloCli_ = nullptr, *modeloForn_ = nullptr, *modeloCupom_ = nullptr;
    QStandardItemModel *modeloItens_ = nullptr, *modeloNF_ = nullptr;
    ui::ExpandableRows *previaCli_ = nullptr, *previaForn_ = nullptr, *previaCupom_ = nullptr;
    bool preenchendo_ = false;
    bool fechando_ = false; // closing the window itself asks nothing
    bool tratamentoMudando_ = false; // the treatment ticks "Gera Financeiro" without the panel
    RegistroNf corpoNf_{QStringLiteral("NF_LANC")}; // the body remark being edited
    DevolucaoEfetivada efetivada_;
};

// The result grid's columns of a kind (field, title), and a document's text in one of them.
QList<QPair<QString, QString>> colunasDocumento(TipoNotaDevolucao tipo);
QString textoDocumento(const DevolucaoRascunho &d, const DocumentoDevolucao &doc, int coluna);

void registerDevolucaoNFWindow();

} // namespace tarvo::invoicing

#pragma once

// ":: Condição de Pagamento ::": the payment-term register on the maintenance template. The
// header (TCPG) with its instalments (TCPG_ITENS, page "Principal") and boleto parameters
// (TCPG_COBRANCA, page "Param Boletos"), both edited in caches and written with the header by
// Salvar in one transaction (commercial/payment_terms.h). While open it answers the main data
// module's HabilitaEdicaoParcelas (commercial/frm_cpg_rules.h).

#include "commercial/frm_cpg_rules.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::commercial {

class TfrmCPG : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmCPG(QWidget *parent = nullptr);
    explicit TfrmCPG(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCPG() override;

    db::Dataset &cpg() { return cpg_; }
    db::Dataset &itens() { return itens_; }
    db::Dataset &cobranca() { return cobranca_; }

    void FormShow() override;
    void FormClose() override;
    // Opens what is closed and refreshes the price-list choice.
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    // Regenerates the instalments from the typed count and interval (header being edited).
    void GeraParcelas();
    void HabilitaEdicaoParcelas(bool browse);
    // The instalment columns and hint of the due-date basis.
    void rdgTipoVencimentoChange();
    void dbcbbGeraBoletoExit();
    void btnAlterarParcelaClick();
    void btnSalvarParcelaClick();
    void btnCancelarParcelaClick();
    void btnAdicionarBoletoClick();
    void btnEditarBoletoClick();
    void btnRemoverBoletoClick();
    void btnSalvarBoletoClick();
    void btnCancelarBoletoClick();

    // Detail page.
    QTabWidget *pgcCadastro = nullptr;
    QWidget *tbsPrincipal = nullptr;
    QWidget *tbsParamBoletos = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeParcelas = nullptr;
    QLineEdit *dbeIntervalo = nullptr;
    QLineEdit *dbeQtdTitAbe = nullptr;
    QLineEdit *dbeQtdTitVcd = nullptr;
    QComboBox *dblckListaPreco = nullptr;
    QLineEdit *dbeIndiceCorrecao = nullptr;
    QComboBox *dbcbbIndicadorPag = nullptr;
    QComboBox *dbcbbFormaPagNFe = nullptr;
    QComboBox *dbcbbGeraBoleto = nullptr;
    QCheckBox *dbckbHabParaVenda = nullptr;
    QCheckBox *dbckbPedPago = nullptr;
    QLineEdit *dbeDescMeioPagamento = nullptr;
    QGroupBox *rdgTipoVencimento = nullptr;
    QRadioButton *rdbIntervalo = nullptr;
    QRadioButton *rdbDiaSemana = nullptr;
    QRadioButton *rdbDiaFixo = nullptr;
    QLabel *lblDicaVencimento = nullptr;
    QTableView *dbgParcelas = nullptr;
    QPushButton *btnAlterarParcela = nullptr;
    QPushButton *btnSalvarParcela = nullptr;
    QPushButton *btnCancelarParcela = nullptr;
    // Page "Param Boletos".
    QTableView *dbgParamBoletos = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dbcbbTipo = nullptr;
    QComboBox *dblckBanco = nullptr;
    QComboBox *dblckCarteira = nullptr;
    QLineEdit *dbeVlrMinEmi = nullptr;
    QLineEdit *dbeVlrMinCusEmi = nullptr;
    QLineEdit *dbeVlrCusEmiBol = nullptr;
    QLineEdit *dbeParcelaCusto = nullptr;
    QLineEdit *dbeVlrDespNF = nullptr;
    QPushButton *btnAdicionarBoleto = nullptr;
    QPushButton *btnEditarBoleto = nullptr;
    QPushButton *btnRemoverBoleto = nullptr;
    QPushButton *btnSalvarBoleto = nullptr;
    QPushButton *btnCancelarBoleto = nullptr;
    QAction *actEditarParcela = nullptr; // instalment grid's context menu
    QAction *actSalvarParcela = nullptr;

protected:
    void Pesquisar() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void buildDetail();
    QWidget *buildPrincipal();
    QWidget *buildParamBoletos();
    void rebindActions();
    void abreLista(bool todos);
    void abreFilhos();
    void atualizaListas();
    void atualizaListaPreco();
    void atualizaCarteiras();
    void mostraDetalhe();
    void labelsCabecalho();
    void labelsFilhos();
    void botoesBoleto(bool editando);
    void desabilitaParcelas();
    bool editandoCabecalho() const;
    int empresa() const;
    int usuario() const;

    db::Database &db_;
    db::Dataset cpg_;
    db::Dataset itens_;
    db::Dataset cobranca_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    ui::DatasetEditorBinder *boletoBinder_ = nullptr;
    bool mostrada_ = false;
    db::DatasetModel *itensModel_ = nullptr;
    db::DatasetModel *cobrancaModel_ = nullptr;
    // The count the instalments were read or last generated with.
    int parcelasLidas_ = 0;
};

} // namespace tarvo::commercial

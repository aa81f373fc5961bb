#pragma once

// ":: Títulos por cliente ::": one customer's receivable instalments (open, paid in a period or
// both), their totals and credit-limit figures; toggles a title's boleto flag and issues the
// boleto of the current instalment.

#include "receivables/cheques_cliente.h"
#include "receivables/movimentacao_cliente.h"
#include "receivables/titulos_cliente.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QFrame;
class QCheckBox;
class QAction;
class QDateEdit;

namespace tarvo::db {
class Database;
}
namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class TfrmBolSelCart;

// What the titles window asks of the collection area for a title's boleto; the collection
// windows' registration installs them, so that receivables needs nothing of collection.
// `cobranca` is the window's collection module (null: the action makes its own).
struct BoletoDoTitulo {
    // The second copy of the boleto, once the clerk confirmed it.
    std::function<void(db::Database &db, collection::TdmCobranca *cobranca, int bolId,
                       int filial, int codCli, const QString &nomeCliente, QWidget *parent)>
        segundaVia;
    // Issues the instalment's boleto on that bank and wallet ("0": the title's own).
    std::function<void(db::Database &db, collection::TdmCobranca *cobranca, int empresa,
                       const LinhaTituloCliente &linha, const QString &banco,
                       const QString &carteira)>
        emite;
    // The boleto's escritural collection details, a window of its own.
    std::function<QWidget *(db::Database &db, collection::TdmCobranca *cobranca,
                            const LinhaTituloCliente &linha, int codCli,
                            const QString &nomeCliente, QWidget *parent)>
        detalhes;
};

class TF_tituloscli : public QWidget {
    Q_OBJECT
public:
    explicit TF_tituloscli(QWidget *parent = nullptr);
    // `cobranca`: the program's collection module, whose engines print the boletos; null makes
    // one for each issue.
    explicit TF_tituloscli(db::Database &db, collection::TdmCobranca *cobranca = nullptr,
                           QWidget *parent = nullptr);
    // How the bank-and-wallet dialog of "Boleto" runs (tests drive it); empty: modally.
    static void DefineExecucaoBolSelCart(std::function<void(TfrmBolSelCart &)> executa);
    static void DefineBoletoDoTitulo(BoletoDoTitulo acoes);

    static QString Caption(); // ":: Títulos por cliente ::"

    enum Coluna {
        ColFilial,
        ColTitulo,
        ColTipo,
        ColParcela,
        ColSerie,
        ColData,
        ColValor,
        ColVecto,
        ColValorPago,
        ColPagto,
        ColBO,
        ColBoleto,
        ColAtraso,
        ColRomCarga,
        ColRomCob,
        ColVectoOrig,
        ColTipoLiq,
        ColSaldo,
        ColParcTransp,
        NumColunas
    };

    // Openers preset the customer and run the reload.
    Q_INVOKABLE void CarregaCliente(int codCli);
    void EcliEnter();
    void EcliExit();
    void DBEdit1Enter();
    void medtfExit();
    void BitBtn1Click(); // "&Altera BO"
    void btnBoletoClick();
    void btnImpConsClick(); // "Imprimir"
    void btnDetCobEscClick();
    void btnLegendaClick();
    void ModoAlterado();
    void ConsultaChequesCliente();
    void ExportarCheques(); // "&Exportar"
    void pgcPrincipalChange();
    void btnPesqMovEnter();
    void DBGrid1DblClick();
    void AbreNotaFiscal(const LinhaTituloCliente &linha);
    // The ellipsis of "Rom.Carga": the delivery-load receipt on that load, toolbar off, modal;
    // an empty number does nothing.
    void AbreRomaneioCarga(int romId);
    // The ellipsis of "Rom.Cob.": the collection route receipt on that route, toolbar off,
    // modal; an empty number does nothing.
    void AbreRomaneioCobranca(int romId);
    // The order consult TF_cancela for `pedido`, read-only, at 10,10.
    void AbrePedido(int pedido);
    const QList<MovimentoCliente> &Movimentos() const { return movimentos_; }

    // The customer register at 0,0 searching this customer's corporate name.
    void btnCadCliClick();
    // A click on a cheque column title: the list sorted by that column.
    void OrdenaCheques(int coluna);
    const ChequesCliente &Cheques() const { return cheques_; }

    const QList<LinhaTituloCliente> &Linhas() const { return linhas_; }
    const LinhaTituloCliente *LinhaAtual() const;
    int MediaAmbos() const { return mediaAmbos_; }

    QLineEdit *Ecli = nullptr, *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr,
              *medti = nullptr, *medtf = nullptr;
    QPushButton *spbPesq = nullptr, *btnCadCli = nullptr, *spbPesqLiq = nullptr,
                *btnImprimir = nullptr, *btnBoleto = nullptr, *btnCobEscritural = nullptr,
                *btnAlteraBO = nullptr, *btnLegenda = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr;
    QComboBox *cbemp = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *rdgbtnAmbos = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QFrame *pnlLegenda = nullptr;
    QGroupBox *grpTotais = nullptr, *grpLimite = nullptr, *grpPeriodo = nullptr;
    QLabel *lblTel = nullptr, *lblContato = nullptr, *lblCondPagto = nullptr, *lblTotVenc = nullptr,
           *lblTotNVenc = nullptr, *lblTotTotalAberto = nullptr, *lblMediaDiasAtraso = nullptr,
           *lblTotRec = nullptr, *lblMediaDiasAtrasoLiq = nullptr;
    // Rows "Qtd.Tít.Vencidos", "Qtd.Tít.Abertos", "Vlr.Limite Crédito"; columns "Permitido",
    // "Utilizado", "Disponível".
    QLabel *lblLimite[3][3] = {};
    // The cheques page.
    QCheckBox *chkDisponivel = nullptr, *chkUtilizado = nullptr, *chkDepositado = nullptr,
              *chkDepositoProg = nullptr, *chkDevolvido = nullptr, *chkTodos = nullptr;
    QTableWidget *wwdbegridCheques = nullptr;
    QLineEdit *edtTotal = nullptr, *edtQtd = nullptr;
    QAction *actExportar = nullptr;
    // The movements page.
    QDateEdit *wwdtpIni = nullptr, *wwdtpFim = nullptr;
    QPushButton *btnPesqMov = nullptr;
    QTableWidget *wwdbgrdMovimentacao = nullptr;

protected:
    // Ecli's keys: digits, Backspace, Enter (reload or search) and Esc (close).
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The order list's or the billing centre's customer, when either is open.
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    QWidget *montaCabecalho();
    QWidget *montaTotais();
    QWidget *montaBotoes();
    QWidget *montaCheques();
    QWidget *montaMovimentacao();
    void mostraMovimentos();
    void imprimeMovimentos();
    void mostraCheques(const ChequesCliente &cheques);
    void limpa();
    int filial() const;
    ModoTitulosCliente modo() const;
    void mostraLinhas();
    void mostraTotais(const ConsCRCliente &cr);
    void ConsultaTitulosAbertos();
    void alturaGrade();

    db::Database *db_ = nullptr;
    collection::TdmCobranca *cobranca_ = nullptr;
    int codCli_ = 0;
    QList<LinhaTituloCliente> linhas_;
    int mediaAmbos_ = 0;
    QList<MovimentoCliente> movimentos_;
    ChequesCliente cheques_;
};

} // namespace tarvo::receivables

#pragma once

// ":: Baixa de Títulos CR ::": settles receivable instalments by hand. The user gathers open
// instalments into the work grid, enters the payments received, the window spreads the
// difference as interest or discount (baixa_titulo_receber.h), and the save goes through
// GravaBaixaReceber in one transaction. A settled instalment typed in an empty grid shows its
// settlement, printable, with "Cancelar Baixa" for users with the right (cancela_baixa_receber.h).

#include "receivables/baixa_titulo_receber.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
class Dataset;
}

namespace tarvo::receivables {

class SettlementWorkRows;

// What the cash entries ask of the settlement window: show the settlement behind a cash entry,
// or settle one instalment from a cash entry without showing the window.
struct ChamadaCaixaBaixa {
    enum class Modo {
        Consulta,            // read-only display of the entry's integration batch
        NovoLancamento,      // Tag 2: the settlement writes its own cash movement (mode "1")
        LancamentoExistente, // Tag 1: the cash entry exists already (mode "3")
    };
    Modo modo = Modo::Consulta;
    int loteIntegracao = 0; // Consulta: LOTE_INTEGRACAO of the entry
    // The instalment settled and its payment.
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    QString serie;
    double valorPago = 0;
    int codFpg = 0;
    QDate dtPagto;
    // The one holder and account offered, and the history.
    int portador = 0;
    QString conta;
    QString historico;
    int SeqLanctoBaixa = 0; // Tag 1: SEQ of the CX_MOVIMENTO row the settlement belongs to
};

struct ResultadoCaixaBaixa {
    bool gravada = false;
    // The holder's password is asked: the window stays with only the password to give; the
    // caller shows it modally, and Enter in the password saves and closes it.
    bool pedeSenha = false;
    ResultadoBaixa baixa; // the saved batch
};

class TF_bxcrp : public QWidget {
    Q_OBJECT
public:
    explicit TF_bxcrp(QWidget *parent = nullptr);
    TF_bxcrp(db::Database &db, QWidget *parent = nullptr);
    ~TF_bxcrp() override;

    static QString Caption(); // ":: Baixa de Títulos CR ::"
    // How a boleto's cancellation window opens on its seu número; the collection windows'
    // registration installs it.
    static void DefineAbreCancelamentoBoleto(
        std::function<void(db::Database &db, const QString &seuNumero)> abre);

    void FormShow();
    void btnAdi_TituloClick();
    // The customer's open titles (TfrmTitulo_Aberto_Cliente), shown modally.
    void btnTit_Aberto_ClienteClick();
    // The hand-over of the open-titles window: the work rows are replaced by the chosen
    // instalments, up to the first one with a boleto. Returns how many were added.
    int RecebeParcelasAbertas(const QList<ParcelaAberta> &parcelas);
    void btnAdicionarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnCancelarBaixaClick();
    void btnImpClick();
    void btnIntegracaoCPClick();
    void btnExcluirPagtoTitClick();
    void BitBtn2Click();
    void btnAjudaClick();
    // The cheque controls follow the payment form: enabled only for a form with CHEQUE 'S'.
    void dblcboxFormaPagtoExit();
    // A magnetic line read into CMC7: checked, split, and its owner asked.
    void dbeCmc7Exit();
    void btnCadChqClick();
    // Typing in the work grid: Desconto, Juros, "Vlr. Saldo" and "Vecto Saldo" are typed, "Tipo
    // Liq." is picked from its list (cbbTipoLiq); the row is posted through its rules.
    void DBGrid1Editado(int linha, int coluna, const QString &texto);
    void DBGrid1TipoLiq(int linha, const QString &tipoLiq);
    // Shows a settlement: batch 0 is the typed instalment's last one.
    void Exibir_Dados_Baixado(int lote);
    // The cash entries' door: the read-only display or the driven save (see ChamadaCaixaBaixa).
    ResultadoCaixaBaixa AtendeLancamentoCaixa(const ChamadaCaixaBaixa &chamada);
    // The outcome of the last driven save, also after the password was given in the window.
    const ResultadoCaixaBaixa &UltimoResultadoCaixa() const { return resultadoCaixa_; }
    // 0 ordinary use; 1 settlement of an existing cash entry; 2 with a new cash entry.
    int Tag = 0;
    int SeqLanctoBaixa = 0;

    SettlementWorkRows &workRows() { return *rows_; }
    // The reason of a settlement cancellation; by default the reason dialog, shown modally.
    std::function<QString()> perguntaJustificativa;
    // The boleto cancellation window, opened modally on the boleto that blocks a settlement.
    std::function<void(const QString &seuNumero)> abreCancelamentoBoleto;
    // The cheque typed by hand (TfrmTs_DigChq); a bank of 0 when nothing was confirmed.
    std::function<treasury::ChequeDigitado()> digitaCheque;
    // The owner of a cheque read by its magnetic line (TfrmTs_DigChq2); blank when closed.
    std::function<void(QString &nome, QString &cpfCnpj)> digitaProprietario;

    QLineEdit *Etitulo = nullptr, *edtParcela = nullptr, *edtSerie = nullptr;
    QComboBox *Etipo = nullptr, *dblcboxFil = nullptr;
    QLineEdit *edtVlrPar = nullptr, *edtVencto = nullptr;
    // The customer of the instalment shown (code, trade name); the simplified settlement keeps
    // to it.
    QLineEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QTableWidget *DBGrid1 = nullptr, *dbgFormaPagto = nullptr;
    QLineEdit *dbeValorRec = nullptr, *dbeDataPagto = nullptr, *dbeCmc7 = nullptr;
    QPushButton *btnCadChq = nullptr;
    QComboBox *dblcboxFormaPagto = nullptr;
    QLineEdit *edtVlrDocto = nullptr, *edtVlrTotRec = nullptr;
    QPushButton *btnIntegracaoCP = nullptr;
    QGroupBox *pnlIntegracaoCB = nullptr, *pnlSenha = nullptr;
    QComboBox *cbbPortador = nullptr, *cbbConta = nullptr, *cbbPortadorCP = nullptr;
    QLineEdit *edtHistorico = nullptr, *edtSenha = nullptr;
    QPushButton *sbtOk = nullptr;
    QPushButton *btnAdi_Titulo = nullptr, *btnAdicionar = nullptr, *btnExcluir = nullptr,
                *btnCancelarBaixa = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnImp = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr,
                *btnExcluirPagtoTit = nullptr, *BitBtn2 = nullptr,
                *btnTit_Aberto_Cliente = nullptr;

private:
    void montaChave(QWidget *parent);
    void montaPagamentos(QWidget *parent);
    void montaCaixa(QWidget *parent);
    void montaBotoes(QWidget *parent);
    void preencheListas();
    void exibeGrades();
    bool chaveDigitada(int &titulo, int &parcela) const;
    bool verificaBoleto(int titulo, int parcela, const QString &tipo, const QString &serie,
                        int filial);
    void adicionaLinha(int titulo, int parcela);
    void exibeBaixado();
    void carregaLote(int lote, int titulo, int parcela);
    int codigoDe(const QComboBox *combo) const;
    VinculoCaixaBaixa vinculo() const;
    bool vinculoDoLancamento(VinculoCaixaBaixa &v) const;
    void habilitaCheque(bool sim);
    void preparaEdicaoGrade();
    bool gradeEditavel() const;
    void gravaCheque(db::Dataset &linha) const;
    bool clienteDiferente(int codCli);
    void linhaSimplificada();
    void preenchePortadores();
    void reduzLista(QComboBox *lista, const QString &texto, const QVariant &codigo);
    void exibeCaixaDoLote(int lote);
    void portadorPreferencial(const QVariant &forma);
    ResultadoCaixaBaixa geraBaixaCaixa(const ChamadaCaixaBaixa &c);
    void apresentaConsulta(int lote);

    db::Database *db_;
    std::unique_ptr<SettlementWorkRows> rows_;
    // The cheque of the payment line being typed.
    treasury::ChequeDigitado cheque_;
    // The simplified settlement's own payment line: its value, 0 when there is none.
    double valorAutomatico_ = 0;
    // cbbPortador holds only a payment form's preferred holder or a cash entry's holder.
    bool portadorReduzido_ = false;
    ResultadoCaixaBaixa resultadoCaixa_;
    // A settled batch is on display: nothing is saved from it.
    bool exibeBaixa_ = false;
};

} // namespace tarvo::receivables

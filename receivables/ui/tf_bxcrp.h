#pragma once

// ":: Baixa de Títulos CR ::": settles receivable instalments by hand. The user gathers open
// instalments into the work grid, enters the payments received, the window spreads the
// difference as interest or discount (baixa_titulo_receber.h), and the save goes through
// GravaBaixaReceber in one transaction. A settled instalment typed in an empty grid shows its
// settlement, printable, with "Cancelar Baixa" for users with the right (cancela_baixa_receber.h).

#include "receivables/baixa_titulo_receber.h"
#include "sales/ui/frm_ts_dig_chq.h"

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

class TF_bxcrp : public QWidget {
    Q_OBJECT
public:
    explicit TF_bxcrp(QWidget *parent = nullptr);
    TF_bxcrp(db::Database &db, QWidget *parent = nullptr);
    ~TF_bxcrp() override;

    static QString Caption(); // ":: Baixa de Títulos CR ::"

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

    SettlementWorkRows &workRows() { return *rows_; }
    // The reason of a settlement cancellation; by default the reason dialog, shown modally.
    std::function<QString()> perguntaJustificativa;
    // The boleto cancellation window, opened modally on the boleto that blocks a settlement.
    std::function<void(const QString &seuNumero)> abreCancelamentoBoleto;
    // The cheque typed by hand (TfrmTs_DigChq); a bank of 0 when nothing was confirmed.
    std::function<sales::ChequeDigitado()> digitaCheque;
    // The owner of a cheque read by its magnetic line (TfrmTs_DigChq2); blank when closed.
    std::function<void(QString &nome, QString &cpfCnpj)> digitaProprietario;

    QLineEdit *Etitulo = nullptr, *edtParcela = nullptr, *edtSerie = nullptr;
    QComboBox *Etipo = nullptr, *dblcboxFil = nullptr;
    QLineEdit *edtVlrPar = nullptr, *edtVencto = nullptr;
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
    void habilitaCheque(bool sim);
    void preparaEdicaoGrade();
    bool gradeEditavel() const;
    void gravaCheque(db::Dataset &linha) const;

    db::Database *db_;
    std::unique_ptr<SettlementWorkRows> rows_;
    // The cheque of the payment line being typed.
    sales::ChequeDigitado cheque_;
};

} // namespace tarvo::receivables

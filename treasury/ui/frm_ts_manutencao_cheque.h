#pragma once

// ":: Manutenção de Cheques ::": registers a cheque by hand or by its magnetic line, alters or
// deletes it, links it to the receivable instalments it paid, and shows the payable titles it
// paid and its deposit and return. One cheque at a time; Salvar writes the cheque and its links
// in one transaction (cheques.h). TfrmConsultaDadosEmissao ":: Dados Emissão ::" shows who issued
// the cheque and when, the date editable until the cheque is written off.

#include "treasury/cheques.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmConsultaDadosEmissao : public QDialog {
    Q_OBJECT
public:
    TfrmConsultaDadosEmissao(ChequeRegistro &cheque, QWidget *parent = nullptr);
    QLineEdit *edtDataEmissao;

protected:
    void done(int r) override;

private:
    ChequeRegistro &cheque_;
};

class TfrmTs_Manutencao_Cheque : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTs_Manutencao_Cheque(QWidget *parent = nullptr);
    TfrmTs_Manutencao_Cheque(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTs_Manutencao_Cheque() override;

    static QString Caption(); // ":: Manutenção de Cheques ::"

    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void actExcluirExecute();
    void PesquisarExecute();
    void btnCadChqClick();
    void dbeCmc7Exit();
    void btnAdicinarClick();
    void rdgChqEmtClick();
    void btnDadosEmiClick();
    // Opens the cheque with its links, deposit and return; `consulta`: for reading only.
    void AbreCheque(int chequeId, bool consulta = false);

    // The dialogs, replaceable in tests: the typed cheque (bank 0 for none), the owner of a
    // magnetic line, the chosen cheque (0 for none), the issue data.
    std::function<ChequeDigitado()> DigitaCheque;
    std::function<std::pair<QString, QString>()> DigitaProprietario;
    std::function<int()> PesquisaCheque;
    std::function<void(ChequeRegistro &)> MostraDadosEmissao;

    const ChequeRegistro &Cheque() const { return cheque_; }
    bool editando() const { return estado_ != Estado::Browse; }

    QAction *tbnovo, *tbAltera, *tbSalvar, *tbCancelar, *tbExcluir, *tbPesquisar;
    QComboBox *cbbFilial;
    QLineEdit *dbeCmc7;
    QPushButton *btnCadChq;
    QLineEdit *dbeNome, *dbeCpfCnpj, *dbeValor, *dbeDatPagto, *dbeDatMovto, *dbeObs;
    QList<QRadioButton *> dbrdgStatus; // "0", "1", "4", "2"
    QRadioButton *rdbEmitidoSim, *rdbEmitidoNao;
    QPushButton *btnDadosEmi;
    QTableWidget *wwdbgrdTitRec;
    QPushButton *btnAdicinar;
    QTableWidget *wwDBGrid1;
    QLineEdit *edtDepData, *edtDepBanco, *edtDepAgencia, *edtDepConta;
    QCheckBox *ckbProgramado;
    QLineEdit *edtDevData, *edtDevAlinea, *edtDevDescricao;
    QPushButton *btnAjuda, *btnFechar;
    QStatusBar *stbPrincipal;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Estado { Browse, Insert, Edit };
    void monta();
    QWidget *montaCheque();
    QWidget *montaTitulos();
    QWidget *montaDepositoDevolucao();
    void liga();
    void estadoBrowse();
    void estadoEdicao(bool novo);
    void mostraCheque();
    void mostraVinculos();
    void leTela();
    bool ValidaCheque();
    void emiteChequeAlterado();
    void limpa();
    int filialEscolhida() const;
    bool permiteAlterarStatus() const;

    db::Database &db_;
    Estado estado_ = Estado::Browse;
    bool aberto_ = false;
    ChequeRegistro cheque_;
    QList<VinculoChequeReceber> vinculos_;
    QList<VinculoChequePagar> pagar_;
};

} // namespace tarvo::treasury

/*
 * Declares a QWidget form that works on one db::Database reference and keeps two cheque lists,
 * origem_ and selecionados_, next to its two tables. The source and destination situations are
 * read back as optionals, so code that uses them has to cope with nothing being chosen. The
 * controls are public raw pointers that start out null, so they can be used only once the form has
 * been built.
 */
#pragma once

// ":: Movimentação de Cheques ::": moves received cheques of one situation into a batch (their
// marks kept in the database, shared by the company's workstations) and applies a destination
// situation to the whole batch, with an optional cash entry of its total.

#include "treasury/movimentacao_cheques.h"

#include <QWidget>

#include <optional>

// Forward declarations are enough here because the class holds only pointers to these types. A
// source file that calls their members must include the matching Qt headers itself.
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class PainelLancamentoCheques;

class TfrmMovimentacaoCheques : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMovimentacaoCheques(QWidget *parent = nullptr);
    // The connection is kept as a reference in db_, not owned, so it has to outlive the form.
    explicit TfrmMovimentacaoCheques(db::Database &db, QWidget *parent = nullptr);
    ~TfrmMovimentacaoCheques() override;

    static QString Caption(); // ":: Movimentação de Cheques ::"

    void FormShow();
    void cbbFilialChange();
    void rdgOrigemClick();
    void rdgDestinoClick();
    void CarregaChequesOrigem();
    void CarregaChequesSelecionados();
    void sbtIncluiClick();
    void sbtIncluiTodosClick();
    void sbtExcluiClick();
    void SbtExcluiTodosClick();
    void actDepositarExecute();
    void btnIntegracaoMCClick();

    // Test the result before dereferencing it: an empty optional means that no item is chosen,
    // which is different from any SituacaoCheque value.
    std::optional<SituacaoCheque> origem() const;
    std::optional<SituacaoCheque> destino() const;
    // Chooses an item as a click would (none: nothing chosen).
    void escolheOrigem(std::optional<SituacaoCheque> s);
    void escolheDestino(std::optional<SituacaoCheque> s);

    QComboBox *cbbFilial = nullptr;
    QLineEdit *mskDtPagto = nullptr;
    QLineEdit *mskDtMovto = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtContaCorrente = nullptr;
    // A QButtonGroup is not a widget, so it cannot be hidden or disabled itself; that has to be
    // done on its buttons or their container.
    QButtonGroup *rdgOrigem = nullptr;
    QButtonGroup *rdgDestino = nullptr;
    QTableWidget *wwdbgrdCheqDisp = nullptr;
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtQtd = nullptr;
    QTableWidget *wwdbgrdCheqDep = nullptr;
    QLineEdit *edtTotalDep = nullptr;
    QLineEdit *edtQtdDep = nullptr;
    QToolButton *sbtInclui = nullptr;
    QToolButton *sbtIncluiTodos = nullptr;
    QToolButton *sbtExclui = nullptr;
    QToolButton *SbtExcluiTodos = nullptr;
    QLineEdit *mskDataDeposito = nullptr;
    QComboBox *dblckContaCorrenteDep = nullptr;
    QLineEdit *mskDataProg = nullptr;
    QComboBox *dblckContaCorrenteProg = nullptr;
    QLineEdit *mskDataDev = nullptr;
    QComboBox *dblckAlinea = nullptr;
    QPushButton *btnIntegracaoMC = nullptr;
    PainelLancamentoCheques *painelCaixa = nullptr;
    QPushButton *btnDepositar = nullptr;
    QProgressBar *pgbStatus = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    // Qt may send several show events to one widget, for instance when it is hidden and shown
    // again, so work meant for the first showing needs a flag to guard it.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *montaFiltros();
    QWidget *montaGrades();
    QWidget *montaDestino();
    void HabilitaDadosDestino();
    int filial() const;
    bool ValidaMovimentacao(MovimentacaoCheques &m);
    // The outcome has two parts, the bool and the date written through the last parameter, so test
    // the bool before using the date.
    bool dataDestino(QLineEdit *edit, const QString &falta, const QString &invalida, QDate &data);
    bool ConfirmaRetornoCheque(const ChequeMovimentacao &c);
    void reinicia();
    // The grid and the list are both parameters, so one routine can fill either table.
    void mostra(QTableWidget *grade, const QList<ChequeMovimentacao> &cheques, bool anterior);

    db::Database &db_;
    QList<ChequeMovimentacao> origem_;
    QList<ChequeMovimentacao> selecionados_;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury

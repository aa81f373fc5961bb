#pragma once

// ":: Saldo Diário ::": the available balance of a bank current account on a day, one shown at
// a time, as the clerk reads it from the statement; and ":: Pesquisa Saldo Diário ::", the
// balances of a branch between two dates, handing the chosen one back.

#include "treasury/saldo_bancario.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmPesqSaldoDiario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqSaldoDiario(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Pesquisa Saldo Diário ::"

    void btnPesqClick();
    // The current row of the result; none when the result is empty.
    std::optional<SaldoPesquisado> escolhido() const;

    QComboBox *cbbFilial = nullptr;
    QLineEdit *mskDatIni = nullptr;
    QLineEdit *mskDatFim = nullptr;
    QPushButton *btnPesq = nullptr;
    QTableWidget *dbgPesqComposicao = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

private:
    db::Database &db_;
    QList<SaldoPesquisado> resultado_;
};

class TfrmTs_SaldoDiario : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTs_SaldoDiario(QWidget *parent = nullptr);
    explicit TfrmTs_SaldoDiario(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Saldo Diário ::"

    void FormShow();
    void cbbFilialClick();
    void cbbContaCorrenteClick();
    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();
    void PesquisarExecute();

    // The search dialog, replaceable in tests: the chosen balance, none for none.
    std::function<std::optional<SaldoPesquisado>()> PesquisaSaldo;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbContaCorrente = nullptr;
    QLineEdit *dbeDatSaldo = nullptr;
    QLineEdit *dbeSaldoDisp = nullptr;
    QToolBar *tlbPrincipal = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QPushButton *btnCancelarConsulta = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaContas(std::optional<int> somente = std::nullopt);
    void carregaSaldos(std::optional<QDate> data = std::nullopt);
    void mostraSaldo();
    void editando(bool sim);
    int filial() const;
    int conta() const;

    db::Database &db_;
    std::optional<SaldoBancario> atual_;
    std::optional<SaldoBancario> original_;
    bool novo_ = false;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury

#pragma once

// ":: Balanço Patrimonial ::": a branch's month printed with its expenses and its accumulated
// balances, and closed for good when asked; the branch's first balance comes from the opening
// dialog ":: Balanço Patrimonial - Fechamento Inicial ::".

#include "treasury/fechamento_balanco.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmFechtoInicialBalancoPatrimonial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFechtoInicialBalancoPatrimonial(db::Database &db, QWidget *parent = nullptr);

    void btnSalvarClick();
    bool salvo() const { return salvo_; }

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpPeriodo = nullptr;
    QLineEdit *cxedtSaldoAcumulado = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    db::Database &db_;
    bool salvo_ = false;
};

class TrptrelBalancoPatrimonial : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelBalancoPatrimonial(QWidget *parent = nullptr);
    explicit TrptrelBalancoPatrimonial(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelBalancoPatrimonial() override;

    static QString Caption(); // ":: Balanço Patrimonial ::"

    // The chosen month's status: "Aberto" ticks freely, a closed month cannot be ticked.
    void AtualizaStatus();
    // Checks, prints and, ticked, closes the month; false when it stopped.
    bool actImprimirExecute();
    // Opens the opening dialog for the branch; true when a balance was saved. Tests replace it.
    std::function<bool(TfrmFechtoInicialBalancoPatrimonial &)> abreFechamentoInicial;

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpPeriodo = nullptr;
    QCheckBox *chkFecharPeriodo = nullptr;
    QPushButton *cxbtnInfo = nullptr;
    QButtonGroup *wwrdgTipoData = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int filial() const;
    MesAno periodo() const;
    bool verificaFechamentos(const QString &usuario);

    db::Database &db_;
    QString status_;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury

#pragma once

// ":: Cancelamento de Boletos ::": cancels one issued boleto. The user types its document
// number, the window shows the boleto with its situation and, confirmed with a reason, the
// boleto is cancelled (cancela_boleto.h). Opened from the sales menu row "Cancelamento", and
// modally by the settlement checks when a boleto blocks a settlement.

#include "collection/cancela_boleto.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmCancBoleto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCancBoleto(QWidget *parent = nullptr);
    TfrmCancBoleto(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCancBoleto() override;

    static QString Caption(); // ":: Cancelamento de Boletos ::"

    void FormShow();
    // Looks the typed number up; also run by the settlement checks after they typed it.
    Q_INVOKABLE void edtBolIDExit();
    void btnCancelarClick();
    void btnFecharClick();
    void btnAjudaClick();

    // The boleto that passed the lookup; nothing before or after a refused one.
    const std::optional<BoletoCancelamento> &boleto() const { return boleto_; }

    QLineEdit *edtBolID = nullptr;
    QLineEdit *edtSitFlag = nullptr;
    QTabWidget *pgcCancBoleto = nullptr;
    QLineEdit *edtCodCli = nullptr, *edtRazaoSocial = nullptr, *edtEmissao = nullptr,
              *edtVencimento = nullptr, *edtValor = nullptr;
    QLineEdit *edtUsuario = nullptr, *edtData = nullptr, *dbeMotCancel = nullptr;
    QPushButton *btnCancelar = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void limpa();
    void exibe(const BoletoCancelamento &b);
    void recusa(const QString &mensagem);

    db::Database *db_;
    std::optional<BoletoCancelamento> boleto_;
};

} // namespace tarvo::receivables

#pragma once

// ":: Cancelamento Arquivo Remessa ::": the instalments of a bank and portfolio whose remittance
// file was generated within a period; "Cancelar" undoes the registration of the current row's
// boleto at once (receivables/cancela_cobranca_registrada.h).

#include "collection/cancela_cobranca_registrada.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TfrmCanCobRegistrada : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCanCobRegistrada(QWidget *parent = nullptr);
    explicit TfrmCanCobRegistrada(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Cancelamento Arquivo Remessa ::"

    void FormShow();
    void edtBancoExit();
    void btnPesquisarClick();
    void btnCancelarClick();
    void btnAjudaClick();

    const QList<receivables::ParcelaRegistrada> &resultado() const { return linhas_; }

    QComboBox *cbbFilial = nullptr, *cbbCarteira = nullptr;
    QLineEdit *mskDatIni = nullptr, *mskDatFnl = nullptr, *edtBanco = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnCancelar = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr;
    QTableWidget *dbgParCob = nullptr;
    QStatusBar *stbCanCobRegistrada = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void abre();

    db::Database *db_;
    bool mostrada_ = false;
    std::optional<receivables::FiltroCobRegistrada> filtro_; // set while the result is open
    QList<receivables::ParcelaRegistrada> linhas_;
};

} // namespace tarvo::collection

#pragma once

// ":: Pesquisar Lançamento Evento de Veículo ::": finds a posting of the posting window's branch
// by its code or by the days it happened on.

#include "logistics/regras/lancamento_evento.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmPesqLancEvetoVeic : public QDialog {
    Q_OBJECT
public:
    TfrmPesqLancEvetoVeic(db::Database &db, int codFil, QWidget *parent = nullptr);

    void btnPesquisarClick();
    void Escolhe();
    const std::optional<LancamentoListado> &escolhido() const { return escolhido_; }

    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbData = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableWidget *grdLancamentos = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed date, or nothing after its message.
    std::optional<QDate> data(QLineEdit *edit, const QString &vazia);

    db::Database &db_;
    int codFil_;
    QList<LancamentoListado> lista_;
    std::optional<LancamentoListado> escolhido_;
};

} // namespace tarvo::logistics

#pragma once

// The treasury's day lists as reports: ":: Fluxo de Caixa I (Previsão) ::" (what is due to pay
// and receive each day, and the day's balance) and ":: Recebimento ::" / ":: Pagamento ::"
// (the cash book's receipts and payments of a period).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QDateTime>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct CabecalhoRelFluxo {
    QString filial;   // the branch combo's text
    QString periodo;  // "dd/mm/yyyy até dd/mm/yyyy"
    QString situacao; // "Abertos" / "Abertos ou Liqüidados"
    QDateTime emissao;
};

// One line per day (DATA, PAGAR, RECEBER, SALDO) and the totals of the three columns.
report::Document RelatorioFluxoCx1Prev(const db::RowSet &linhas, const CabecalhoRelFluxo &c);

enum class TipoRelRecebPagto { Recebimentos, Pagamentos };

// The rows by day with the day's subtotal and the period's total, under the company, "Filial:
// Consolidado" and the period.
report::Document RelatorioRecebPagto(TipoRelRecebPagto tipo, const db::RowSet &linhas,
                                     const QString &empresa, const QDate &ini, const QDate &fim,
                                     const QDateTime &emissao);

class TfrmRelFluxoCx1Prev : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRelFluxoCx1Prev(QWidget *parent = nullptr);
    explicit TfrmRelFluxoCx1Prev(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Fluxo de Caixa I (Previsão) ::"

    void btnImprimirClick();

    QComboBox *cbbFilial = nullptr;
    QButtonGroup *wwrdgFiltros = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *btnImprimir = nullptr;

private:
    db::Database &db_;
};

class TfrmRelRecebPagto : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmRelRecebPagto(TipoRelRecebPagto tipo, db::Database &db, QWidget *parent = nullptr);

    void btnImprimirClick();

    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *btnImprimir = nullptr;

private:
    TipoRelRecebPagto tipo_;
    db::Database &db_;
};

// ":: Recebimento ::"
class Tfrm_RelRecebimento : public TfrmRelRecebPagto {
    Q_OBJECT
public:
    explicit Tfrm_RelRecebimento(QWidget *parent = nullptr);
    explicit Tfrm_RelRecebimento(db::Database &db, QWidget *parent = nullptr);
};

// ":: Pagamento ::"
class Tfrm_RelPagamento : public TfrmRelRecebPagto {
    Q_OBJECT
public:
    explicit Tfrm_RelPagamento(QWidget *parent = nullptr);
    explicit Tfrm_RelPagamento(db::Database &db, QWidget *parent = nullptr);
};

} // namespace tarvo::treasury

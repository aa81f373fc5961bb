#pragma once

// ":: DRE por Classe de Produtos e Despesas ::": a branch's period printed per product class
// with its stock figures, the gross profit, discounts and interest, the expenses paid (the
// "DESPESAS" list) and the net profit.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct DadosDreClasses {
    QString filial, tipoData, custoAnterior, custoAtual;
    QDate inicio, fim;
    db::RowSet classes, jurosDescontos, despesas;
};
// The report: class lines, then the summary and the "DESPESAS" list under the other header.
report::Document RelatorioDreClasses(const DadosDreClasses &d);

class TrptrelDREClassesDespesas : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelDREClassesDespesas(QWidget *parent = nullptr);
    explicit TrptrelDREClassesDespesas(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: DRE por Classe de Produtos e Despesas ::"

    bool actImprimirExecute();

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgTipoData = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury

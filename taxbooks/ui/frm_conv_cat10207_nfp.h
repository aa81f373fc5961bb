#pragma once

// ":: Convênio CAT 102/07 - Nota Fiscal Paulista ::": the branch, the period and the output
// folder of the São Paulo invoice-programme file, and the run's coloured log. The run is
// taxbooks/nota_fiscal_paulista.h.

#include "taxbooks/nota_fiscal_paulista.h"

#include "framework/ui/frm_temp_new_form.h"

class QAction;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmConvCAT10207NFPaulista : public TfrmTempNewForm {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmConvCAT10207NFPaulista(QWidget *parent = nullptr);
    TfrmConvCAT10207NFPaulista(db::Database &db, int empresa, QWidget *parent = nullptr);

    static QString Caption(); // ":: Convênio CAT 102/07 - Nota Fiscal Paulista ::"

    void actGerarArqExecute();
    void actAbrirArqExecute();
    void actSalvarExecute();
    void actOpenDialogExecute();
    void AdicionaLog(const QString &texto, CorLogSintegra cor, int tamanho = 10);
    ParametrosNFPaulista parametros() const;
    bool sucesso() const { return sucesso_; }

    QComboBox *cbbFilial = nullptr;
    QDateTimeEdit *dtpDtIni = nullptr;
    QDateTimeEdit *dtpDtFim = nullptr;
    QLineEdit *edtArqSaida = nullptr;
    QTextEdit *retDesc = nullptr;
    QAction *actGerarArq = nullptr;
    QAction *actAbrirArq = nullptr;
    QAction *actSalvarLog = nullptr;
    QAction *actOpenDialog = nullptr;

private:
    db::Database &db_;
    int empresa_;
    bool sucesso_ = false;
};

} // namespace tarvo::taxbooks

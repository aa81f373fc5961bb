#pragma once

// The Kelloggs and JDE generation windows (":: Kelloggs - Geração ::", ":: JDE - Geração ::"):
// branches, maker, kind and period chosen here; the company's parameters read once when the
// window opens; the rows and the file made by integrations/kelloggs_arquivos.h and
// jde_arquivos.h as one job with progress and cancel.

#include "framework/app/job_runner.h"
#include "framework/ui/frm_temp_new_form.h"
#include "integrations/kelloggs_parametros.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QProgressBar;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct EscolhaGeracao;

class TfrmGeracaoSellout : public TfrmTempNewForm {
    Q_OBJECT
public:
    void actExportarExecute();

    TRyCheckCombo *cxckhbxFilial = nullptr;
    QComboBox *cbFabric = nullptr;
    QComboBox *cbbTipoExp = nullptr; // "Vendas", "Estoque", "Clientes"
    QGroupBox *gbPeriodo = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QAction *actExportar = nullptr;

protected:
    TfrmGeracaoSellout(db::Database &db, const QString &integracao,
                       ParametrosArquivosFabricante parametros, QWidget *parent);
    // The run of the window's kind; the job's outcome.
    virtual jobs::JobOutcome gera(const QList<int> &filiais, int fabricante) = 0;

    db::Database &db_;
    const QString integracao_;
    const ParametrosArquivosFabricante param_;
};

class TfrmIntegracaoKelloggs : public TfrmGeracaoSellout {
    Q_OBJECT
public:
    explicit TfrmIntegracaoKelloggs(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Kelloggs - Geração ::"

    // From 1 January of last year to the end of this month, the dates fixed; cleared, the last
    // thirty days again.
    void cbPrimeiroEnvioClick();

    QCheckBox *cbPrimeiroEnvio = nullptr;

protected:
    jobs::JobOutcome gera(const QList<int> &filiais, int fabricante) override;
};

class TfrmIntegracaoJde : public TfrmGeracaoSellout {
    Q_OBJECT
public:
    explicit TfrmIntegracaoJde(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: JDE - Geração ::"

    // "Fechamento": the whole current month; "Prévia": its first day to today.
    void rgPeriodoClick();
    // "Estoque": today only; any other kind: "Prévia" and the month so far.
    void cbbTipoExpClick();

    QRadioButton *rbPrevia = nullptr;
    QRadioButton *rbFechamento = nullptr;

protected:
    jobs::JobOutcome gera(const QList<int> &filiais, int fabricante) override;
};

} // namespace tarvo::integrations

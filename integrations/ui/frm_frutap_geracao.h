#pragma once

// "Integração Frutap - Geração": the finalised orders of a branch, period and movement types
// written to the branch's folder through integrations/exportacao_frutap.h; the branch's
// parameters set the default period and the ticked types.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/exportacao_frutap.h"

class QComboBox;
class QDateEdit;
class QProgressBar;

namespace tarvo::db {
class Database;
}

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::integrations {

class TfrmFrutapGeracao : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmFrutapGeracao(db::Database &db, QWidget *parent = nullptr);

    void cbxFilialChange();
    void actGerarArquivoExecute();

    QComboBox *cbxFilial = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    TRyCheckCombo *cbxTipoMovimento = nullptr;
    QAction *actGerarArquivo = nullptr;
    QProgressBar *pgbProgresso = nullptr;

private:
    ParametrosFrutap parametros_;
    db::Database &db_;
};

} // namespace tarvo::integrations

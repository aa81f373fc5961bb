#pragma once

// ":: Integração Accera ::": one of the five Accera files for the ticked branches and a maker
// enabled for Accera, to the place chosen in the save dialog; the rows are read and the file
// written by integrations/accera_arquivos.h as jobs. The company's lists and products choice
// are read when the window opens.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/accera_arquivos.h"

class QComboBox;
class QDateEdit;
class QProgressBar;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmIntegracaoAccera : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoAccera(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Integração Accera ::"

    void actExportarExecute();

    TRyCheckCombo *cxckhbxFilial = nullptr;
    QComboBox *cbbTipoExp = nullptr; // "Produtos" … "Clientes"
    QComboBox *cbFabric = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QAction *actExportar = nullptr;

private:
    void recusa(const QString &mensagem, QWidget *foco);
    db::Database &db_;
    const ParametrosAccera param_;
};

} // namespace tarvo::integrations

#pragma once

// ":: Integração FV ::": a sales-force system's order file imported into open orders of the
// chosen branch, the whole file or nothing; the run's lines go to "Log de Execução".

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmIntegracaoFV : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoFV(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Integração FV ::"

    void actAbrirArquivoExecute();
    void actCapturaArquivoExecute();

    QLineEdit *edtArquivo = nullptr;
    QComboBox *cbbFilial = nullptr;
    QPlainTextEdit *mmoLog = nullptr;
    QAction *actAbrirArquivo = nullptr;
    QAction *actCapturaArquivo = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::sales

#pragma once

// ":: Parâmetros Genexis ::": the current company's row of VD_PARAM_GENEXIS (read by the
// Genexis files) on the maintenance template, alter only. The lists are checked by form only.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

class TfrmGenexisParametros : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmGenexisParametros(QWidget *parent = nullptr);
    ~TfrmGenexisParametros() override;

    static QString Caption(); // ":: Parâmetros Genexis ::"

    void FormShow() override;
    void actSalvarExecute();
    void btnDirArqServClick();

    QTabWidget *pgcGenexis = nullptr;
    QLineEdit *dbedtTipoMovtoBonif = nullptr;
    QLineEdit *dbedtTipoMovtoTroca = nullptr;
    QLineEdit *dbedtTipoMovtoVenda = nullptr;
    QLineEdit *dbedtDirArqServ = nullptr;
    QLineEdit *dbedtDataIniServ = nullptr;
    QLineEdit *dbedtDataFimServ = nullptr;
    QToolButton *btnDirArqServ = nullptr;

protected:
    void Pesquisar() override {}

private:
    QWidget *abaParametros();
    QWidget *abaServico();
    void liga();

    struct Escolha {
        QRadioButton *botao;
        QString valor;
    };
    QList<QPair<QString, QList<Escolha>>> escolhas_;
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::integrations

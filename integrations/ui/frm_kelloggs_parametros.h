#pragma once

// ":: Kelloggs - Parâmetros ::" and ":: JDE - Parâmetros ::": the current company's row of
// VD_PARAM_KELLOGGS or VD_PARAM_JDE on the maintenance template, alter only. The list checks
// are the rules' (integrations/kelloggs_parametros.h). The JDE FTP columns are not shown and
// the password is never read into the window.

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

class TfrmParametrosSellOut : public ui::TfrmTempManut {
    Q_OBJECT
public:
    void FormShow() override;
    void actSalvarExecute();
    // The folder button: only while the row is being edited.
    void btnDriArqIntClick();

    QTabWidget *pgcParametros = nullptr;
    QLineEdit *dbedtTipoMovtoVenda = nullptr;
    QLineEdit *dbedtTipoMovtoBonif = nullptr;
    QLineEdit *dbedtTipoMovtoDevol = nullptr;
    QLineEdit *dbedtTipoMovtoTransf = nullptr;
    QRadioButton *rbCliTodos = nullptr;
    QRadioButton *rbCliAtivos = nullptr;
    QRadioButton *rbProdTodos = nullptr;
    QRadioButton *rbProdAtivos = nullptr;
    QRadioButton *rbOrcamento = nullptr;
    QRadioButton *rbFaturamento = nullptr;
    QRadioButton *rbClassificacao = nullptr; // JDE only
    QRadioButton *rbAtividade = nullptr;     // JDE only
    QLineEdit *dbedtDirArqInt = nullptr;
    QToolButton *btnDriArqInt = nullptr;

protected:
    TfrmParametrosSellOut(const QString &tabela, bool jde, QWidget *parent);
    ~TfrmParametrosSellOut() override;
    void Pesquisar() override {}

private:
    QWidget *abaParametros(bool jde);
    QWidget *abaServicos();

    QString tabela_;
    bool jde_ = false;
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmKelloggsParametros : public TfrmParametrosSellOut {
    Q_OBJECT
public:
    explicit TfrmKelloggsParametros(QWidget *parent = nullptr);
    static QString Caption(); // ":: Kelloggs - Parâmetros ::"
};

class TfrmJdeParametros : public TfrmParametrosSellOut {
    Q_OBJECT
public:
    explicit TfrmJdeParametros(QWidget *parent = nullptr);
    static QString Caption(); // ":: JDE - Parâmetros ::"
};

} // namespace tarvo::integrations

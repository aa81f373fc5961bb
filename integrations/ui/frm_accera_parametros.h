#pragma once

// ":: Accera - Parâmetros ::": the current company's Accera row on the maintenance template,
// alter only, with the sell-out file's free-field text per movement type held in the window
// and written with the row in the save's transaction (integrations/accera_parametros.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

struct CampoLivreAccera;

class TfrmAcceraParametros : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmAcceraParametros(QWidget *parent = nullptr);
    ~TfrmAcceraParametros() override;

    static QString Caption(); // ":: Accera - Parâmetros ::"

    void FormShow() override;
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void btnAdicionaClick();
    void btnExcluiClick();

    QLineEdit *dbedtTipoMovtoVenda = nullptr;
    QLineEdit *dbedtTipoMovtoBonif = nullptr;
    QLineEdit *dbedtTipoMovtoDevol = nullptr;
    QLineEdit *dbedtTipoMovtoTransf = nullptr;
    QRadioButton *rbCliTodos = nullptr;
    QRadioButton *rbCliPeriodo = nullptr;
    QRadioButton *rbProdTodos = nullptr;
    QRadioButton *rbProdAtivos = nullptr;
    QRadioButton *rbDestacaSim = nullptr;
    QRadioButton *rbDestacaNao = nullptr;
    QRadioButton *rbCampoLivreSim = nullptr;
    QRadioButton *rbCampoLivreNao = nullptr;
    QGroupBox *grbCampoLivre = nullptr;
    QLineEdit *dbedtIdentCampoLivre = nullptr;
    QTableWidget *grdCamposLivres = nullptr;
    QPushButton *btnAdiciona = nullptr;
    QPushButton *btnExclui = nullptr;
    QLineEdit *dbedtDemaisMovim = nullptr;

    // The free-field rows as held in the window.
    QList<CampoLivreAccera> camposLivres() const;

protected:
    void Pesquisar() override {}
    void GravaJuntoComRegistro() override;

private:
    QWidget *grupoCampoLivre(QWidget *pai);
    void carregaCamposLivres();
    void acrescentaLinha(const CampoLivreAccera &campo);
    void ajustaEdicaoCampos();
    QString usaCampoLivre() const;
    bool emEdicao() const;

    bool editandoCampos_ = false;
    QList<QPair<int, QString>> tiposVenda_;
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::integrations

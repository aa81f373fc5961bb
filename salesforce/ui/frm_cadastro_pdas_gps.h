#pragma once

// ":: Cadastro GPS-PDAs ::": the company's handheld GPS rows, searched by id or model, each
// edited with its reading and transmission track bars and the energy gauge they give.

#include "framework/ui/frm_modelo_form_padrao.h"
#include "salesforce/pdas_gps.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;

namespace tarvo::salesforce {

class TfrmCadastroPDAsGPS : public TfrmModeloFormPadrao {
    Q_OBJECT
public:
    explicit TfrmCadastroPDAsGPS(QWidget *parent = nullptr);
    ~TfrmCadastroPDAsGPS() override;

    static QString Caption(); // ":: Cadastro GPS-PDAs ::"

    void PesquisaPdasGps();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void AtualizaConsumoEnergia();
    bool emEdicao() const { return editando_; }

    QLineEdit *edtTxtPesquisa = nullptr;
    QRadioButton *rbCodigo = nullptr;
    QRadioButton *rbDescricao = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *grdPdas = nullptr;
    QLineEdit *edtDirSincronizacao = nullptr;
    QCheckBox *ckbGpsAtivo = nullptr;
    QSlider *tckLeituraGPS = nullptr;
    QSlider *tckTransmGPS = nullptr;
    QProgressBar *pgbConsumo = nullptr;
    QRadioButton *rbZarErodud = nullptr;
    QRadioButton *rbRovIduroziv = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void montaControles();
    void mostraLinha();
    void habilita(bool edicao);

    QList<PdaGps> linhas_;
    bool editando_ = false;
};

} // namespace tarvo::salesforce

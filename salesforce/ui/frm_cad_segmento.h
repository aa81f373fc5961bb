#pragma once

// ":: Cadastro de Segmentos ::", the register of the handheld packs' data segments, on the
// maintenance template. The reserved segments (1 TOTAL, 2 PARC, RASCUNHOPED) are neither
// edited nor deleted here.

#include "salesforce/ui/frm_cadastro_afv.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmCadSegmento : public TfrmCadastroAfv {
    Q_OBJECT
public:
    // On the given datasets; with none the window keeps its own on the program's connection.
    explicit TfrmCadSegmento(DadosSegmentacao *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmCadSegmento() override;

    static QString Caption(); // ":: Cadastro de Segmentos ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *dbeID = nullptr;
    QLineEdit *dbeDtCriacao = nullptr;
    QLineEdit *dbeDtAlteracao = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QLineEdit *dbeNome = nullptr;
    QLineEdit *dbeNomeArquivoXml = nullptr;
    QRadioButton *rdbAdicSim = nullptr;
    QRadioButton *rdbAdicNao = nullptr;
    QCheckBox *ckbOrbelo = nullptr;
    QCheckBox *ckbSarvik = nullptr;

protected:
    void pesquisaCom(const Pesquisa &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void nomeDigitado(const QString &texto);

    std::unique_ptr<DadosSegmentacao> proprios_;
    DadosSegmentacao *dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::salesforce

#pragma once

// ":: Regras para Alertas AFV ::", the sales force's alert rules on a value per kilogram, on
// the maintenance template: limit 2 is taken only after "> / >=", the message is kept without
// accents and its colour chosen from the palette by name.

#include "salesforce/regras_alertas.h"
#include "salesforce/ui/frm_cadastro_afv.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmRegrasAlertas : public TfrmCadastroAfv {
    Q_OBJECT
public:
    explicit TfrmRegrasAlertas(DadosRegrasAlertas *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmRegrasAlertas() override;

    static QString Caption(); // ":: Regras para Alertas AFV ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // Limit 2 disabled (and emptied with `limpa`) after "<", "<=" or "="; nothing while the
    // rules are only browsed.
    void AjustaLimite2(bool limpa);

    QLineEdit *dbeRegra = nullptr;
    QGroupBox *grbLimite1 = nullptr;
    QLineEdit *dbeRegraValor1 = nullptr;
    QComboBox *wwdbcbbRegraOp1 = nullptr;
    QGroupBox *grbLimite2 = nullptr;
    QLineEdit *dbeRegraValor2 = nullptr;
    QComboBox *wwdbcbbRegraOp2 = nullptr;
    QPlainTextEdit *dbmMensagem = nullptr;
    QComboBox *lckCor = nullptr;

protected:
    void pesquisaCom(const Pesquisa &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void preenchePaleta();

    std::unique_ptr<DadosRegrasAlertas> proprios_;
    DadosRegrasAlertas *dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::salesforce

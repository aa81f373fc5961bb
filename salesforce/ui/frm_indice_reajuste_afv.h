#pragma once

// "Índice de Reajuste AFV": the current company's adjustment indexes of the handheld orders per
// price list, a free percentage or the IPI of a fiscal treatment.

#include "salesforce/indice_reaj_afv.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::salesforce {

class TfrmIndiceReajusteAFV : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmIndiceReajusteAFV(QWidget *parent = nullptr);
    ~TfrmIndiceReajusteAFV() override;
    static QString Caption(); // "Índice de Reajuste AFV"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void wwdbcbbCodTipoChange();

    QComboBox *lckListaPreco = nullptr;
    QComboBox *wwdbcbbCodTipo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QGroupBox *grbIndiceLivre = nullptr;
    QLineEdit *wwdbedtIndiceLivre = nullptr;
    QGroupBox *grbIpi = nullptr;
    QComboBox *lckTratFiscal = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void mostra(const IndiceReajAfv &i);
    void editavel(bool sim);
    IndiceReajAfv daTela() const;
    int idAtual() const;

    db::Dataset lista_;
};

} // namespace tarvo::salesforce

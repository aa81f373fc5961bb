#pragma once

// ":: Suspensão de Integração SAP ::": the current company's suspensions of the SAP order
// integration per branch. A suspension is registered active, altered while active and
// inactivated for good (the window asks before either); it is never deleted. The audit page
// lists the current suspension's saves.

#include "salesforce/susp_integra_sap.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::salesforce {

class TfrmSuspensaoIntegraSAP : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmSuspensaoIntegraSAP(QWidget *parent = nullptr);
    ~TfrmSuspensaoIntegraSAP() override;
    static QString Caption(); // ":: Suspensão de Integração SAP ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void tbsAuditoriaEnter();

    QComboBox *lckPesqFilialCodigo = nullptr;
    QComboBox *lckPesqFilial = nullptr;
    QComboBox *cbxPesqStatus = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtId = nullptr;
    QComboBox *cbxStatus = nullptr;
    QRadioButton *rdbIntegrar = nullptr;
    QRadioButton *rdbIgnorar = nullptr;
    QComboBox *lckFilialCodigo = nullptr;
    QComboBox *lckFilial = nullptr;
    QLineEdit *edtCadastroUser = nullptr;
    QLineEdit *edtCadastroDthr = nullptr;
    QLineEdit *edtCadastroCodUser = nullptr;
    QLineEdit *edtAlteracaoUser = nullptr;
    QLineEdit *edtAlteracaoDthr = nullptr;
    QLineEdit *edtAlteracaoCodUser = nullptr;
    QWidget *tbsAuditoria = nullptr;
    QLineEdit *edtAudId = nullptr;
    QLineEdit *edtAudFilial = nullptr;
    QTableWidget *grdAuditoria = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    void opcaoMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaPesquisa();
    void montaDetalhe();
    void montaAuditoria();
    void preencheFiliais();
    void mostraAtual();
    void limpa();
    void combosNovo(bool novo);
    SuspensaoSap daTela() const;
    int idAtual() const;

    db::Dataset lista_;
    QButtonGroup *acao_ = nullptr;
};

} // namespace tarvo::salesforce

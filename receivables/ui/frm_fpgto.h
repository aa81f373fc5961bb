#pragma once

// The payment-forms register: ":: Formas de Recebimento ::" from the receivables menu,
// ":: Formas de Pagamento ::" from the payables menu, each with its own rights item.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tarvo::app {
class ReleasePasswordCheck;
}
namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receivables {

class Tfrm_Fpgto : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit Tfrm_Fpgto(QWidget *parent = nullptr);
    explicit Tfrm_Fpgto(db::Database &db, QWidget *parent = nullptr);
    ~Tfrm_Fpgto() override;
    static QString CaptionReceber(); // ":: Formas de Recebimento ::"
    static QString CaptionPagar();   // ":: Formas de Pagamento ::"

    void FormShow() override;
    void PesquisaFormasPagto(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void HabilitaCamposModalidade();
    // The password panel's OK: true when the typed password is the bearer's.
    bool btnOkSenhaClick();

    QTabWidget *pgcDetalhe = nullptr;
    QWidget *tbsDetalhes = nullptr;
    QWidget *tbsZorbel = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QCheckBox *chkGeraCr = nullptr;
    QCheckBox *chkObs = nullptr;
    QRadioButton *rdbChequeSim = nullptr;
    QRadioButton *rdbChequeNao = nullptr;
    QRadioButton *rdbFluxoSim = nullptr;
    QRadioButton *rdbFluxoNao = nullptr;
    QLineEdit *edtCodIntCtb = nullptr;
    QLineEdit *edtDescricaoIntCtb = nullptr;
    QCheckBox *chkHabTransf = nullptr;
    QComboBox *cbbFilialDestino = nullptr;
    QLineEdit *edtCodFilialDestino = nullptr;
    QComboBox *cbbPortador = nullptr;
    QWidget *pnlSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QComboBox *cbbCredenciadora = nullptr;
    QComboBox *cbbModalidade = nullptr;
    QComboBox *cbbTipoOperacao = nullptr;
    QComboBox *cbbFinalizadora = nullptr;
    QComboBox *cbbBandeira = nullptr;

    db::Dataset adodtsFpgto;

    // The bearer-password check of the register (tests give it their clock).
    static app::ReleasePasswordCheck &verificacaoSenha();

protected:
    void Pesquisar() override { PesquisaFormasPagto(false); }

private:
    void montaDetalhe();
    void montaDetalhes();
    void montaZorbel();
    void ligaCampos();
    void carregaListas();
    int codigoAtual() const;
    void voltaLista(int codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
    bool senhaConferida_ = false;
};

} // namespace tarvo::receivables

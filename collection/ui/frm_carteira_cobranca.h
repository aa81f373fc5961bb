#pragma once

// ":: Carteira de Cobrança ::": the collection portfolio register (CB_CARCOB and its additional
// entries in CB_CONFIG_ADIC). Novo, Alterar and Excluir are unlocked one action at a time by
// the unlock dialog; the row and its entries are saved together by the area's rules.

#include "collection/tipo_motor_boleto.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::collection {

class TfrmCarteiraCobranca : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCarteiraCobranca(QWidget *parent = nullptr);
    explicit TfrmCarteiraCobranca(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCarteiraCobranca() override;

    void FormShow() override;
    void PesquisaCarteiras(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    bool ValidaCarteira();
    void CarregaTiposCobranca();
    void AjustaCamposPorModelo(TipoMotorBoleto modelo);
    // The engine of the portfolio row on screen; Nenhum without one.
    TipoMotorBoleto tipoDaCarteira();
    void AjustaNovoModeloCaptura();
    void AbreConfigAdicionais();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnTextoDinamicoClick();
    // The additional entries as the grid holds them (blank rows left out).
    QStringList entradas() const;

    // The folder dialog of the "Diretórios" buttons: the chosen folder, empty when none (tests
    // put their own).
    static std::function<QString(QWidget *)> &escolhePasta();

    // Set by the unlock dialog for one action.
    bool DesbloqueioConfirmado = false;

    db::Dataset adodtsCarteira;

    QComboBox *cbbBanco = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtCarteira = nullptr;
    QTabWidget *pgcDetalhe = nullptr;
    QComboBox *cbbTipoCobranca = nullptr;
    QGroupBox *rgpMetodoGeracao = nullptr;
    QCheckBox *chkNovoModeloCap = nullptr;
    QTableWidget *grdDadosAdicionais = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnTextoDinamico = nullptr;
    QPushButton *btnAjudaDadoConfig = nullptr;
    QTableWidget *grdAjudaDadoConfig = nullptr;
    QComboBox *cbbPortador = nullptr;
    QComboBox *cbbConta = nullptr;
    QComboBox *cbbPortadorCP = nullptr;
    QComboBox *cbbFilialCobranca = nullptr;
    QComboBox *cbbUfFidc = nullptr;
    QLabel *lblCamposObrigatorios = nullptr;

    QSize sizeHint() const override;

protected:
    void Pesquisar() override { PesquisaCarteiras(false); }
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    void montaPagina(int pagina, QWidget *pagina_);
    void montaDadosBancarios(QWidget *pagina);
    void montaConfigAdicionais(QWidget *pagina);
    void montaCaixasBancos(QWidget *pagina);
    void carregaListas();
    QVariantMap valores() const;
    bool desbloqueia(const QString &acao, const QString &motivo, const QString &recusa);
    void voltaLista(const QString &banco, const QString &carteira);
    void campoEditado(const QString &campo);
    void escolhePastaDoCampo(const QString &campo);
    void mostraFalha(int pagina, const QString &campo, const QString &mensagem);

    ui::DatasetEditorBinder *binder_ = nullptr;
    QMap<QString, QWidget *> editores_;
    QList<QWidget *> camposModeloBanco_;
    QList<QWidget *> marcados_;
};

// Registers the portfolio register and its dialogs by class name.
void registerCarteiraCobrancaWindows();

} // namespace tarvo::collection

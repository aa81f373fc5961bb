#pragma once

// The handheld configuration window ":: Config. PDAS ::": the company's PDAS_CONFIG row in six
// pages, the sales parameter of the bonus movement type, the ZavOdivadaz connection test and
// the contingency codes. A stored secret is never loaded: its edit starts empty, and an empty
// edit keeps what is stored.

#include "framework/ui/frm_modelo_dados.h"
#include "salesforce/pdas_config.h"

#include <QHash>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::salesforce {

class TdmPda;

class TfrmPdasConfig : public TfrmModeloDados {
    Q_OBJECT
public:
    explicit TfrmPdasConfig(QWidget *parent = nullptr);
    ~TfrmPdasConfig() override;
    static QString Caption(); // ":: Config. PDAS ::"

    // The client identifier that shows the SAP commission group; empty: KELM.INI's
    // AFV/IdClienteComissaoSAP (none there: never).
    static QString &IdClienteComissaoSap();
    // The program's handheld data module; without one the window makes its own.
    static std::function<TdmPda *()> &ModuloPda();

    QTabWidget *pgsConfPDA = nullptr;
    QTabWidget *pgcWebServices = nullptr;
    QTabWidget *pgcIntegracoes = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtSapPassword = nullptr;
    QLineEdit *edtDbPasswordSapB1 = nullptr;
    QLineEdit *edtEmpPasswordSapB1 = nullptr;
    QLineEdit *edtUsuarioBD = nullptr;
    QLineEdit *edtSenhaBD = nullptr;
    QLineEdit *edtBancoBD = nullptr;
    QLineEdit *edtStringConexao = nullptr;
    QComboBox *cbbHabTipoBonificacao = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Contingência"
    QPushButton *btnValidarBD = nullptr;
    QGroupBox *grpIntegracaoSAP = nullptr;
    // The movement types allowed on the handhelds (PDA_CONFIGTIPOES), edited below the grid.
    QTableView *wwdbgdTipoMovto = nullptr;
    QComboBox *cbbTipoPermitido = nullptr;
    QLineEdit *edtVlrMinPedido = nullptr;
    QLineEdit *edtPesoMinPedido = nullptr;
    QComboBox *cbbRegraPesoMin = nullptr;
    QPushButton *spbNovo = nullptr;
    QPushButton *spbAlterar = nullptr;
    QPushButton *spbSalvar = nullptr;
    QPushButton *spbCancel = nullptr;
    QPushButton *spbExcluir = nullptr;
    db::Dataset &tiposPermitidos() const;

    // The control of a column (ColunasConfigPdas), or of a check's field name.
    QWidget *editor(const QString &campo) const;
    bool editando() const { return editando_; }

    void NovoExecute() override;
    void AlterarExecute() override;
    void SalvarExecute() override;
    void CancelarExecute() override;
    void ExcluirExecute() override;
    void BitBtn1Click();
    void spbNovoClick();
    void spbAlterarClick();
    void spbSalvarClick();
    void spbCancelClick();
    void spbExcluirClick();
    void actValidarBDExecute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaPaginaConexao();
    QWidget *montaPaginaParametros();
    QWidget *montaPaginaIntegracoes();
    QWidget *montaPaginaConexaoBD();
    QWidget *montaPaginaServicos();
    QWidget *montaPaginaPerfil();
    void montaColunas(QWidget *pagina, const char *nome);
    QWidget *criaEditor(const ColunaConfigPdas &coluna);
    QLineEdit *criaSenha(const QString &nome);
    void preencheListas();

    void AbreConfiguracaoEmpresa();
    void mostraValores(const QHash<QString, QVariant> &valores);
    QVariant valorDe(const ColunaConfigPdas &coluna) const;
    ConfiguracaoPdas leControles() const;
    void BloqueiaEdicao(bool bloqueia);
    void voltaANavegar();
    void focaCampo(const QString &campo, const QString &pagina);
    void tbsParamServAutoShow();
    QWidget *montaTiposPermitidos(QWidget *parent);
    void abreTiposPermitidos();
    void mostraTipoAtual();
    void habilitaTipos();

    std::unique_ptr<TdmPda> moduloProprio_;
    TdmPda *dm_ = nullptr;
    db::DatasetModel *modeloTipos_ = nullptr;

    QHash<QString, QWidget *> editores_;
    QHash<QString, QWidget *> containers_;
    ConfiguracaoPdasLida lida_;
    bool editando_ = false;
};

} // namespace tarvo::salesforce

#pragma once

// " :: Usuários ::": the users of the current company with their options, the branches and
// supervisors each may see, the outgoing mail account and the conference app's access. The
// visibility links, the mail password and the app panel are kept in the window and saved with
// the user, in one transaction. The mail password is never read back: its edit stays empty and
// an empty edit keeps the stored one.

#include "admin/cadastro_usuario.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::admin::ui {

class TRyUsuarioAppConferencia;
class TfraAcessoUsuario;
class TfrmCopiaAcessoUsuarios;
class TfrmAlterarSenha;

class TfrmUsuarios : public tarvo::ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmUsuarios(QWidget *parent = nullptr);
    explicit TfrmUsuarios(db::Database &db, QWidget *parent = nullptr);
    ~TfrmUsuarios() override;

    static QString Caption(); // " :: Usuários ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void PesquisaUsuarios(bool todos);

    // Visibility page: only while inserting or altering.
    void btnIncluirFilialClick();
    void btnIncluirTodasFiliaisClick();
    void btnRemoverFilialClick();
    void btnRemoverTodasFiliaisClick();
    void btnIncluirSupervisorClick();
    void btnIncluirTodosSupervisoresClick();
    void btnRemoverSupervisorClick();
    void btnRemoverTodosSupervisoresClick();
    void btnTestarEmailClick();
    void btnConfigNfeClick();
    // "Percentual maximo de desconto:" above 100: the message, and 0.
    void dbePercDescExit();
    // "Redefinir Senha": the password window for the user being altered, no current password.
    void btnRedefinirSenhaClick();
    // The password window for the user, "Senha Atual" disabled (reset, or a new user's first).
    void abreJanelaSenha(int codUser);
    // Full access to the user being altered, then the save.
    void actAcessoTotalExecute();
    // The copy-of-access window, one at a time; the register waits minimised.
    void actCopiarExecute();

    db::Dataset adodtsUsuarios;
    QList<int> filiais; // the links as they will be saved
    QList<int> supervisores;

    QWidget *tbsVisualizacao = nullptr;
    QWidget *tbsEmail = nullptr;
    QWidget *tbsAppConferencia = nullptr;
    QTabWidget *pgcOpcoes = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeNome = nullptr;
    QLineEdit *dbeApelido = nullptr;
    QCheckBox *dbcAtivo = nullptr;
    QPushButton *btnRedefinirSenha = nullptr;
    QPointer<TfrmAlterarSenha> redefineSenha;
    QHash<QString, QCheckBox *> opcoes; // by column
    QLineEdit *dbePercDesc = nullptr;
    QLabel *lblPercDesc = nullptr;
    QComboBox *dblTipoMovto = nullptr;
    QComboBox *dblVendedor = nullptr;
    QRadioButton *rdbNomeFantasia = nullptr;
    QRadioButton *rdbRazaoSocial = nullptr;
    QRadioButton *rdbMenuClassico = nullptr;
    QRadioButton *rdbMenuAprimorado = nullptr;
    QGroupBox *grpEstilo = nullptr;
    QComboBox *cbxEstilo = nullptr;
    QGroupBox *grpCores = nullptr;
    QComboBox *cbxCorBarra = nullptr;
    QComboBox *cbxCorFonte = nullptr;
    QListWidget *grdFiliaisDisponiveis = nullptr;
    QListWidget *grdFiliaisSelecionadas = nullptr;
    QListWidget *grdSupervisoresDisponiveis = nullptr;
    QListWidget *grdSupervisoresSelecionados = nullptr;
    QGroupBox *grpFiliais = nullptr;
    QGroupBox *grpSupervisores = nullptr;
    QLineEdit *dbeEmailHost = nullptr;
    QLineEdit *dbeEmailEndereco = nullptr;
    QLineEdit *edtEmailSenha = nullptr;
    QLineEdit *dbeEmailPorta = nullptr;
    QComboBox *cbxCriptografia = nullptr;
    QPushButton *btnTestarEmail = nullptr;
    QPushButton *btnConfigNfe = nullptr;
    QCheckBox *ckbUsaApp = nullptr;
    TRyUsuarioAppConferencia *app = nullptr;
    TfraAcessoUsuario *fraAcesso = nullptr; // the rights page
    QAction *actAcessoTotal = nullptr;
    QAction *actCopiaAcesso = nullptr;
    QPointer<TfrmCopiaAcessoUsuarios> copiaAcesso;

protected:
    void Pesquisar() override { PesquisaUsuarios(false); }
    QWidget *controlForField(const QString &fieldName) const override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaDetalhe();
    void montaOpcoes();
    QWidget *paginaOpcoes(const QString &pagina);
    void montaVendas2(QWidget *pagina);
    void montaGeral();
    void montaVisualizacao();
    void montaEmail();
    void montaAppConferencia();
    void montaAcesso();
    void atualizaAcesso();
    void carregaLookups();
    void carregaVinculos();
    void preencheListas();
    void aplicaVisibilidade();
    void aplicaDescontoKit();
    void aplicaEstilo();
    void carregaApp();
    bool podeMudarVinculos();
    bool emEdicao() const;
    CadastroUsuario cadastro() const;
    void recusa(const QString &mensagem);
    void voltaLista(int codUser);
    db::Database &database() const;

    tarvo::ui::DatasetEditorBinder *binder_ = nullptr;
    bool permiteDescontoKit_ = false;
};

} // namespace tarvo::admin::ui

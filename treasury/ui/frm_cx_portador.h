#pragma once

// ":: Portador (Caixas e Bancos) ::": the company's cash boxes and bank accounts with their
// bank data, password, statement-reconciliation settings and the users allowed to use each.
// The user links are kept in the window and saved or dropped with the holder.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "treasury/portador_caixa.h"

#include <QList>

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

namespace tarvo::treasury {

class TfrmCXPortador : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCXPortador(QWidget *parent = nullptr);
    explicit TfrmCXPortador(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXPortador() override;

    static QString Caption(); // ":: Portador (Caixas e Bancos) ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void PesquisaPortadores(bool todos);

    // The users page's buttons: only while the holder is inserted or edited.
    void btnIncluirClick();
    void btnIncluirTodosClick();
    void btnRemoverClick();
    void btnRemoverTodosClick();
    void rdgConcPortClick();

    db::Dataset adodtsCXPortador;
    QList<int> usuarios; // the links as they will be saved

    QWidget *tbsConciliacao = nullptr;
    QWidget *tbsAcesso = nullptr;
    QComboBox *dblFilial = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QComboBox *dblBanco = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeAgencia = nullptr;
    QLineEdit *dbeCC = nullptr;
    QLineEdit *dbeTelefone = nullptr;
    QLineEdit *dbeContato = nullptr;
    QLineEdit *dbeFloat = nullptr;
    QLineEdit *edtSenha = nullptr;
    QRadioButton *rdgConcSim = nullptr;
    QRadioButton *rdgConcNao = nullptr;
    QGroupBox *grpOFX = nullptr;
    QGroupBox *grpIntegracoes = nullptr;
    QLineEdit *dbePathOFX = nullptr;
    QPushButton *btnDiretorio = nullptr;
    QCheckBox *ckbValidaOFX = nullptr;
    QComboBox *cbxCampoIdOFX = nullptr;
    QComboBox *dblFpgPad = nullptr;
    QLineEdit *dbeSerie = nullptr;
    QLineEdit *dbeEspecie = nullptr;
    QCheckBox *ckbIntegraCR = nullptr;
    QCheckBox *ckbIntegraCP = nullptr;
    QLabel *lblExplicaOFX = nullptr;
    QLabel *lblExplicaIdentificador = nullptr;
    QLabel *lblExplicaIntegracoes = nullptr;
    QListWidget *grdDisponiveis = nullptr;
    QListWidget *grdSelecionados = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnIncluirTodos = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnRemoverTodos = nullptr;

protected:
    void Pesquisar() override { PesquisaPortadores(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void montaConciliacao();
    void montaAcesso();
    void carregaLookups();
    void carregaUsuarios();
    void mostraUsuarios();
    void preencheListas();
    bool podeMudarUsuarios();
    CadastroPortadorCaixa cadastro() const;
    void recusa(const QString &mensagem);
    bool emEdicao() const;
    void voltaLista(int codPort);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury

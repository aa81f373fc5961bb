#pragma once

// ":: Empresas ::": the companies of the database. Any company may be looked at; altering or
// deleting one is the administrator's, and the rules refuse deleting a company that still has
// users or branches. The CEP fills the address from the postal-code service.

#include "admin/cadastro_empresa.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::admin::ui {

class TfrmEmpresas : public tarvo::ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmEmpresas(QWidget *parent = nullptr);
    explicit TfrmEmpresas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEmpresas() override;

    static QString Caption(); // ":: Empresas ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actCancelarExecute();
    void PesquisaEmpresas(bool todos);
    // The CEP button, and leaving the CEP field while the button shows.
    void btnPesquisaCEPClick();
    void dbeCEPExit();
    void btnUploadClick();
    // The picture dialog of "Upload" (a test replaces it); an empty name means cancelled.
    std::function<QString()> escolheArquivoLogo;

    db::Dataset adodtsEmpresas;

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeRazaoSocial = nullptr;
    QLineEdit *dbeFantasia = nullptr;
    QLineEdit *dbeEndereco = nullptr;
    QLineEdit *dbeNumero = nullptr;
    QLineEdit *dbeComplemento = nullptr;
    QLineEdit *dbeCEP = nullptr;
    QPushButton *btnPesquisaCEP = nullptr;
    QLineEdit *dbeBairro = nullptr;
    QLineEdit *dbeCidade = nullptr;
    QComboBox *dblUF = nullptr;
    QLineEdit *dbeTelefones = nullptr;
    QLineEdit *dbeCelular = nullptr;
    QLineEdit *dbeFax = nullptr;
    QLineEdit *dbeEmail = nullptr;
    QLineEdit *dbeSite = nullptr;
    QLineEdit *dbeDtCadastro = nullptr;
    QLineEdit *dbeDtAlteracao = nullptr;
    QLineEdit *dbeObs = nullptr;
    QLineEdit *dbeLogo = nullptr;
    QPushButton *btnUpload = nullptr;
    QLabel *lblNotaLogo = nullptr;

protected:
    void Pesquisar() override { PesquisaEmpresas(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    bool emEdicao() const;
    CadastroEmpresa cadastro() const;
    void mostraEndereco(const CadastroEmpresa &e);
    void voltaLista(int codEmp);
    // The main window's header logo from the shown company's path (current company only).
    void atualizaLogo();
    db::Database &database() const;

    tarvo::ui::DatasetEditorBinder *binder_ = nullptr;
    bool buscaCep_ = false; // TPARAMETROS.BUSCA_CEP 0: the CEP lookup is offered
};

} // namespace tarvo::admin::ui

#pragma once

// ":: Fornecedores ::" (TF_cadforn): the older suppliers register over the main data module's
// supplier records (Tdm_kelm.tbForn), with its own toolbar (Novo, Alterar, Salvar, Cancelar,
// Excluir, Imprimir, Pesquisar) and two pages, "Fornecedor" and "Comercial". The editors write
// into the current record; the save goes through purchasing/cadastro_fornecedor.h (the code
// reserved above every company's, the CPF/CNPJ checked again) and the records are read again.
// The rights are those of the routine "Fornecedores" of the system "Principal".

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

// The program's supplier records (the main data module's tbForn), asked for when the window
// opens; with none, the window reads the company's suppliers itself.
void setProgramSupplierRecords(std::function<db::Dataset *()> source);

class TF_cadforn : public QWidget {
    Q_OBJECT
public:
    explicit TF_cadforn(QWidget *parent = nullptr);
    TF_cadforn(db::Database &db, db::Dataset *fornecedores, QWidget *parent = nullptr);
    ~TF_cadforn() override;

    db::Dataset &fornecedores() const { return *forn_; }
    bool inserindo() const { return novoTag_ == 1; }
    bool alterando() const { return alterarTag_ == 1; }

    void FormShow();
    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();
    void ImprimirExecute();
    void PesquisarExecute();
    // Leaving the document: its check digits, the person kind, the mask and the duplicate test.
    void dbcnpjExit();
    void dblkuCidClick();
    // The "Cidade" caption: the cities register, at the top left, not modal.
    void Label9Click();

    QToolBar *ToolBar1 = nullptr;
    QAction *Novo = nullptr;
    QAction *Alterar = nullptr;
    QAction *Salvar = nullptr;
    QAction *Cancelar = nullptr;
    QAction *Excluir = nullptr;
    QAction *Imprimir = nullptr;
    QAction *Pesquisar = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tbsFornecedor = nullptr;
    QWidget *tbsComercial = nullptr;
    QLineEdit *dbcodigo = nullptr;
    QRadioButton *rdbJuridica = nullptr;
    QRadioButton *rdbFisica = nullptr;
    QLineEdit *dbrazao = nullptr;
    QLineEdit *dbfantasia = nullptr;
    QLineEdit *dbcnpj = nullptr;
    QLineEdit *dbie = nullptr;
    QLineEdit *dbendereco = nullptr;
    QLineEdit *dbnumero = nullptr;
    QLineEdit *dbcomplemento = nullptr;
    QLineEdit *dbbairro = nullptr;
    QComboBox *dblkuCid = nullptr;
    QLineEdit *dbuf = nullptr;
    QLineEdit *dbcep = nullptr;
    QLineEdit *dbtelefones = nullptr;
    QLineEdit *dbfax = nullptr;
    QLineEdit *dbvendedor = nullptr;
    QLineEdit *dbemail = nullptr;
    QLineEdit *dbsite = nullptr;
    QComboBox *dblkuCpg = nullptr;
    QLineEdit *dbdtcadastro = nullptr;
    QLineEdit *dbdtalteracao = nullptr;
    QPlainTextEdit *dbobs = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QWidget *buildFornecedor();
    QWidget *buildComercial();
    void modoNavegacao();
    void modoEdicao();
    void preencheListas();
    void reabre(int codigo);
    bool documentoCerto();
    void avisoDuplicado();
    int empresa() const;

    db::Database &db_;
    std::unique_ptr<db::Dataset> proprio_;
    db::Dataset *forn_ = nullptr;
    ui::DatasetEditorBinder *binder_ = nullptr;
    int novoTag_ = 0;
    int alterarTag_ = 0;
};

} // namespace tarvo::purchasing

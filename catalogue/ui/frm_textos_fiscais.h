#pragma once

// ":: Textos Fiscais ::": the register of fiscal texts (catalogue/fiscal_texts.h) on the
// maintenance template. It lists, searches and edits the current company's texts; its save and
// delete go through the rules, which number new texts, refuse texts in use and write the audit
// records. The window owns its list; one window at a time is kept in the single-instance registry.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/window_opener.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::catalogue {

class TfrmTextosFiscais : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmTextosFiscais(QWidget *parent = nullptr);
    explicit TfrmTextosFiscais(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTextosFiscais() override;

    db::Dataset &textos() { return textos_; }

    void FormShow() override;
    void FormClose() override;
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void cbbTotAuxiliarChange();
    void btnAjudaEscrituracaoClick();
    // Whether a key typed in the search field is taken: with "Código" digits and backspace only.
    bool edtTxtPesquisaKeyPress(int key, const QString &text) const;

    // Detail page.
    QLineEdit *dbeCodigo;
    QPlainTextEdit *dbmDescricao;
    QGroupBox *dbrgTodosClientes;
    QRadioButton *rbTodosSim;
    QRadioButton *rbTodosNao;
    QComboBox *cbbTotAuxiliar;
    QComboBox *dblcbCfopAux;
    QComboBox *dbcbbEscrituracao;
    QPushButton *btnAjudaEscrituracao;
    QComboBox *dbcbbTribIcmsEcf;
    QComboBox *dblcbTribIcms;

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class RowObserver;

    void buildDetail();
    void rebindActions();
    void recarregaSituacoes();
    void recarregaCfops();
    void mostraRegistro();
    void gravaCampo(const QString &field, const QVariant &value);
    bool emEdicao() const;
    int empresaAtual() const;

    db::Dataset textos_;
    std::unique_ptr<RowObserver> observer_;
    bool carregando_ = false;
};

// Registers TfrmTextosFiscais by class name.
void registerFiscalTextsWindow();

} // namespace tarvo::catalogue

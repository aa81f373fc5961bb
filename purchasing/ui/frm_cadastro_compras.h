#pragma once

// The buyer and authoriser registers on the maintenance template: TfrmComprador
// (":: Compradores ::") and TfrmAutorizador (":: Autorizadores ::"). One base holds what the two
// share: the detail groups bound to the row, the user lookup, the password edit (upper-cased as
// typed, never showing the stored credential), the search by code or name, and the save and
// delete through the rules of purchasing/cadastro_compradores.h.
//
// Each window works on a purchasing module of its own (receipt/tdm_compras2.h); after a save the
// program's module reopens the current user's active rows, so a change to one's own row takes
// effect at once.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_manut.h"
#include "purchasing/cadastro_compradores.h"
#include "receipt/tdm_compras2.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmCadastroCompras : public ui::TfrmTempManut {
    Q_OBJECT
public:
    ~TfrmCadastroCompras() override;

    TipoCadastro tipo() const { return tipo_; }
    db::Dataset &registros() { return pessoas_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The list print of the rows listed (nothing when none); `preview` false only lays it out.
    report::Document actImprimirExecute(bool preview = true);
    // Whether the character may be typed in the search line (digits, Backspace and "%" while
    // "Código" is chosen).
    bool edtTxtPesquisaKeyPress(QChar key) const;
    void ckbTodosRegistrosClick();

    QLineEdit *edtCodigo = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QLineEdit *edtNome = nullptr;
    QComboBox *dblckUsuario = nullptr;
    QLineEdit *edtSenha = nullptr;
    QAction *actImprimir = nullptr;

protected:
    TfrmCadastroCompras(TipoCadastro tipo, db::Database &db, QWidget *parent);

    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *controlForField(const QString &fieldName) const override;

    QFormLayout *grupo(const QString &titulo, const char *nome);
    QLineEdit *texto(QFormLayout *form, const char *nome, const char *campo,
                     const QString &rotulo, int tamanho, bool maiusculas);
    QLineEdit *numero(QFormLayout *form, const char *nome, const char *campo,
                      const QString &rotulo);
    void rotulaGrade(const QList<QPair<QString, QString>> &colunas);

private:
    void preencheUsuarios();
    void mostraRecusa(const RecusaCadastro &recusa);
    void recarrega();

    TipoCadastro tipo_;
    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset &pessoas_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QList<QPair<QString, QString>> colunas_;
};

class TfrmComprador : public TfrmCadastroCompras {
    Q_OBJECT
public:
    explicit TfrmComprador(db::Database &db, QWidget *parent = nullptr);
};

class TfrmAutorizador : public TfrmCadastroCompras {
    Q_OBJECT
public:
    explicit TfrmAutorizador(db::Database &db, QWidget *parent = nullptr);
};

} // namespace tarvo::purchasing

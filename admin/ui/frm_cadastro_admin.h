#pragma once

// The administration registers' common window: a TfrmTempManut over one dataset of the
// current company's rows (or a shared table's), searched by the chosen option's column, whose
// Salvar and Excluir hand the record to the register's rules (one transaction each, the right
// checked again there) and show their refusal with the record still being edited.

#include "admin/cadastro_usuario.h"
#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QVariant>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::admin::ui {

class TfrmCadastroAdmin : public tarvo::ui::TfrmTempManut {
    Q_OBJECT
public:
    TfrmCadastroAdmin(db::Database &db, const QString &objeto, const QString &titulo,
                      QWidget *parent);
    ~TfrmCadastroAdmin() override;

    void FormShow() override;
    virtual void actSalvarExecute();
    virtual void actExcluirExecute();
    // The search line's rows, or every row ("Todos os registros", or `todos`).
    void Pesquisa(bool todos);
    // The CEP lookup's button and leaving its edit (bbtnPesquisarCEPClick, dbcepExit).
    void PesquisaCEP();
    void SaidaCEP();

    db::Dataset registros;

protected:
    struct OpcaoPesquisa {
        QRadioButton *botao;
        QString coluna;
        // The characters the search line accepts with this option (empty: any).
        QString aceita;
    };
    // The list's statement: `base` selects the rows (its WHERE holds the company's condition
    // when the table is the company's, with `parametros`), `ordem` orders them, `chave` names
    // the record's key.
    void configuraLista(const QString &base, const QVariantList &parametros, const QString &ordem,
                        const QString &chave, const QList<OpcaoPesquisa> &opcoes);
    // The rules' save; returns the key of the record saved, or no value when the window has
    // stopped the save itself after its message. Throws tarvo::Error.
    virtual QVariant gravaRegistro() = 0;
    // The rules' deletion of the current record. Throws tarvo::Error.
    virtual void excluiRegistro() = 0;

    void Pesquisar() override { Pesquisa(false); }
    QWidget *controlForField(const QString &fieldName) const override;
    bool emEdicao() const;
    bool inserindo() const;
    void voltaLista(const QVariant &chave);
    QString texto(const QString &campo) const;
    db::Database &database() const;
    static int empresa();
    static AutorCadastro autor();
    static QLineEdit *edicao(QWidget *parent, const QString &nome, int largura, int maximo);
    // The record's CEP lookup, shown when TPARAMETROS.BUSCA_CEP is 0: the button and leaving
    // the CEP edit fill ENDERECO, BAIRRO, UF and CIDADE (the city's code, or its name when
    // `cidadePorNome`) and put the focus on `numero`. Leaving looks up a new record's CEP and an
    // altered one's only when it differs from the stored one, and then empties NUMERO, which
    // belonged to the old address.
    void configuraBuscaCEP(QLineEdit *cep, QPushButton *botao, QWidget *numero,
                           bool cidadePorNome = false);
    bool buscaCEPVisivel() const { return buscaCep_; }

    tarvo::ui::DatasetEditorBinder *binder_ = nullptr;

private:
    void aplicaFiltroTeclas();
    void preencheEnderecoCEP(bool saida);

    QString base_;
    QVariantList parametros_;
    QString ordem_;
    QString chave_;
    QList<OpcaoPesquisa> opcoes_;
    QLineEdit *cep_ = nullptr;
    QPushButton *botaoCep_ = nullptr;
    QWidget *numeroCep_ = nullptr;
    bool cidadePorNome_ = false;
    bool buscaCep_ = false;
};

} // namespace tarvo::admin::ui

#pragma once

// ":: Redes ::": the retail networks register of the main tree (one instance). Its writes are
// integrations/customer_groups.h; a deletion asks every question before its transaction.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "integrations/customer_groups.h"

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

// The detail page's fields and the list's reload shared by both code/description registers.
class TfrmCadastroDescricao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    TfrmCadastroDescricao(db::Database &db, QWidget *parent);
    ~TfrmCadastroDescricao() override;

    void FormShow() override;
    void Lista(bool todos);

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    db::Dataset adodtsCadastro;

protected:
    void Pesquisar() override { Lista(false); }
    // The register's list query on the current company.
    virtual Consulta pesquisa(OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                              bool todos) const = 0;
    virtual QString erroPesquisa() const = 0;
    void montaDetalhe(QWidget *pagina);
    void voltaLista(int codigo);
    bool editando() const;
    int codigoAtual() const;
    // Runs the user's save; an Error is shown as "I" with the focus on the description.
    void salva(const std::function<int()> &grava);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmRedes : public TfrmCadastroDescricao {
    Q_OBJECT
public:
    explicit TfrmRedes(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Redes ::"

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

protected:
    Consulta pesquisa(OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                      bool todos) const override;
    QString erroPesquisa() const override { return QStringLiteral("ERRO ao pesquisar Redes!"); }
};

} // namespace tarvo::integrations

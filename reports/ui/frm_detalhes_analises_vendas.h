#pragma once

// ":: Análises de Vendas ::", TfrmDetalhesAnalisesVendas: the register of the company's saved
// sales analyses, active and inactive, on the second maintenance template: renaming,
// (in)activating and choosing who is granted each. Analyses are created in the centre (they
// need a layout) and retired by inactivation, so Novo and Excluir are hidden and do nothing.
// The record and its access rows are saved in one transaction.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut2.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::reports {

class TfrmDetalhesAnalisesVendas : public ui::TfrmTempManut2 {
    Q_OBJECT
public:
    explicit TfrmDetalhesAnalisesVendas(QWidget *parent = nullptr);
    TfrmDetalhesAnalisesVendas(db::Database &db, QWidget *parent);
    ~TfrmDetalhesAnalisesVendas() override;
    static QString Caption(); // ":: Análises de Vendas ::"

    void FormShow() override;
    void actAlterarExecute();
    void actSalvarExecute();
    void actNovoExecute() {}
    void actExcluirExecute() {}
    // Both user lists of the current analysis, from the database.
    void CarregaUsuariosAnalise();
    // Moves while the analysis is being altered; nothing otherwise.
    void sbtAtribuiAcessoClick();
    void sbtRetiraAcessoClick();
    void sbtAtribuiAcessoTodosClick();
    void sbtRetiraAcessoTodosClick();

    db::Dataset &analises() { return analises_; }

    QLineEdit *dbeCodigo = nullptr;
    QCheckBox *dbckbAtivo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeUsuarioCriacao = nullptr;
    QLineEdit *dbeDataCriacao = nullptr;
    QLineEdit *dbeUsuarioAlteracao = nullptr;
    QLineEdit *dbeDataAlteracao = nullptr;
    QLineEdit *dbeUsuarioInativacao = nullptr;
    QLineEdit *dbeDataInativacao = nullptr;
    QWidget *tbsAcesso = nullptr;
    QListWidget *dbgDisponiveis = nullptr;  // "Usuários disponíveis"
    QListWidget *dbgSelecionados = nullptr; // "Usuários selecionados"
    QToolButton *sbtAtribuiAcesso = nullptr;
    QToolButton *sbtAtribuiAcessoTodos = nullptr;
    QToolButton *sbtRetiraAcesso = nullptr;
    QToolButton *sbtRetiraAcessoTodos = nullptr;

protected:
    void Pesquisar() override;
    void GravaJuntoComRegistro() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void montaAcesso();
    void move(bool atribui, bool todos);
    int codigoAtual() const;
    QList<int> selecionados() const;

    db::Database &db_;
    db::Dataset analises_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    int empresa_ = 0, usuario_ = 0;
    QString usuarioNome_;
    bool salvando_ = false;
};

} // namespace tarvo::reports

#pragma once

// ":: Análises de Produtos ::", TfrmDetalhesAnalisesProdutos: the register of the company's saved
// product analyses (purchasing/analises_produtos.h): description, active flag and who may open
// each. It creates and deletes none: Novo and Excluir are hidden and disabled.

#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/analises_produtos.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTabWidget;

namespace tarvo::purchasing {

class TfrmDetalhesAnalisesProdutos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmDetalhesAnalisesProdutos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Análises de Produtos ::"

    void PesquisaAnalises();
    void CarregaUsuariosAcesso();
    void actAlterarExecute();
    void actSalvarExecute();
    void move(QListWidget *de, QListWidget *para, bool todos);
    bool editando() const { return editando_; }

    QTabWidget *pgcPrincipal = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *dbgAnalises = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QLineEdit *edtCriacao = nullptr;
    QLineEdit *edtAlteracao = nullptr;
    QLineEdit *edtInativacao = nullptr;
    QListWidget *lstDisponiveis = nullptr;
    QListWidget *lstSelecionados = nullptr;

private:
    const RegistroAnalise *atual() const;
    void mostraAtual();
    db::Database &db_;
    int empresa_ = 0;
    QString usuarioNome_;
    QList<RegistroAnalise> linhas_;
    bool editando_ = false;
};

} // namespace tarvo::purchasing

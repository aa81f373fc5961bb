#pragma once

// The three registers the point-of-sale data files carry: card acquirers
// (":: Credenciadoras de Cartões ::"), withdrawal rules (":: Controle para Sangria PDV ::") and
// register operators (":: Usuários PDV ::"). Each is a list page searched by its rule and a
// detail page; saves and deletes go through retail/cadastros_pdv.h and their refusals are shown
// after the rule returned. Novo, Alterar and Excluir follow the rights of the menu row the
// window was opened from.

#include "framework/db/row_set.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/frm_temp_new_form.h"
#include "retail/cadastros_pdv.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// What the three windows share: toolbar actions, the list page and the rights.
class JanelaCadastroPdv : public TfrmTempNewForm, public ui::RecebeChaveMenu {
    Q_OBJECT
public:
    JanelaCadastroPdv(db::Database &db, const QString &titulo, ui::ChaveMenu direitos,
                      QStringList colunas, QStringList titulos, QWidget *parent);

    void defineChaveMenu(const ui::ChaveMenu &chave) override { direitos_ = chave; }
    const ui::ChaveMenu &ChaveDireitos() const { return direitos_; }

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QTabWidget *pgcPrincipal = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QTableWidget *grdLista = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // The detail page's form, filled by the window.
    QWidget *paginaDetalhe() const { return detalhe_; }
    const db::RowSet &lista() const { return lista_; }
    int linhaAtual() const;
    void editando(bool sim);

    virtual db::RowSet pesquisa(const QString &texto, bool semelhanca) = 0;
    // Fills the detail page from the list row (-1: a new record).
    virtual void mostra(int linha) = 0;
    // The save; false when refused (the message already shown).
    virtual bool salva(bool novo) = 0;
    // The delete of the list row; empty when deleted, else the refusal.
    virtual QString exclui(int linha) = 0;

    db::Database &db_;

private:
    QWidget *detalhe_ = nullptr;
    QStringList colunas_;
    db::RowSet lista_;
    ui::ChaveMenu direitos_;
    bool direitosAplicados_ = false;
    bool novo_ = false;
};

class TfrmCredenciadorasCartao : public JanelaCadastroPdv {
    Q_OBJECT
public:
    explicit TfrmCredenciadorasCartao(QWidget *parent = nullptr);
    TfrmCredenciadorasCartao(db::Database &db, QWidget *parent);

    // The branch grid: "Adicionar" posts the branch typed beside it.
    void btnAdicionarFilialClick();
    void btnRemoverFilialClick();

    QLineEdit *edtDescricao = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QSpinBox *edtFilial = nullptr;
    QPushButton *btnAdicionarFilial = nullptr;
    QPushButton *btnRemoverFilial = nullptr;
    QListWidget *lstFiliais = nullptr;
    // The TEF clients' codes, picked from their lists; the first row is "none".
    QComboBox *cbbStarit = nullptr;
    QComboBox *cbbFinalizadora = nullptr;
    QComboBox *cbbPaygo = nullptr;
    QComboBox *cbbBandeira = nullptr;

protected:
    db::RowSet pesquisa(const QString &texto, bool semelhanca) override;
    void mostra(int linha) override;
    bool salva(bool novo) override;
    QString exclui(int linha) override;

private:
    void mostraFiliais();
    CredenciadoraEdicao atual_;
};

class TfrmPDVControleSangria : public JanelaCadastroPdv {
    Q_OBJECT
public:
    explicit TfrmPDVControleSangria(QWidget *parent = nullptr);
    TfrmPDVControleSangria(db::Database &db, QWidget *parent);

    QSpinBox *edtFilial = nullptr;
    QDoubleSpinBox *edtValorInicio = nullptr;
    QDoubleSpinBox *edtValorBloqueio = nullptr;
    QSpinBox *edtTempoBloqueio = nullptr;
    QCheckBox *chkAtivo = nullptr;

protected:
    db::RowSet pesquisa(const QString &texto, bool semelhanca) override;
    void mostra(int linha) override;
    bool salva(bool novo) override;
    QString exclui(int linha) override;
};

class TfrmPDVUsuarios : public JanelaCadastroPdv {
    Q_OBJECT
public:
    explicit TfrmPDVUsuarios(QWidget *parent = nullptr);
    TfrmPDVUsuarios(db::Database &db, QWidget *parent);

    // The operators' list, edited in memory until the registration is saved.
    void cxbtnAdicionarClick();
    void cxbtnSalvarClick();
    void cxbtnRemoverClick();
    void cxbtnAtribuirSenhasClick();
    // The panel's "Salvar", "Cancelar", and the switch between hidden and visible characters.
    // Stored passwords are hashes and never come back into the window: "Mostrar senha" shows
    // only the text being typed in the panel.
    void btnSalvarSenhasClick();
    void btnCancelarSenhasClick();
    void btnMostrarSenhaClick(bool mostrar);
    // The operator's photo file, chosen while an operator is being edited.
    void cxbtnFotoClick();

    QSpinBox *edtFilial = nullptr;
    QTableWidget *grdUsuarios = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtSenha = nullptr;
    QComboBox *cbTipo = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QLineEdit *edtSenhaVrUnit = nullptr;
    QDoubleSpinBox *edtPercVrUnit = nullptr;
    QLineEdit *edtSenhaDesconto = nullptr;
    QDoubleSpinBox *edtPercDesconto = nullptr;
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnSalvar = nullptr;
    QPushButton *cxbtnRemover = nullptr;
    QPushButton *cxbtnAtribuirSenhas = nullptr;
    QLineEdit *edtFoto = nullptr;
    QPushButton *cxbtnFoto = nullptr;
    QWidget *pnlAtribuirSenhas = nullptr;
    QLineEdit *edtSenhaTodas = nullptr;
    QPushButton *btnSalvarSenhas = nullptr;
    QPushButton *btnCancelarSenhas = nullptr;
    QPushButton *btnMostrarSenha = nullptr;
    QPushButton *btnEsconderSenha = nullptr;

protected:
    db::RowSet pesquisa(const QString &texto, bool semelhanca) override;
    void mostra(int linha) override;
    bool salva(bool novo) override;
    QString exclui(int linha) override;

private:
    void mostraUsuarios();
    void mostraUsuario(int indice);
    void abrePainelSenhas(bool abrir);
    QWidget *painelSenhas(QWidget *pai);
    QList<QWidget *> bloqueadosPeloPainel_;
    FilialPdvEdicao filial_;
    int usuario_ = -1; // the operator being edited in filial_.usuarios
};

} // namespace tarvo::retail

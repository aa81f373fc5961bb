#pragma once

// The access page of the user register: the signed-in administrator grants and takes away the
// shown user's routines of a product's module, or the report generator's folders and reports,
// in the current company. The register places the page among its own, tells it which user it
// shows and whether the record is being edited, and calls its full-access action from its
// toolbar.

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfraAcessoUsuario : public QWidget {
    Q_OBJECT
public:
    explicit TfraAcessoUsuario(QWidget *parent = nullptr);
    TfraAcessoUsuario(db::Database &db, QWidget *parent);

    // The user record shown: its code (0 while a new one is being inserted) and NOME, and
    // whether it is being inserted or altered (the page changes rights only then).
    void setUsuario(int codigo, const QString &nome, bool emEdicao);

    // The first product chosen and its modules listed, no module yet (the register's show).
    void escolhePrimeiroProduto();
    // Both lists opened (true) or closed (false).
    void HabilitaGridRotinas(bool abre);
    void dblckSistemasClick();
    void dblckModuloClick();
    void tbsAcessoEnter();
    void sbtIncluiClick();
    void sbtIncluiTodosClick();
    void sbtExcluiClick();
    void SbtExcluiTodosClick();
    void dbchkAcaoExit();

    // Whether the signed-in user may give full access (the register shows its button so).
    bool VerificaAcessoTotal() const;
    // Full access to the shown user; true when granted (the register then saves the record).
    bool LiberaAcessoTotal();

    QComboBox *dblckSistemas = nullptr;
    QComboBox *dblckModulo = nullptr;
    QListWidget *grdDisponiveis = nullptr;
    QListWidget *grdSelecionadas = nullptr;
    QPushButton *sbtInclui = nullptr;
    QPushButton *sbtIncluiTodos = nullptr;
    QPushButton *sbtExclui = nullptr;
    QPushButton *SbtExcluiTodos = nullptr;
    QCheckBox *dbchkIncluir = nullptr;
    QCheckBox *dbchkAlterar = nullptr;
    QCheckBox *dbchkExcluir = nullptr;
    // "Perfil Desenvolvedor" (TUSUARIOS.HAB_ADMIN_MORVICREL), saved with the user record.
    QCheckBox *chkPerfilDesenvolvedor = nullptr;

private:
    bool exigeEdicao();
    bool geradorRelatorios() const;
    void carregaProdutos();
    void mostraAcoesSelecionada();
    void executa(const std::function<void()> &acao);

    db::Database &db_;
    int usuario_ = 0;
    QString nome_;
    bool emEdicao_ = false;
    bool aberto_ = false;
};

} // namespace tarvo::admin::ui

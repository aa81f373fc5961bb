#pragma once

// ":: Parâmetros ::": the one window where the administrator edits the system parameters. Its
// pages and controls are built from the parameter catalogue (admin/catalogo_parametros.h);
// the counters of "Sequenciais", the release passwords (write-only: an empty field keeps the
// stored one, "Remover senha" takes it away) and the ICMS sharing grid have their own
// controls. Alterar needs the alter right on "Param. Sistema"; Salvar checks first and stores
// everything in one transaction.

#include "admin/parametros_sistema.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TF_param : public QWidget {
    Q_OBJECT
public:
    explicit TF_param(QWidget *parent = nullptr);
    TF_param(db::Database &db, QWidget *parent);
    ~TF_param() override;

    static QString Caption(); // ":: Parâmetros ::"

    void FormShow();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void btnHabilitarAlteracaoClick();
    void btnAdicionarPartilhaClick();
    void btnRemoverPartilhaClick();
    void btnConfigurarBalancaClick();
    void btnRestaurarMensagemClick();
    void btnAjudaMensagemClick(); // the "313" message's placeholders

    bool editando() const { return editando_; }
    // The controls of a parameter ("TABELA.COLUNA"); two when two entries show one column.
    QList<QWidget *> controles(const QString &chave) const { return controles_.value(chave); }
    QWidget *controle(const QString &chave) const;
    // The page that holds the parameter's control, opened (with its parents).
    void abrePagina(const QString &pagina);
    // Shows a value in the parameter's controls as a user's choice would (the dependent
    // controls follow).
    void escolhe(const QString &chave, const QString &valor);
    // The value the window holds for the parameter.
    QVariant valor(const QString &chave) const { return atual_.valores.value(chave); }

    QTabWidget *pgcPrincipal = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QHash<ContadorSistema, QLineEdit *> edtContadores;
    QPushButton *btnHabilitarAlteracao = nullptr;
    QHash<QString, QLineEdit *> edtSenhas;           // by "TABELA.COLUNA"
    QHash<QString, QPushButton *> btnRemoverSenhas;  // "Remover senha" of each
    QTableWidget *grdPartilha = nullptr;
    QPushButton *btnAdicionarPartilha = nullptr;
    QPushButton *btnRemoverPartilha = nullptr;
    QComboBox *cbxIntegrador = nullptr;
    QTableWidget *grdIntegradores = nullptr;
    QLabel *lblListasIntegrador = nullptr;
    QTableWidget *grdListasIntegrador = nullptr;
    // "Integrador:": the rows of that order origin.
    void escolheIntegrador(int codOrigem);
    QPushButton *btnConfigurarBalanca = nullptr;
    QPushButton *btnRestaurarMensagem = nullptr;
    QPushButton *btnAjudaMensagem = nullptr;

    // The folder of P05.INI (the program's folder; tests give their own) and how a file is
    // opened with its program (tests record it).
    QString pastaBalanca;
    std::function<void(const QString &)> abreArquivo;
    std::function<QString()> escolhePasta;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaPaginas();
    QWidget *paginaDe(const QString &caminho);
    void montaControle(const ParametroSistema &p, QWidget *pagina);
    QWidget *montaSequenciais();
    QWidget *montaTributos();
    QWidget *montaIntegradores();
    void mostraIntegradores();
    void carrega();
    void mostraValores();
    void mostraPartilha();
    void lePartilha();
    void defineEdicao(bool editando);
    void aplicaDependencias();
    void mudou(const QString &chave, const QVariant &valor, QWidget *origem);
    void mostraRecusa(const RecusaParametros &r);
    void focaChave(const QString &chave);

    db::Database &db_;
    ParametrosSistema atual_;
    bool editando_ = false;
    bool administrador_ = false;
    bool podeAlterar_ = false;
    bool carregado_ = false;
    int origem_ = 0;
    bool mostrandoIntegradores_ = false;
    QHash<QString, QList<QWidget *>> controles_;
    QHash<QString, QWidget *> paginas_; // by page path
};

} // namespace tarvo::admin::ui

#pragma once

// ":: Cadastro de PDAs ::": the company's handhelds, searched in a list, each edited with its
// transfer settings, numbered commercial options, scheduled times, van sales, serving branches,
// reports and supervisor movement types, placed in the sales-force structure (shown as an
// organogram) and copied to the next free code. What is stored goes through the register's
// rules (salesforce/cadastro_pdas.h), one transaction per save or delete.

#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/cadastro_pdas.h"

#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimeEdit;
class QTreeWidget;

namespace tarvo::db {
class Database;
class Dataset;
}

namespace tarvo::salesforce {

class TdmPda;

class TfrmCadastroPdas : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadastroPdas(QWidget *parent = nullptr, db::Database *db = nullptr);
    ~TfrmCadastroPdas() override;

    static QString Classe(); // "TfrmCadastroPdas"
    // The value, under the system key of the registry store, holding the client identification
    // whose company sees the two web options (absent or empty: nobody).
    static QString ChaveClienteOpcoesWeb();

    void PesquisaPdas(bool ordemNumerica = false);
    // A title click: the code's reruns the search in numeric order, another sorts the list shown.
    void OrdenaPorColuna(int coluna);
    bool AbreRegistro();
    void Novo();
    void Altera();
    bool Salva();
    void Cancela();
    void Exclui();
    void Copia();
    void AdicionaTiposMovimento();
    void IncluiHorario();
    void IncluiFilialAtend();
    void ExportaGrade(int tipo); // 0 SYLK, 1 HTML, 2 CSV, 3 columned text
    void AtualizaOrganograma();
    bool editando() const { return editando_; }
    bool copiando() const { return !codigoPropostoCopia_.isEmpty(); }
    QString pdaAtual() const;

    QTabWidget *pgcPrincipal = nullptr;
    QTabWidget *pgcConfig = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QRadioButton *rbCodigo = nullptr;
    QRadioButton *rbDescricao = nullptr;
    QRadioButton *rbVendedor = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QTableView *grdPdas = nullptr;
    QAction *actCopiar = nullptr;
    QLineEdit *edtSenha = nullptr;
    QComboBox *cbxEstrutura = nullptr;
    QComboBox *cbxSuperior = nullptr;
    QComboBox *cbxFilialEstoque = nullptr;
    QTableWidget *grdHorarios = nullptr;
    QTimeEdit *edtHorario = nullptr;
    QTableWidget *grdFiliais = nullptr;
    QTableWidget *grdSupervisor = nullptr;
    QListWidget *lstGerentes = nullptr;
    QTreeWidget *trvOrganograma = nullptr;
    QLabel *lblDetalhe = nullptr;
    // The controls of the handheld's columns, by column.
    QHash<QString, QWidget *> campos;

private:
    QWidget *montaPesquisa();
    QWidget *montaRegistro();
    QWidget *montaOrganograma();
    QWidget *paginaDistribuicao();
    QWidget *paginaParametros();
    QWidget *paginaSincronizacao();
    QWidget *paginaProntaEntrega();
    QWidget *paginaGerente();
    QWidget *paginaFiliais();
    QWidget *paginaRelatorios();
    QWidget *paginaSupervisor();
    QWidget *liga(const QString &coluna, QWidget *controle);
    void carregaLookups();
    // A lookup filled from one of the handheld module's datasets: an empty item, then `texto`
    // by `codigo`.
    static QComboBox *listaDoModulo(db::Dataset &d, const QString &codigo, const QString &texto);
    void mostra(const CadastroPdas &c);
    CadastroPdas doFormulario() const;
    void mostraListas();
    void mostraLinhas();
    void aplicaEstado();
    void aplicaDependencias();
    void entraEmEdicao(const QString &acao);
    void saiDaEdicao(const QString &acao);
    void mostraRecusa(const RecusaPda &r);
    static QVariant valorDoCampo(const QWidget *campo);
    // Shows or hides a field with its label.
    static void mostraLinhaForm(QWidget *campo, bool visivel);

    db::Database &db_;
    // The program's handheld module, or one of the window's own on its connection.
    std::unique_ptr<TdmPda> moduloProprio_;
    TdmPda *dm_ = nullptr;
    CadastroPdas atual_;
    QString codigoGravado_;
    QString codigoPropostoCopia_;
    bool editando_ = false;
    bool estrutura_ = false;
    QList<LinhaPda> linhas_;
    QStandardItemModel *modelo_ = nullptr;
};

} // namespace tarvo::salesforce

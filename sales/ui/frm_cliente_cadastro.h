#pragma once

// ":: Clientes ::", the full customer register that the main menu's "Clientes" opens (class
// name TfrmCliente in the window registry): the list of the company's customers with its
// search, and the detail page with the pages Principal, Endereços, Comercial, Logística,
// Crédito, Fiscal, Relacionamento, Contatos and Mix Ideal. Addresses, contacts, posts and laws
// are edited in memory and written with the customer by one save (sales/cadastro_cliente.h); a
// refused save leaves the window in edit with what was typed.
//
// The registers that create customers (pre-registration approval, point-of-sale customers)
// open it on the customer they just made, in edit at once, with an undo: saving keeps the
// customer after the full checks; leaving it any other way runs the undo once.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "sales/cadastro_cliente.h"
#include "sales/planilhas_cliente.h"

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::sales {

class TfrmClienteCadastro : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmClienteCadastro(QWidget *parent = nullptr);
    explicit TfrmClienteCadastro(db::Database &db, QWidget *parent = nullptr);
    ~TfrmClienteCadastro() override;

    // Where the customer being completed came from; each has its own undo.
    enum class Origem { Nenhuma, PreCadastro, ClientePDV };
    using Desfazer = std::function<void(db::Database &)>;
    // The rights the opener's routine gives (system, menu, item), checked again on save.
    struct Rotina {
        QString sistema;
        int menu = 0;
        int item = 0;
    };
    // The openers' entry points: customer `codCliente` of the current company, made from the
    // pre-registration or point-of-sale row `codOrigem`, listed alone and opened in edit.
    void AbreDoPreCadastro(int codOrigem, int codCliente, const Rotina &rotina, Desfazer desfazer);
    void AbreDoClientePDV(int codOrigem, int codCliente, const Rotina &rotina, Desfazer desfazer);
    Origem origem() const { return origem_; }
    int codigoOrigem() const { return codOrigem_; }
    int codigoCliente() const { return codCliente_; }
    // Whether leaving now would run the undo.
    bool desfazPendente() const { return bool(desfazer_); }

    // The returns wizard's opening: the customer double-clicked in the list, or the one saved,
    // is handed to `escolhido` once and the window closes.
    using Escolha = std::function<void(int codigo)>;
    void AbreParaDevolucao(Escolha escolhido);
    bool escolhendoParaDevolucao() const { return bool(escolhido_); }
    void dbGridMainDblClick();

    db::Dataset adodtsClientes;

    void FormShow() override;
    // The customer centre's and the titles' opening: search by legal name, similarity off.
    Q_INVOKABLE void PesquisaRazaoSocial(const QString &razaoSocial);
    // The billing centre's opening: search by code.
    Q_INVOKABLE void PesquisaCodigo(int codigo);
    // Whether the installation-id field shows: the workstation setting
    // "HKEY_CURRENT_USER\Tarvo\SistemaTarvo\CadastroClientes", value "ExibeIdInstalacao"
    // "S" (only the maker's own installation sets it).
    static QString idInstalacaoSettingsKey();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCoordenadasExecute();
    void btnAdicionarPostClick();
    // "Manutenção" of the posts (shown by Principal, menu 5, item 10), while editing.
    void btnManutencaoPostsClick();
    // The posts' rights: item 8 of Principal menu 5 lets the user add posts, item 10 shows
    // "Manutenção".
    void AplicaPermissaoRelacionamento();
    // Geocodes the customer being edited, interactively.
    void btnAtualizaCoordenadasClick();
    void btnExportarContatosClick();
    void btnExportarEnderecosClick();
    // The credit page by the user's right (Principal, menu 5, item 5): disabled without it,
    // its credit fields read-only without ALTERAR.
    void AplicaPermissaoCredito();
    void btnBuscaCEPClick();
    // Field exits: an itinerary chosen (its sequence back, or 999), a sequence left (a warning
    // when another customer holds it), a payment term left while inserting (its permitted
    // open and overdue titles).
    void ItinerarioEscolhido(bool principal);
    void SequenciaDeixada(bool principal);
    void CondicaoPagamentoDeixada(const QString &campo);
    // The lookup lists read again (each time the window becomes active), keeping the choices.
    void RecarregaListas();
    // The tree of the customer's ideal mix (rebuilt each time its page is chosen).
    void MontaMixIdeal();

    // The pages and lists, by the names tests and the layout customiser use.
    QTabWidget *pgcCadastro = nullptr;
    QTableWidget *grdEntrega = nullptr;
    QTableWidget *grdCobranca = nullptr;
    QTableWidget *grdContatos = nullptr;
    QTableWidget *grdLeis = nullptr;
    QPlainTextEdit *mmPosts = nullptr;
    QPlainTextEdit *mmNovoPost = nullptr;
    QTreeWidget *trvMixIdeal = nullptr;
    QPushButton *btnBuscaCEP = nullptr;
    QPushButton *btnManutencaoPosts = nullptr;
    QPushButton *btnConfiguracaoAvancada = nullptr;
    QWidget *grpIdInstalacao = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actCoordenadas = nullptr;
    QAction *actLimiteCredito = nullptr;

    const QList<EnderecoCliente> &enderecos() const { return enderecos_; }
    QList<EnderecoCliente> &enderecos() { return enderecos_; }
    QList<ContatoCliente> &contatos() { return contatos_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void build();
    void abre(Origem origem, int codOrigem, int codCliente, const Rotina &rotina,
              Desfazer desfazer);
    // Runs the opener's undo once; false when it failed (the message shown).
    bool desfaz();
    // Back to the plain register after the opener's customer was saved or undone.
    void encerraAbertura();
    // The default branch of the customer's orders: the company's first branch.
    QVariant filialPadrao() const;
    QWidget *paginaPrincipal();
    QWidget *paginaEnderecos();
    QWidget *paginaComercial();
    QWidget *paginaLogistica();
    QWidget *paginaCredito();
    QWidget *paginaFiscal();
    QWidget *paginaRelacionamento();
    QWidget *paginaContatos();
    QWidget *paginaMix();
    QLineEdit *texto(QWidget *page, QFormLayout *form, const char *name, const char *field,
                     const QString &label, int maxLength, bool upper = true);
    QComboBox *lookup(QFormLayout *form, const char *name, const char *field, const QString &label,
                      const QString &sql);
    void preencheLista(QComboBox *combo, const QString &sql);
    // A row of radio buttons (caption, value) for one field.
    QList<QRadioButton *> opcoes(QFormLayout *form, const char *name, const char *field,
                                 const QString &label,
                                 const QList<std::pair<QString, QString>> &escolhas);
    void abreLista(bool todos);
    void carregaLados();
    void mostraEnderecos();
    void leEnderecos();
    void mostraContatos();
    void leContatos();
    void mostraPosts();
    void editando(bool sim);
    int enderecoAtual(QTableWidget *grid) const;
    QVariantMap registro() const;
    // The customer and the file of an export; nothing while editing (after its message) or
    // when the user cancels the file choice.
    std::optional<std::pair<ClientePlanilha, QString>> planilhaPedida();
    ContextoCliente contexto() const;
    bool emEdicao() const;

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QList<EnderecoCliente> enderecos_;
    QList<ContatoCliente> contatos_;
    QList<PostCliente> posts_;
    QList<int> leis_;
    QComboBox *cbbLei_ = nullptr;
    QWidget *tbsMix_ = nullptr;
    QWidget *tbsCredito_ = nullptr;
    QPushButton *btnLimparValidade_ = nullptr;
    QLineEdit *dbedtValidade_ = nullptr;
    bool creditoAlteravel_ = false;
    bool podePostar_ = false;
    bool podeManterPosts_ = false;
    // Remembered at the start of an alteration.
    CadastroCliente lembrado_;
    QString imagemAnterior_;
    Origem origem_ = Origem::Nenhuma;
    int codOrigem_ = 0;
    int codCliente_ = 0;
    Rotina rotina_;
    Desfazer desfazer_;
    Escolha escolhido_;
    QList<std::pair<QComboBox *, QString>> listas_;
    // Hands the customer to the returns wizard and closes; false when not in that mode.
    bool devolveEscolhido(int codigo);
};

} // namespace tarvo::sales

#pragma once

// ":: Clientes ::": the compact customer register, one customer at a time on the main data
// module's customer record set (Tdm_kelm.tbCliente), whose posting writes the row. Pages:
// registration data, delivery and billing addresses, commercial and fiscal settings and credit
// (only with the credit right, checked again on save). A new customer's code is drawn under the
// customer numbering lock (ProximoCodigoCliente) inside the transaction of its first post; a
// saved customer is then handed to its seller's handheld.

#include "framework/db/dataset.h"
#include "sales/regras_cliente.h"

#include <QDate>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvo::sales {
struct RecusaCliente;
}

namespace tarvo::db {
class Database;
}
namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::commercial {

// The main data module's datasets the window works on: the customer record set and the
// customer's overdue and open instalments (parameter pCliCod). Unset (or nullptr members): the
// window makes its own over the same tables.
struct DadosProgramaClientes {
    db::Dataset *clientes = nullptr;
    db::Dataset *titVcd = nullptr;
    db::Dataset *titAbe = nullptr;
};
void setProgramCustomerDatasets(std::function<DadosProgramaClientes()> source);

class TF_Clientes : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection and the program's customer datasets.
    explicit TF_Clientes(QWidget *parent = nullptr);
    TF_Clientes(db::Database &db, DadosProgramaClientes dados, QWidget *parent = nullptr);
    ~TF_Clientes() override;

    static QString Caption();
    db::Dataset &clientes() const { return *clientes_; }

    // Credit page and its two buttons by the user's right (Principal, menu 5, item 5).
    void HabDesabCredito();
    // Shows TIPO_VENDA in its list.
    void ExibirDadosCli();
    // Person type from the length of the document number.
    void DefinirTipoPessoa();

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actPesquisarExecute();
    void actFichaCadastralExecute();
    void btnHistoricoClienteClick();
    void btnHistoricoConsultasClick();
    void btnConfiguracaoAvancadaClick();

    // Document field: entering removes the mask; leaving checks the number.
    void dbeCNPJEnter();
    void dbeCNPJExit();
    // Lookups chosen by the user.
    void cidadeEscolhida(QComboBox *cidade, const char *ufField);
    void itinerarioEscolhido(bool secundario);
    void razaoSocialExit();
    void condicaoPagamentoExit();

    // The workstation's date the record is stamped with.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // Runs a modal dialog; tests replace it.
    std::function<void(QDialog &)> executaDialogo;
    // The handheld module a saved customer is handed to; tests give their own.
    sales::ModuloHandheld handheld;

    QTabWidget *pgcCliente = nullptr;
    QWidget *tbsDados = nullptr;
    QWidget *tbsEnderecos = nullptr;
    QWidget *tbsComercial = nullptr;
    QWidget *tbsCredito = nullptr;

    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actFichaCadastral = nullptr;
    QPushButton *btnHistoricoCliente = nullptr;
    QPushButton *btnHistoricoConsultas = nullptr;
    QPushButton *btnConfiguracaoAvancada = nullptr;
    QPushButton *btnFechar = nullptr;

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeRazaoSocial = nullptr;
    QLineEdit *dbeNomeFantasia = nullptr;
    QRadioButton *rdbJuridica = nullptr;
    QRadioButton *rdbFisica = nullptr;
    QLineEdit *dbeCNPJ = nullptr;
    QLineEdit *dbeIE = nullptr;
    QComboBox *dblckCidade = nullptr;
    QComboBox *dblckCidadeEntrega = nullptr;
    QComboBox *dblckCidadeCobranca = nullptr;
    QComboBox *dblckAtividade = nullptr;
    QComboBox *dblckItinerario = nullptr;
    QLineEdit *dbeSeqEntrega = nullptr;
    QComboBox *dblckItinerarioSec = nullptr;
    QLineEdit *dbeSeqEntregaSec = nullptr;
    QComboBox *dblckVendedor = nullptr;
    QComboBox *dbcbVisita = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckListaPreco = nullptr;
    QComboBox *dblckCfop = nullptr;
    QComboBox *cbbTipoVenda = nullptr;
    QLineEdit *dbeDesconto = nullptr;
    QComboBox *dblckCondPagto = nullptr;
    QCheckBox *dbchkAtivo = nullptr;
    QCheckBox *dbchkControleCredito = nullptr;
    QLineEdit *dbeVlrLimCrd = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void ligaData(QLineEdit *edit, const QString &field);
    QWidget *buildDados();
    QWidget *buildEnderecos();
    QWidget *buildComercial();
    QWidget *buildCredito();
    void preparaDatasetsProprios();
    void abreListas();
    void abreListasAtivacao();
    void aplicaEstado();
    void aplicaCredito();
    void limpaLembrados();
    void fimEdicao();
    void lembraCredito();
    void VerificaCNPJDuplicado();
    // Takes the user to the field of a refused save.
    void mostraRecusa(const sales::RecusaCliente &recusa);
    void EnviaClientePDA(bool novo);
    void executa(QDialog &dialog);

    db::Database &db_;
    db::Dataset proprioClientes_;
    db::Dataset proprioTitVcd_;
    db::Dataset proprioTitAbe_;
    db::Dataset *clientes_ = nullptr;
    db::Dataset *titVcd_ = nullptr;
    db::Dataset *titAbe_ = nullptr;
    db::Dataset tb_cdesp; // expense accounts (CP_CONTASDESP) of the advanced settings
    ui::DatasetEditorBinder *binder_ = nullptr;
    bool fechaClientesAoSair_ = false;
    bool podeCredito_ = false;

    // Remembered when editing starts.
    QVariant itinerarioLembrado_;
    QVariant sequenciaLembrada_;
    QVariant itinerarioSecLembrado_;
    QVariant sequenciaSecLembrada_;
    QVariant vendedorLembrado_;
    QVariantMap creditoLembrado_;
    bool inserindo_ = false;
    QList<QLineEdit *> datas_;
};

} // namespace tarvo::commercial

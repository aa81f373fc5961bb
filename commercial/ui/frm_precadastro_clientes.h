#pragma once

// ":: Clientes(Pré-Cadastro) ::": the office's analysis of the customers the sellers
// pre-registered on their handhelds: list and filters, the row with its addresses, the federal
// revenue's and Sintegra's pages and the map in the system browser, and the decision. An
// authorised pre-registration becomes a customer (with its addresses) in the same transaction
// that records the decision; the customer window opens on it only after that commit.

#include "commercial/ui/frm_registro_comercial.h"
#include "framework/db/row_set.h"

#include <QColor>
#include <QMap>
#include <QUrl>

#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::sales {
class TfrmClienteCadastro;
}

namespace tarvo::commercial {

class TfrmPreCadastroClientes : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmPreCadastroClientes(QWidget *parent = nullptr);
    TfrmPreCadastroClientes(db::Database &db, QWidget *parent);
    ~TfrmPreCadastroClientes() override;

    // How a window the routine opens is shown (modally over the dimming backdrop by default);
    // tests drive it instead. Empty: the default.
    using Exibe = std::function<void(QWidget &window)>;
    static void setExibeModal(Exibe exibe);
    // Hands an address to the system browser (QDesktopServices by default).
    using Navegador = std::function<bool(const QUrl &url)>;
    static void setNavegador(Navegador navegador);

    void FormShow() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;
    void actConsReceitaExecute();
    void actSintegraExecute();
    void actMapaExecute();
    void btnCopiarCNPJClick();
    void btnSubstVendaClick();
    void tbsDetalheEnter();
    // Entering a list shows its current address.
    void wwdbgrdEnderecosEntEnter();
    void wwdbgrdEnderecosCobrEnter();

    // Filtered by the search options and the situation, or every row of the company.
    void PesquisaPreCadastros(bool filtrado);
    void AjustaCamposPesquisa();
    void ConsultaEnderecos();
    // The colour a grid row is drawn in (the decision).
    QColor CorLinha(int row) const;
    // The address last handed to the browser.
    const QUrl &ultimoEndereco() const { return ultimoEndereco_; }

    QRadioButton *rdbOpcCNPJ = nullptr;
    QRadioButton *rdbOpcRazao = nullptr;
    QRadioButton *rdbOpcFantasia = nullptr;
    QRadioButton *rdbOpcVendedor = nullptr;
    QRadioButton *rdbOpcCidade = nullptr;
    QRadioButton *rdbOpcCodigoPDA = nullptr;
    QComboBox *dblckVendedor = nullptr;
    QComboBox *cbbCidade = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QComboBox *dbcbbAutorizacao = nullptr;
    QLineEdit *dbedtMotivo = nullptr;
    QComboBox *dblckCondPagto = nullptr;
    QPlainTextEdit *dbmmHistorico = nullptr;
    QGroupBox *grpCreditoMapa = nullptr;
    QPushButton *btnConsReceita = nullptr;
    QPushButton *btnMapa = nullptr;
    QPushButton *btnSintegra = nullptr;
    QPushButton *btnCopiarCNPJ = nullptr;
    QPushButton *btnSubstVenda = nullptr;
    QWidget *tbsEnderecos = nullptr;
    QListWidget *wwdbgrdEnderecosEnt = nullptr;
    QListWidget *wwdbgrdEnderecosCobr = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void registroMudou() override;
    void depoisDeGravar(bool inserindo) override;
    void Pesquisar() override;

private:
    bool ValidaAutorizacao();
    void mostraEndereco(int codEndereco);
    void abreNavegador(const QUrl &url);
    void abreCliente(int codPreCadastro, int codCliente);
    // The list with this pre-registration alone.
    void abreSomente(int codPreCadastro);
    QString texto(const char *field) const;
    void montaPesquisa();
    void montaRegistro();
    void montaEnderecos();
    void ligaAcoes();
    QLineEdit *mostra(QWidget *parent, QGridLayout *grid, int row, int column, const char *field,
                      const QString &label, int width);

    QList<QPair<QRadioButton *, QString>> opcoes_;
    db::RowSet enderecos_;
    QMap<QString, QLineEdit *> camposEndereco_;
    bool aprovando_ = false;
    int codigoAprovado_ = 0;
    QUrl ultimoEndereco_;
};

} // namespace tarvo::commercial

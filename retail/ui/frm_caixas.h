#pragma once

// ":: Caixas ::": the register maintenance window. A list page searched through
// `PesquisaCaixas` and a detail page whose pages (Geral, ECF, SAT, NFC-e, Comercial, TEF,
// Personalização, Segurança, Operação, Descontos) hold the register's fields; the pages shown
// follow the emission and layout types. The save and the deletion go through `SalvaCaixa` and
// `ExcluiCaixa`; a refusal is shown only after the rules returned, on the page it names.
// Passwords and the SAT activation code are typed only: never shown, blank keeps them. While
// open, the sales module's price rules know the window is open.
// Its Novo, Alterar and Excluir follow the user's rights of "Administração Varejo" 1/1 when
// opened from that menu, and of "Vendas" 1/3 otherwise; they are applied when it is first shown.

#include "framework/db/row_set.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QMap>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}
namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::retail {

class Tfrm_Caixas : public TfrmTempNewForm, public ui::RecebeChaveMenu {
    Q_OBJECT
public:
    explicit Tfrm_Caixas(QWidget *parent = nullptr);
    Tfrm_Caixas(db::Database &db, sales::Tdm_venda *venda, QWidget *parent);
    ~Tfrm_Caixas() override;

    static QString Caption(); // ":: Caixas ::"

    void defineChaveMenu(const ui::ChaveMenu &chave) override;
    // The catalogue row whose rights the record actions follow.
    const ui::ChaveMenu &ChaveDireitos() const { return direitos_; }

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The list's export: 0 SYLK, 1 HTML, 2 columned text, 3 CSV (the home folder's export file,
    // then opened); nothing while a register is edited.
    void ExportaGrade(int tipo);

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbCampo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdCaixas = nullptr;
    QPushButton *btnExportar = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbEmissao = nullptr;
    QComboBox *cbLayout = nullptr;
    QComboBox *cbModImpEcf = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkEditaQtd = nullptr;
    // The detail's text fields, flags and choices by PV_CAIXAS column (NR_SERIE_EQP: the ECF
    // page's serial).
    QMap<QString, QLineEdit *> campos;
    QMap<QString, QCheckBox *> marcas;
    QMap<QString, QComboBox *> escolhas;
    QTabWidget *pgcDetalhe = nullptr;
    QLineEdit *edtSerieSat = nullptr;
    QLineEdit *edtSerieNfce = nullptr;
    QLineEdit *edtCodigoAtivacao = nullptr;
    // The release passwords by column: typed only.
    QMap<QString, QLineEdit *> senhas;
    QTableWidget *grdParcelas = nullptr;
    QPushButton *btnAdicionarParcela = nullptr;
    QPushButton *btnRemoverParcela = nullptr;
    QListWidget *lstFiliais = nullptr;
    QLabel *lblCliente = nullptr;
    QPushButton *btnPesquisaCliente = nullptr;
    QPushButton *btnAjudaVersaoLayout = nullptr;
    QPushButton *btnAjudaKitCabecalho = nullptr;
    QPushButton *btnAjudaKitRodape = nullptr;
    // The folder ("...") and picture ("Upload") buttons by the column they fill.
    QMap<QString, QPushButton *> botoesEscolha;
    // The folder chooser and the picture dialog (tests answer for them).
    static std::function<QString(QWidget *)> &escolhePasta();
    static std::function<QString(QWidget *)> &escolheImagem();
    // The customer search (":: Consulta de Clientes ::"): the chosen code, 0 for none.
    static std::function<int(QWidget *)> &consultaCliente();

    // The detail page named (its tab text), or -1.
    int paginaDetalhe(const QString &nome) const;
    void adicionaParcela();
    void removeParcela();
    // Leaving the default customer's code: its trade name, or the refusal of an unknown one.
    void saiCliente();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaLista(QWidget *pagina);
    void montaDetalhe(QWidget *pagina);
    QWidget *montaPagina(const QString &nome);
    void montaAjudas();
    void montaEscolhas();
    void montaTef(QWidget *pagina);
    void montaSeguranca(QWidget *pagina);
    void montaOperacao(QWidget *pagina);
    void mostraRegistro(int codigo);
    void mostraCampos(const QVariantMap &valores);
    void aplicaDependencias();
    void editando(bool sim);
    void leFiliais();
    void leConsultas();
    QVariantMap camposDigitados() const;

    db::Database &db_;
    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    db::RowSet lista_;
    int codigo_ = 0;
    bool emEdicao_ = false;
    QMap<QWidget *, QLabel *> rotulos_; // each grid field's caption
    ui::ChaveMenu direitos_;
    bool direitosAplicados_ = false;
};

} // namespace tarvo::retail

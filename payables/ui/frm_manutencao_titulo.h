#pragma once

// ":: Titulos ::", the payable titles of one creditor (a supplier or an expense account) of the
// current company: its open instalments, the ones paid in a period, or both; a new title, the
// alteration or consultation of one, its deletion with a justification, the boleto mark of an
// instalment and a search by document or entry number. The title itself is keyed in
// TF_cadtitulos. Opened for a cash movement (AbreParaLancamentoCaixa) "Novo" makes the
// movement's payable and the window closes once it is saved.

#include "payables/ui/frm_titulo_pagar.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db
namespace tarvo::report {
struct Document;
}

namespace tarvo::payables {

class Tdm_pagar;

class Tf_titulos : public QWidget {
    Q_OBJECT
public:
    // Over the program's connection, company, user and payables module.
    explicit Tf_titulos(QWidget *parent = nullptr);
    Tf_titulos(Tdm_pagar &dm, int empresa, int usuario, const QString &nomeUsuario,
               QWidget *parent = nullptr);
    ~Tf_titulos() override;
    static QString Caption(); // ":: Titulos ::"
    // The one open instance, or nullptr.
    static Tf_titulos *Instancia();

    // The cash-and-bank windows' mode: the movement becomes the title of "Novo".
    void AbreParaLancamentoCaixa(const LancamentoCaixaTitulo &lancamento);
    // In that mode: whether the movement's title was saved (the window has then closed).
    bool TituloDoCaixaGravado() const { return tituloDoCaixaGravado_; }

    void FormShow();
    void rbfornClick();
    void rbdespClick();
    // The creditor typed (or looked up when empty); false when refused.
    bool EcodExit();
    void EdescrEnter();
    void wwrdgTipoPesqClick();
    void medtfExit();
    void PesquisaTituloPorNumero();
    void NovoExecute();
    void AlterarExecute();
    void ExcluirExecute();
    void btnBoletoClick();
    // The stock entry that generated the row's title, shown read-only.
    void DBGrid1DblClick();
    void ImprimirExecute();

    // The list's rows as shown.
    int LinhasLista() const;
    QString ValorLista(int linha, const QString &coluna) const;

    // Seams a test replaces: the justification dialog (nullopt: not saved), the supplier lookup
    // (0: none chosen) and the showing of the entry window.
    std::function<std::optional<QString>()> pedeJustificativa;
    // The title search opened without a number: the chosen row's creditor, title and payment
    // date; nullopt when closed without a choice.
    struct EscolhaTitulo {
        int credor = 0;
        int titulo = 0;
        QDate pagamento;
    };
    std::function<std::optional<EscolhaTitulo>()> pesquisaTitulo;
    std::function<int()> consultaFornecedor;
    std::function<void(TF_cadtitulos *)> mostraEntrada;
    // The printed list's preview.
    std::function<void(const report::Document &)> mostraRelatorio;
    // The entry window this one opened, while it is open.
    TF_cadtitulos *Entrada() const { return entrada_; }

    QRadioButton *rbforn = nullptr;
    QRadioButton *rbdesp = nullptr;
    QLabel *lblCredor = nullptr;
    QLineEdit *Ecod = nullptr;
    QLineEdit *Edescr = nullptr;
    QListWidget *llbdespesa = nullptr;
    QRadioButton *rbAbertos = nullptr;
    QRadioButton *rbLiquidados = nullptr;
    QRadioButton *rbAmbos = nullptr;
    QRadioButton *rbDocumento = nullptr;
    QRadioButton *rbLancamento = nullptr;
    QLineEdit *edtNumTit = nullptr;
    QPushButton *spbPesq = nullptr;
    QWidget *pndt = nullptr;
    QDateEdit *medti = nullptr;
    QDateEdit *medtf = nullptr;
    QLabel *lbltotal = nullptr;
    QLabel *lblTotPago = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actImprimir = nullptr;
    QPushButton *btnBoleto = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The code's arrows move in the list; Esc in the account list drops it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaCredor();
    QWidget *montaPesquisa();
    void montaGrade();
    QString flag() const;
    int tipoPesquisa() const;
    int codigoCredor() const;
    void carregaLista(int tipo);
    void mostraLinhas(const db::RowSet &linhas);
    void mostraListaDespesas();
    void escolheDespesa();
    int linhaAtual() const;
    QString valorAtual(const QString &coluna) const;
    TF_cadtitulos *criaEntrada(bool novo);
    void preencheDoCaixa();
    void posicionaTitulo(int titulo);
    void mostraTituloEncontrado(const EscolhaTitulo &e);

    Tdm_pagar &dm_;
    int empresa_ = 0;
    int usuario_ = 0;
    QString nomeUsuario_;
    std::optional<LancamentoCaixaTitulo> caixa_;
    QStandardItemModel *modelo_ = nullptr;
    QStringList colunas_;
    TF_cadtitulos *entrada_ = nullptr;
    bool mostrado_ = false;
    bool tituloDoCaixaGravado_ = false;
};

} // namespace tarvo::payables

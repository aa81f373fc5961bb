#pragma once

// The product lookup: the user finds a product by description or code while typing, sees its
// stock, packing data and stock per branch, and picks it (Enter). The pick is handed over
// through the stock module: after the window closes, tbProd holds the chosen product. Two
// commands act on the product of the current row (price-table switch and stock reset), shown
// only to users holding the right in the current company; the opener may hide them.
//
// The search rules live in stock/product_query.h; this window only drives them.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;
struct ComandoSql;

// State kept between openings (the next opening resumes the last search) until the program
// ends. The opener sets the mode before showing the window: "Digita NF", "PCP" or anything
// else for the general mode.
extern QString ModoConsultaProduto;
extern QString UltimoTextoConsultaProduto;
extern QString UltimoTipoConsultaProduto; // "Descrição" or "Código"
// Clears the three (tests start from a clean state).
void LimpaEstadoConsultaProduto();

class TF_consProd : public QDialog {
    Q_OBJECT
public:
    // On the program's stock module; with none the window keeps a module of its own on the
    // application's main connection.
    explicit TF_consProd(Tdm_est *est, QWidget *parent = nullptr);
    ~TF_consProd() override;

    static QString Caption(); // ":: Consulta Produtos ::"
    static constexpr int AlturaNormal = 443;
    static constexpr int AlturaExpandida = 500;

    // Modal pick: true when a product was chosen (tbProd of the module holds it). The two
    // commands are hidden.
    static bool SelecionaProduto(Tdm_est &est, QWidget *parent = nullptr,
                                 const QString &modo = QString());

    // Set by the opener before showing to hide the two commands.
    bool OcultaBotoesControle = false;

    bool ProdutoEscolhido() const { return escolhido_; }
    Tdm_est &modulo() const { return *est_; }

    void FormShow();
    void EprodKeyUp(int key);
    void ConsProd();
    void HabilitaBotoesControle();
    void BitBtn1Click();
    void BitBtn2Click();
    void spbtExpandirClick();
    void spbEstoqClick();
    bool Expandido() const { return expandido_; }

    QLineEdit *Eprod = nullptr;
    QCheckBox *cbseme = nullptr;
    QRadioButton *rdbDescricao = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *spbtExpandir = nullptr;
    QLabel *lblEstoqueFiliais = nullptr;
    QTableView *dbgEstoqFIl = nullptr;
    QPushButton *spbEstoq = nullptr;
    QLineEdit *edtFatorUn = nullptr;
    QLineEdit *edtFator = nullptr;
    QLineEdit *edtPeUnid = nullptr;
    QLineEdit *edtPeQtd = nullptr;
    QPlainTextEdit *memoObs = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreLista(const ComandoSql &comando);
    void configuraLista();
    void mostraDetalhes();
    void abrePainelFiliais();
    void atualizaLista();
    // The internal code of the current row; 0 with an empty or closed list.
    int produtoAtual() const;
    template <typename Action> void executa(Action action);

    std::unique_ptr<Tdm_est> proprio_;
    Tdm_est *est_ = nullptr;
    db::DatasetModel *listaModel_ = nullptr;
    db::DatasetModel *filiaisModel_ = nullptr;
    bool escolhido_ = false;
    bool expandido_ = false;
    bool tresDigitos_ = false;
    QString ultimoSql_;
    QVariantList ultimosParams_;
};

} // namespace tarvo::stock

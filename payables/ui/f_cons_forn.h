#pragma once

// ":: Consulta Fornecedor ::", the supplier lookup, modal. Each key released searches the
// active suppliers by trade name, company name, CNPJ or code, "Por semelhança" (the default)
// for containment, without it a prefix of the names and the exact CNPJ or code. Two ways in:
// - over the database: the current company's suppliers, every value bound, in the order of
//   the searched column;
// - over a supplier dataset a window already holds (the main data module's tbForn): the search
//   shows the matching rows of that dataset in its own order; on closing the dataset shows all
//   its rows again, on the chosen supplier (or, when none was found, on the one current before).
// The arrow keys move the current supplier, Enter in the search box or the grid, Esc or
// "&Fechar" close it; the supplier current when it closes is the one chosen, and
// FornecedorEscolhido() tells whether there was one.

#include <QDialog>

#include <QVariant>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::payables {

class TF_consForn : public QDialog {
    Q_OBJECT
public:
    explicit TF_consForn(db::Dataset &suppliers, QWidget *parent = nullptr);
    TF_consForn(db::Database &db, int company, QWidget *parent = nullptr);
    ~TF_consForn() override;

    static QString Caption(); // ":: Consulta Fornecedor ::"

    // Set by a key released in the search box (false) and by closing (true when the list holds
    // suppliers); kept between uses, as the callers read it after the lookup is gone.
    static bool FornecedorEscolhido();

    // The user's display type (TIPO_EXIBICAO): 1 searches and shows the company name first.
    int TipoExibicao = 0;

    // Searches (or moves to) the text as a key released in the search box does.
    void Pesquisa(const QString &text);
    // The chosen supplier's code; 0 when the list is empty.
    int CodigoEscolhido() const;
    db::Dataset &Fornecedores() { return suppliers_; }

    QLineEdit *edtPesquisa = nullptr;
    QRadioButton *rbFantasia = nullptr;
    QRadioButton *rbRazaoSocial = nullptr;
    QRadioButton *rbCnpj = nullptr;
    QRadioButton *rbCodigo = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QTableView *grdFornecedores = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void monta();
    void procura(const QString &text);
    void filtra(const QString &text);
    void encerraFiltro(bool escolheu);
    void ordenaColunas();

    std::unique_ptr<db::Dataset> own_;
    db::Dataset &suppliers_;
    db::Database *db_ = nullptr;
    int company_ = 0;
    db::DatasetModel *model_ = nullptr;
    // The caller's own filter, kept while the search filters its dataset, and the supplier
    // current when the lookup opened.
    std::function<bool(db::Dataset &)> filtroAnterior_;
    bool filtradoAnterior_ = false;
    bool filtrando_ = false;
    QVariant codigoInicial_;
};

} // namespace tarvo::payables

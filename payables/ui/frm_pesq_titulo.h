#pragma once

// ":: Pesquisa Titulo ::": the payable titles of the current company, with their instalments,
// of a creditor kind ("F" supplier, "D" expense account) and optionally one creditor, by issue
// date or by number ("Documento" DOC or "Lançamento" TITULO; "Por Semelhança" containment,
// else equality), or all of them. A double-click chooses the row; "Fechar" sets the kind to
// "C" and the caller takes nothing.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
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

// Gives the dataset's columns their captions (and amounts, VR_*, two decimals), by field name,
// now and whenever it opens again.
void RotulaColunas(db::Dataset &d, const QList<QPair<QString, QString>> &rotulos);

class TfrmPesqTitulo : public QDialog {
    Q_OBJECT
public:
    TfrmPesqTitulo(db::Database &db, int company, QWidget *parent = nullptr);
    ~TfrmPesqTitulo() override;

    QString Tipo = QStringLiteral("F");
    std::optional<int> CodCredor;

    void Pesquisa();
    void btnFecharClick();
    db::Dataset &Titulos() { return *titulos_; }
    // The chosen row's COD_FORN, TITULO and DT_PAGTO.
    int CodForn() const;
    int Titulo() const;
    QDate DtPagto() const;

    QRadioButton *rbDataEmissao = nullptr;
    QRadioButton *rbNumeroTitulo = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QLineEdit *edtNumero = nullptr;
    QComboBox *cbxColuna = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableView *grdTitulos = nullptr;

private:
    void mostraCriterio();

    db::Database &db_;
    int company_ = 0;
    std::unique_ptr<db::Dataset> titulos_;
    db::DatasetModel *model_ = nullptr;
};

// ":: Selecionar Titulo a Pagar ::": one of the titles the settlement found for a number, type,
// instalment and flag (the caller's qry_ConsTitulos); a double-click or Enter chooses it.
class TfrmSelTitPG : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelTitPG(db::Dataset &qry_ConsTitulos, QWidget *parent = nullptr);

    int CodForn() const;
    int CodDiv() const;

    QTableView *grdTitulos = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Dataset &titulos_;
    db::DatasetModel *model_ = nullptr;
};

// ":: Pesquisar Despesa ::": the current company's expense accounts (or suppliers, by trade
// name) whose description contains what is typed in "Descricao". Enter or a double-click on a
// row with a description chooses it.
class TfrmPesqFornDesp : public QDialog {
    Q_OBJECT
public:
    TfrmPesqFornDesp(db::Database &db, int company, bool fornecedores, QWidget *parent = nullptr);
    ~TfrmPesqFornDesp() override;

    void Pesquisa(const QString &texto);
    bool Escolhido = false;
    int Codigo() const;
    QString Descricao() const;
    db::Dataset &adodtsConsForneDesp() { return *lista_; }

    QLineEdit *edtDescricao = nullptr;
    QTableView *grdLista = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void escolhe();

    db::Database &db_;
    int company_ = 0;
    bool fornecedores_ = false;
    std::unique_ptr<db::Dataset> lista_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::payables

#pragma once

// Price list I: the company's products at their own sale prices, in one of five orderings and
// optionally some groups only, on screen or on the text printer; two more pages print the
// products whose price changed, or that were deactivated, in a period. One window at a time.

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::pricing {

class TR_listapreco : public QWidget {
    Q_OBJECT
public:
    explicit TR_listapreco(db::Database &db, QWidget *parent = nullptr);
    ~TR_listapreco() override;
    static TR_listapreco *instance();

    // "Imprimir": builds the rows of the current page and prints them; false when nothing
    // was printed.
    bool btnImpClick();
    // "Pesquisar" of the two period pages; false when stopped by a message.
    bool btnPesquisarClick();
    bool btnPesDesClick();

    QTabWidget *pgcPaginas = nullptr; // "Todos", "Alterados", "Inativos"
    QButtonGroup *grpOrdem = nullptr; // ids OrdemListaPrecoI
    QRadioButton *rbGeral = nullptr;
    QRadioButton *rbSeleciona = nullptr;
    QListWidget *lstItens = nullptr;
    QComboBox *cbbFilial = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdAlterados = nullptr;
    QDateEdit *dtpDesInicial = nullptr;
    QDateEdit *dtpDesFinal = nullptr;
    QPushButton *btnPesDes = nullptr;
    QTableWidget *grdInativos = nullptr;
    QCheckBox *ckbSaldoPositivo = nullptr;
    QCheckBox *ckbMatricial = nullptr; // "Utilizar Imp. Matricial"
    QSpinBox *spnCopias = nullptr;     // "Qtd. Cópias"
    QLabel *lblStatus = nullptr;
    QPushButton *btnImp = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    // Where the text print goes: the user's text-printer path.
    QString caminhoImpressora;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void recarregaItens();
    int ordem() const;
    // The rows of the current page; false when a message stopped it.
    bool linhas(db::RowSet &rows);
    bool periodo(QDateEdit *inicial, QDateEdit *final, db::RowSet &rows, bool inativos);

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::pricing

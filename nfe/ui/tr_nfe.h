#pragma once

// ":: Enviar NF para Servidor NFe ::": billing staff release the invoices of one branch that
// were written but not yet numbered, then may go on to the NF-e generation step. The month's
// average-cost closing is checked before anything is released.

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TR_nfe : public QWidget {
    Q_OBJECT
public:
    // `gerarNFe`: the main window's "&Gerar NFe"; empty where there is none.
    TR_nfe(db::Database &db, int empresa, std::function<void()> gerarNFe,
           QWidget *parent = nullptr);
    ~TR_nfe() override;

    static QString Caption(); // ":: Enviar NF para Servidor NFe ::"

    void FormShow();
    void FormActivate();
    void cbdivisaoChange();
    void CarregaSerieFilial();
    // Fills the combo with the users who registered the branch's pending invoices, "TODOS"
    // first when asked.
    void CarregaUsuariosPendentes(bool todos, QComboBox *combo);
    void BitBtn1Click();

    int filial() const;
    int CRTFilial() const { return crtFilial_; }

    QComboBox *cbdivisao = nullptr;
    QDateEdit *me_dte = nullptr;
    QLineEdit *dbeStatus = nullptr;
    QComboBox *cbUser = nullptr;
    QRadioButton *rbimp = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QLineEdit *dbeNFSCAN = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbImpGraficoPedVenda = nullptr;
    QLabel *painelAguarde = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MostraAguarde();
    void EscondeAguarde();
    void preencheFiliais();

    db::Database &db_;
    int empresa_ = 0;
    std::function<void()> gerarNFe_;
    int crtFilial_ = 0;
};

} // namespace tarvo::nfe

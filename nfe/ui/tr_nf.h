#pragma once

// ":: Impressão da NF ::": the branch's keyed invoices printed on its pre-printed forms, each
// numbered and posted as it prints, or a range of numbers reprinted.

#include "framework/report/raw_print.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class FormularioNF;

class TR_nf : public QWidget {
    Q_OBJECT
public:
    TR_nf(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TR_nf() override;

    static QString Caption(); // ":: Impressão da NF ::"

    void cbdivisaoChange();
    void rbimpClick();
    void rbreimpClick();
    void BitBtn1Click();

    int filial() const;

    QComboBox *cbdivisao = nullptr;
    QLabel *lbldivisao = nullptr;
    QDateEdit *me_dte = nullptr;
    QRadioButton *rbimp = nullptr;
    QRadioButton *rbreimp = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QLabel *Label3 = nullptr;
    QSpinBox *E_nf1 = nullptr;
    QLabel *Label4 = nullptr;
    QSpinBox *E_nf2 = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbImpGraficoPedVenda = nullptr;
    QLabel *painelAguarde = nullptr;

protected:
    // A sibling print on another form layout: its own name and caption.
    TR_nf(db::Database &db, int empresa, const QString &objectName, const QString &caption,
          QWidget *parent);
    // The form the run prints on; null when the branch's configuration refused it (its
    // message shown).
    virtual std::unique_ptr<FormularioNF> criaFormulario(const report::RawDestination &destino,
                                                         bool reimpressao);
    db::Database &banco() const { return db_; }
    int empresa() const { return empresa_; }

    void keyPressEvent(QKeyEvent *event) override;

private:
    void carregaSerie();

    db::Database &db_;
    int empresa_ = 0;
};

} // namespace tarvo::nfe

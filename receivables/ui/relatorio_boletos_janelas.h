#pragma once

// What the two boleto report windows share: the branch, bank and wallet filters and the period,
// and the reports they print (laid out here so that tests read them without a window).

#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::receivables {

// cbbFilial ("000-TODAS" first), edtBanco (blank becomes "000"), cbbCarteiras ("000-TODAS" and
// the bank's wallets, refilled when the bank is left), wwdtpIni and wwdtpFim (today).
struct FiltrosBoletos {
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtBanco = nullptr;
    QComboBox *cbbCarteiras = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;

    void cria(QWidget *janela, QGridLayout *grade, db::Database &db, int empresa, int usuario);
    // The bank left: "000" when blank, the wallet list refilled.
    void bancoDeixado(db::Database &db, int empresa);
    int filial() const;       // 0 for all
    QString banco() const;    // "000" for all
    QString carteira() const; // "000" for all
};

// The code of a list item: the text before its first "-", trimmed.
QString codigoItem(const QString &texto);

struct CabecalhoBoletosCancelados {
    QString empresa, filial, banco, carteira, tituloPeriodo;
    QDate inicio, fim;
};
report::Document RelatorioBoletosCancelados(const db::RowSet &linhas,
                                            const CabecalhoBoletosCancelados &c);

struct CabecalhoBoletos {
    QString empresa, inicio, fim, tipoData, ocorrencia, filial, banco, vendedor, carteira;
    bool comDatasCarteira = false; // composition and remittance dates shown
};
report::Document RelatorioBoletos(const db::RowSet &linhas, const CabecalhoBoletos &c);

} // namespace tarvo::receivables

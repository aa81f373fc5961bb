#pragma once

// ":: Convenio 57/95 - Sintegra ::": the settings of a SINTEGRA file and its progress log.
// The window asks and shows; the checks and the run are taxbooks/sintegra_file.h.

#include "taxbooks/sintegra_file.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmConv5795Sint : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmConv5795Sint(QWidget *parent = nullptr);
    TfrmConv5795Sint(db::Database &db, int empresa, QWidget *parent = nullptr);

    static QString Caption(); // ":: Convenio 57/95 - Sintegra ::"

    void actGerSinExecute();
    void actAbrirArqExecute();
    void actSalvarExecute();
    void actOpenDialogExecute();
    void bttRegistrosClick();
    void ckbRegistro74Click();
    void AdicionaLog(const QString &texto, CorLogSintegra cor, int tamanho = 10);
    ParametrosSintegra parametros() const;

    QTabWidget *pgcPrincipal;
    QDateEdit *dtpDtIni;
    QDateEdit *dtpDtFim;
    QComboBox *cbbNatOp;
    QCheckBox *ckbRegistro53;
    QCheckBox *ckbRegistro74;
    QLineEdit *mskedtInv;
    QCheckBox *ckbRegistro70;
    QCheckBox *chkSaidasMGSemECF;
    QComboBox *dblckEstado;
    QCheckBox *ckbRegistro88EAN;
    QLineEdit *edtArqSaida;
    QComboBox *dblckFilial;
    QComboBox *cbbFinArq;
    QLineEdit *edtContato;
    QTextEdit *retDesc;
    QPushButton *bttRegistros;
    QAction *actGerSin;
    QAction *actAbrirArq;
    QAction *actSalvar;
    QAction *actOpenDialog;

private:
    void montaFiltros(QWidget *pagina);
    void montaRegistros1011(QWidget *pagina);
    void carregaListas();
    void focaRecusa(const QString &controle);

    db::Database &db_;
    int empresa_;
};

} // namespace tarvo::taxbooks

#pragma once

// ":: Auditoria de Importações ::": the update log's runs of the company and the
// items of each, read-only (taxbooks/mix_fiscal_log.h holds the searches).

#include "taxbooks/mix_fiscal_log.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmMXFAuditoriaImportacoes : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMXFAuditoriaImportacoes(QWidget *parent = nullptr);
    explicit TfrmMXFAuditoriaImportacoes(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();

    void FormShow();
    void ConfiguraPesquisa(PesquisaLogMXF opcao);
    void PesquisaLog(bool comFiltro);
    // Shows the items of the header on that row of the list.
    void mostraCabecalho(int linha);

    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rdbOpc1 = nullptr; // "Usuário"
    QRadioButton *rdbOpc2 = nullptr; // "Data"
    QRadioButton *rdbOpc3 = nullptr; // "PIS/COFINS"
    QRadioButton *rdbOpc4 = nullptr; // "ICMS"
    QRadioButton *rdbOpc5 = nullptr; // "Filial"
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QLabel *lblA = nullptr;
    QToolButton *sbtPesqPorData = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QComboBox *dblckFilial = nullptr;
    QTabWidget *pgcItens = nullptr;
    QTableWidget *grdItensPISCOFINS = nullptr;
    QTableWidget *grdItensICMS = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Cabecalho {
        int filial = 0, id = 0;
        QVariant tipo;
        QString usuario;
        QDateTime dataHora;
    };
    QWidget *criaPesquisa();
    QWidget *criaDetalhe();
    QWidget *criaPaginaItens(bool icms, QTableWidget *&grade);
    void carregaItens(QTableWidget *grade, bool icms, int id);
    PesquisaLogMXF opcao() const;

    db::Database &db_;
    QList<Cabecalho> lista_;
    QList<QLineEdit *> camposCabecalho_;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks

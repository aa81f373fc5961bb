#pragma once

// The fiscal consistency report window: filters, then the rows of PRC_ERP_CONSISTENCIA_TRIB
// (fiscal mode, A4 landscape, a group per product and a group per tax inside it) or of
// PRC_ERP_VALIDA_GTIN (bar-code mode, A4 portrait, a group per stock sector) previewed.
// Opened modally, one instance at a time, by class name "TrptrelConsistenciaFiscal".

#include "catalogue/fiscal_consistency.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// The captions of the report header.
struct ConsistenciaFiscalLabels {
    QString usuario;
    QString situacao; // "Ativos", "Inativos" or "Ambos"
    QString classe;   // the class combo's text
    QString ncm;      // "Todos" when empty
    QString imposto;  // descricaoImpostos
    QString outras;   // descricaoOutras
    QDateTime emissao;
};

QString ConsistenciaFiscalTitulo();       // ":: Consistência de Tributação dos Produtos ::"
QString ConsistenciaCodigoBarrasTitulo(); // ":: Consistência de Código de Barras ::"

// The reports laid out over the routines' rows, in their order.
report::Document ImprimeConsistenciaFiscal(const db::RowSet &rows,
                                           const ConsistenciaFiscalLabels &labels);
report::Document ImprimeConsistenciaCodigoBarras(const db::RowSet &rows,
                                                 const ConsistenciaFiscalLabels &labels);

class TrptrelConsistenciaFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TrptrelConsistenciaFiscal(QWidget *parent = nullptr);
    TrptrelConsistenciaFiscal(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelConsistenciaFiscal() override;

    static QString Caption(); // ":: Relatório de Consistência Fiscal ::"

    // The filters as the routines take them.
    FiltroConsistencia filtro() const;

public Q_SLOTS:
    void FormShow();
    void wwrdgFiltrarClasseClick();
    void wwrdgFiltrarNCMClick();
    void wwrdgTipoValidacaoClick();
    // Checks, runs the chosen routine and previews its report.
    void actImprimirExecute();
    void Ajuda();

public:
    QButtonGroup *wwrdgSit = nullptr;           // 0 "Ativos", 1 "Inativos", 2 "Ambos"
    QButtonGroup *wwrdgFiltrarClasse = nullptr; // 0 "Sim", 1 "Não"
    QComboBox *cbbClasse = nullptr;
    QButtonGroup *wwrdgFiltrarNCM = nullptr; // 0 "Sim", 1 "Não"
    QLineEdit *dbNCM = nullptr;
    QButtonGroup *wwrdgTipoValidacao = nullptr; // 0 "Código de barras", 1 "Fiscal"
    QCheckBox *chkImpostoICMS = nullptr;
    QCheckBox *chkImpostoIPI = nullptr;
    QCheckBox *chkImpostoPISCOFINS = nullptr;
    QCheckBox *chkNCM = nullptr;
    QCheckBox *chkInventario = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;

    // The routines the report runs; tests answer in their place.
    std::function<db::RowSet(const PRC_ERP_CONSISTENCIA_TRIB_Args &)> consistencia;
    std::function<db::RowSet(const PRC_ERP_VALIDA_GTIN_Args &)> validaGtin;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::catalogue

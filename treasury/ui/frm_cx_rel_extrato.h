#pragma once

// " :: Extrato ::": a holder's statement printed or exported in one of four layouts: the
// synthetic one since the last closing and three analytic ones of a period.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"
#include "treasury/ui/registros_caixa_ui.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// 0 "Analítico", 1 "Sintético", 2 "Analítico II", 3 "Analítico III".
enum class LayoutExtrato { Analitico = 0, Sintetico = 1, AnaliticoII = 2, AnaliticoIII = 3 };

struct CabecalhoExtrato {
    QString filial;   // the branch's name
    QString portador; // as the holder selector shows it
    QDate inicio, fim;
    QDateTime emissao;
};

// The layout's page: its title and header lines, its columns, the balance before and after.
report::Document RelatorioExtratoCaixa(LayoutExtrato layout, const db::RowSet &linhas,
                                       const CabecalhoExtrato &cabecalho);

class TfrmCXRelExtrato : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmCXRelExtrato(QWidget *parent = nullptr);
    explicit TfrmCXRelExtrato(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // " :: Extrato ::"

    bool actImprimirExecute() override;
    void actExportarExecute();
    void dblckFilialExit();
    void rdgTipoClick();
    void sbtOkClick();
    LayoutExtrato layout() const;
    void escolheLayout(LayoutExtrato layout);

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckPortador = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *rdgTipo = nullptr;
    QAction *actExportar = nullptr;
    PainelSenhaCaixa senha;

private:
    bool portadorConfere(bool exportar);
    db::RowSet dados() const;
    CabecalhoExtrato cabecalho() const;
    void imprime();
    void exporta();

    db::Database &db_;
    int portadorVerificado_ = 0;
    bool exportarAposSenha_ = false;
};

} // namespace tarvo::treasury

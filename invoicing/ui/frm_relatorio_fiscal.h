#pragma once

// The report windows of the fiscal books and of the fiscal report family, one class over a
// description of each: its class name and caption, its branch combo (with or without the
// "000-TODAS" line), the CFOP combo where it has one, its period or month and its radio groups.
// Printing checks the period, runs the member's routine as a job and shows its layout in the
// preview (invoicing/ui/relatorios_fiscais_janelas.cpp holds the members).

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_rel.h"
#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/livros_fiscais_layouts.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmRelatorioFiscal;

struct RadioFiscal {
    QString nome;   // "wwrdgTipoData"
    QString titulo; // "Tipo Data"
    QStringList itens;
    int padrao = 0;
};

struct DefinicaoRelatorioFiscal {
    QString classe;  // "TfrmCanceladas"
    QString caption; // ":: Canceladas ::"
    QString comboFilial = QStringLiteral("cmbFilial");
    bool linhaTodas = true; // "000-TODAS" where the user may see every branch
    bool comCfop = false;
    // The items of the first radio group that show the CFOP combo; empty: always.
    QList<int> itensComCfop;
    bool mesAno = false; // a month picker ("MM/yyyy") in place of the period
    QString mensagemPeriodo = QStringLiteral("Data inicial maior que a final!");
    bool focoInicial = false;  // the refused period gives the focus to the initial date
    QString mensagemSemFilial; // empty: a branch is always chosen
    std::vector<RadioFiscal> radios;
    // Runs the routine and shows its layout; the window's values are its filters.
    std::function<void(TfrmRelatorioFiscal &)> imprime;
};

class TfrmRelatorioFiscal : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmRelatorioFiscal(db::Database &db, DefinicaoRelatorioFiscal definicao,
                        QWidget *parent = nullptr);
    ~TfrmRelatorioFiscal() override;

    const DefinicaoRelatorioFiscal &definicao() const { return definicao_; }
    db::Database &db() const { return db_; }

    void FormShow();
    bool actImprimirExecute() override;

    // The filters as the routines take them.
    QString linhaFilial() const;
    int filial() const;
    QString cfop() const; // "0000" for "0000-TODOS"
    QDate inicio() const;
    QDate fim() const;
    int radio(int group) const;
    QString textoRadio(int group) const;
    int tipoDataFilial() const; // TIPO_DATAFISCAL of the chosen branch
    FiltroImpressao filtroImpressao(int tipoData) const;

    // Runs the search as a job; none when cancelled. Shows `vazio` and gives none for no rows
    // when it is set.
    std::optional<db::RowSet> consulta(const ConsultaFiscal &busca,
                                       const QString &vazio = QString());
    // Called in the job before each search; a test makes the search fail from it.
    std::function<void(db::Database &)> antesDaPesquisa;
    void mostra(const LayoutFiscal &layout, const db::RowSet &rows);

    QComboBox *cmbFilial = nullptr;
    QComboBox *cbbCFOP = nullptr;
    QLabel *lblCFOP = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QDateEdit *wwdtpData = nullptr;
    std::vector<QButtonGroup *> grupos;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaCfop();

    db::Database &db_;
    DefinicaoRelatorioFiscal definicao_;
};

} // namespace tarvo::invoicing

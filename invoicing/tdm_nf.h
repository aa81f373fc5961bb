#pragma once

// The invoice data module: the datasets of the invoice being keyed, generated or printed, the
// fiscal registers and reports of the invoicing and tax-book windows, the work lists of
// automatic invoicing, a general query and the module's server routines, over the program's one
// connection. The program makes it once at start, on the main thread, and keeps it to the end;
// its users set the statements, open, post and close the datasets themselves.
//
// Calculated fields that look up products, operation codes or movement types read each value
// once per opening of their dataset and keep it until the dataset is opened again, so that
// painting a grid runs no statement.

#include "framework/db/dataset.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

class Tdm_nf {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit Tdm_nf(db::Database &connection);
    ~Tdm_nf();
    Tdm_nf(const Tdm_nf &) = delete;
    Tdm_nf &operator=(const Tdm_nf &) = delete;

    db::Database &Connection() const { return *db_; }
    QList<db::Dataset *> Datasets();

    // --- The invoice: header (calculated DESC_CFO), items following it (calculated DESCRICAO;
    // an item without QTD or VR_TOTAL is not posted) and the item and header sub-rows.
    db::Dataset tb_lanc{db_};
    db::Dataset tb_Lanc_it{db_};
    // A batch without code, quantity or dates, or with dates out of order, is refused with a
    // tarvo::Error carrying the text to show.
    db::Dataset tb_Lanc_It_Lote{db_};
    db::Dataset tb_Lanc_It_DI{db_};
    db::Dataset tb_Lanc_It_DI_Adi{db_};
    db::Dataset tb_Lanc_It_Leis{db_};
    db::Dataset tb_Lanc_It_ICMS_UF_Dest{db_};
    db::Dataset tb_lanc_item_Exportacao{db_};
    db::Dataset tb_Cupom_Ref{db_};
    db::Dataset tb_lanc_Exportacao{db_};
    db::Dataset tb_NfDevol_Ref{db_};
    db::Dataset tb_fatura{db_};
    db::Dataset tb_NF_ped{db_};
    db::Dataset tb_NF_Dev_Ped{db_};
    db::Dataset tb_NF_SEGREGACAO{db_};
    // Carriers and the branch's invoice configuration, written back by their keys.
    db::Dataset tb_transp{db_};
    db::Dataset tb_nfp_cfg{db_};
    // Any statement its users set.
    db::Dataset tb_geral{db_};
    // Purchases of entry CFOPs of a report window; its users set the statement.
    db::Dataset cliComMer{db_};

    // --- Registers and reports.
    db::Dataset adodtsNf_Aliq{db_};
    db::Dataset adodtsEstado{db_};
    db::Dataset adodtsNfTratFisc{db_};
    db::Dataset adodtsTratFisc{db_};
    // Active treatments, opened when the module is made and left open.
    db::Dataset adodtsLckTratFisc{db_};
    db::Dataset adodtsNf_TotEcf{db_};
    db::Dataset adodtsFiscalSaidas{db_};
    db::Dataset adodtsFiscalSaidas_Item{db_};
    db::Dataset adoqryFiscalSaidas{db_};
    db::Dataset adodtsNFeStatus{db_};
    db::Dataset adodtsNF_Fatura{db_};
    db::Dataset adodtsTransp{db_};
    db::Dataset adodtslckTransportadoras{db_};
    // Invoices with ST of a branch, destination state and exit date (:pCOD_EMP, :pCOD_DIV,
    // :pUF, :pDATA); calculated SIT_GNRE.
    db::Dataset adodtsGnreSt{db_};
    db::Dataset adodtsManutencaodeMovto{db_};
    // Incentives of a company (:pCOD_EMP); calculated PRODUTO.
    db::Dataset adodtsIncentivoFiscal{db_};
    db::Dataset adodtsLckCFOPCodFiscal{db_};
    db::Dataset adodtsAliqICMSInter{db_};
    db::Dataset adodtsPercPartilhaICMS{db_};
    db::Dataset adodtsCustoMedioFechto{db_};
    db::Dataset adodtsCustoMedioExecucoes{db_};
    // Rows of the ST inventory by product classes, edited in place by the report window.
    db::Dataset adoprcRelInventarioSTSP{db_, db::Dataset::Kind::Client};

    // --- Queries whose users write the statement.
    db::Dataset adoqrySelect{db_};
    db::Dataset adoqrySaidaNFM{db_};
    db::Dataset adoqrySaidaNFD{db_};
    db::Dataset adoqryEntradaNFM{db_};
    db::Dataset adoqryEntradaNFD{db_};
    db::Dataset adoqryEcfM{db_};
    db::Dataset adoqryCalcFieldNF{db_};

    // --- In-memory lists of automatic invoicing (open from the start) and the fiscal stock
    // closing grid (built by its window).
    db::Dataset cds_Temp_Pedido{db_, db::Dataset::Kind::Client};
    db::Dataset cds_Temp_Ped_Ger_Nf{db_, db::Dataset::Kind::Client};
    db::Dataset cdsInv{db_, db::Dataset::Kind::Client};

    // Totals the adjustment window's items into its header after an item is posted.
    std::function<void()> TotalizaItensFiscalSaidas;

    // Event handlers (installed on the datasets; public for the windows and tests).
    void tb_lancCalcFields(db::Dataset &d);
    void tb_Lanc_itCalcFields(db::Dataset &d);
    void tb_Lanc_itBeforePost(db::Dataset &d);
    void tb_Lanc_It_LoteBeforePost(db::Dataset &d);
    void tb_Lanc_It_DICalcFields(db::Dataset &d);
    void adodtsNf_TotEcfAfterInsert(db::Dataset &d);
    void adodtsAliqICMSInterBeforePost(db::Dataset &d);
    void adodtsPercPartilhaICMSBeforePost(db::Dataset &d);
    void adodtsGnreStCalcFields(db::Dataset &d);
    void adodtsIncentivoFiscalCalcFields(db::Dataset &d);
    void cds_Temp_PedidoCalcFields(db::Dataset &d);
    void adodtsCustoMedioExecucoesCalcFields(db::Dataset &d);
    void adoprcRelInventarioSTSPBeforePost(db::Dataset &d);
    void cdsInvBeforePost(db::Dataset &d);
    void adodtsFiscalSaidas_ItemBeforeEdit(db::Dataset &d);
    void adodtsFiscalSaidas_ItemBeforePost(db::Dataset &d);

private:
    // Values read once per opening of the dataset that shows them.
    QHash<QString, QString> cfoDescricoes_;
    QHash<QString, QString> produtoDescricoes_;
    QHash<QString, QString> incentivoProdutos_;
    QHash<QString, QString> apelidosMovto_;

    void makeInvoiceDatasets();
    void makeRegisterDatasets();
    void makeWorkLists();
};

// The text of a transport code 1 to 12 of an import declaration ("4 - AÉREA"), of a kind of
// import 1 to 3, and of an ST GNRE mark; empty (or "INDEFINIDA") for any other value.
QString DescricaoViaTransporte(const QVariant &viaTransp);
QString DescricaoTipoIntermedio(const QVariant &tipoIntermedio);
QString SituacaoGnre(const QString &gnreSt);
// "Sim" for a flag that reads "S" once trimmed, "Não" for "N", else "Sem dados".
QString DescricaoFlagCustoMedio(const QString &flag);

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it.
Tdm_nf &CriaDmNf(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
Tdm_nf *dm_nf();

} // namespace tarvo::invoicing

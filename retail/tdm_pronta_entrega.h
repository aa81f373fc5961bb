#pragma once

// The van-sales data module: the parameters, the van branches, the loads and their products,
// documents, invoices, delivery loads and recharges, over the program's one connection, so that
// the van-sales routines' writes join their transaction. The program creates it once, on the
// main thread, after the main data module, and keeps it to the end; the van-sales windows
// re-query its datasets.
//
// The calculated fields fill names, descriptions and quantities of each row from other tables
// as the row is calculated, on the current company (the application context's). A look-up
// that fails shows its message (kind "E", the text followed by the database's own) and, like a
// look-up that finds no row where the row needs one, leaves the row's later calculated fields
// empty; the dataset stays open. Inside an open transaction each look-up runs in a savepoint,
// so that a failed one leaves the caller's transaction usable.
//
// What is the same for every product row (the stock flag HAB_CUSTOPORFILIAL and the
// distribution-centre branch of the parameters) is read once each time the product dataset
// opens; everything else is read per row.

#include "framework/db/dataset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::retail {

class TdmProntaEntrega {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit TdmProntaEntrega(db::Database &connection);
    ~TdmProntaEntrega();
    TdmProntaEntrega(const TdmProntaEntrega &) = delete;
    TdmProntaEntrega &operator=(const TdmProntaEntrega &) = delete;

    db::Database &Connection() const { return *db_; }

    // Creation: the load datasets are opened empty.
    void DataModuleCreate();

    // Every dataset of the module.
    QList<db::Dataset *> Datasets();

    // The situation shown for a load's STATUS (trimmed); empty for any other letter.
    static QString DescricaoStatus(const QString &status);

    // --- Parameters and van branches of the current company, written back by key when the
    // window applies its changes. Calculated: FILIAL_CD, COD_ITI, ITINERARIO,
    // CLIENTE_EMB_DESCRICAO, FORNECEDOR_EMB_DESCRICAO, CLIENTE_RET_DESCRICAO,
    // FORNECEDOR_RET_DESCRICAO.
    db::Dataset adodtsPEParametros{db_};
    db::Dataset adodtsPEVeiculos{db_};
    // The branches that have a van: COD_EMP, COD_DIV, FILIAL "00" + code + "-" + name.
    db::Dataset adodtslckFilialProntaEntrega{db_};

    // --- Loads, opened empty. A new load receives its ID_CARREGTO when it is posted.
    // Calculated: FILIAL_DESC, STATUS_DESC, COD_VEI, VEICULO, TRANSPORTADORA,
    // TRANSPORTADORA_DESC, COD_MOTORISTA, MOTORISTA_NOME.
    db::Dataset adodtsCarregamento{db_};
    // Checked products. Calculated: DESCRICAO, COD_BARRAS, VR_VENDA, VR_COMPRA, ORIG_MERC,
    // QTD_CARREGTO, QTD_VENDIDA, QTD_RECARGA, QTD_ATUAL.
    db::Dataset adodtsProdProntaEntrega{db_};
    // Documents. Calculated: FILIAL_PED_DESC, FILIAL_LANC_DESC.
    db::Dataset adodtsDoctosCarregamento{db_};
    // Invoice launches. Calculated: NF, SERIE, CHAVE_NFE.
    db::Dataset adodtsCarregtoNFe{db_};
    db::Dataset adodtsRomaneio{db_};
    db::Dataset adodtsDoctosRecarga{db_};

    // --- Free query for the windows.
    db::Dataset adoqrySelect{db_};

private:
    void makeParameterDatasets();
    void makeLoadDatasets();

    int company() const;
    // Runs a look-up; false (after showing `failure` + "Msg.Original: " + the error) when it
    // fails. `row` gets the first row's columns, empty when there is none.
    bool lookup(const QString &sql, const QVariantList &params, const QString &failure,
                QVariantList &row);
    // The same for a read of its own (a lookup list's).
    bool lookup(const std::function<void()> &read, const QString &failure);

    // Calculated fields.
    void calcParametros(db::Dataset &d);
    void calcCarregamento(db::Dataset &d);
    void calcProduto(db::Dataset &d);
    void calcDoctos(db::Dataset &d);
    void calcNFe(db::Dataset &d);

    // Read once per open of the product dataset; false when the read failed (shown).
    bool productSettings();
    std::optional<bool> branchCost_; // HAB_CUSTOPORFILIAL is "S"
    QVariant cdBranch_;              // COD_DIV_CD of the parameters
};

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; DataModuleCreate has run.
TdmProntaEntrega &CriaDmProntaEntrega(db::Database &connection, QObject &owner);
// The module kept by `owner`; nullptr before it is made.
TdmProntaEntrega *dmProntaEntrega(const QObject &owner);

} // namespace tarvo::retail

#pragma once

// The stock data module: the datasets and stored procedures of products, stock registers,
// stock entries, stock per branch, reserved stock, lots with validity and product kits, over
// the program's one connection (the main data module's), so that every write joins the caller's
// transaction. The program creates it once, on the main thread, after the main data module, and
// keeps it to the end.
//
// Registers (names beginning tb): rows of the current company kept in memory; a post or delete
// reaches the database first through the generated statements (framework/app/ry_db_statements.h)
// by the company and the row's key.
//
// Company scope: every dataset over company rows reads the application context's company
// (the :EMPRESA_ATUAL parameter is set when it opens); names looked up in other tables are those
// of the row's own company.
//
// Calculated fields that read other tables never query per row: the branch names of
// adodtsConsEstoqFil come with its query, and the counterpart, operation and product names are
// read once per code and kept until the stock entries open again. As the entry save needs, the
// entries' names are not looked up while the connection is inside a transaction.
//
// Datasets of later areas, to be added with their windows: the register tbFiscal (CE_FISCAL);
// the entries' tb_geral, cdsPedCompra and the purchase-order links
// (cdsPedidosVinculados, cdsPedidosTemp, cdsNovoPedido); the product
// consultations cliConLstPreco, cdsConLstProdDes, cdsGeral; product taxation
// adodtsProd_Trib, adodtsTempProd_Trib,
// adoprcInsereTribProduto, adodtsTabNutri, adodtsClasseSIF, adodtsTextosFiscais, adodts_Fiscal,
// adoqryConsTribDetPISCOFINS; labels and price lists; the fiscal stock adoqryEstFilFiscal; the
// reserved-stock procedures by class, sector and maker; the stock reports and valued-stock
// procedures; the kit totals (adoqryArvoreTotal, adosp_Erp_Alt_FinCestaProd); entries not yet
// processed and their financial side; the fiscal adjustment of entries; freight documents;
// classification and manual stock transactions.

#include "framework/db/dataset.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

class Tdm_est {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit Tdm_est(db::Database &connection);
    ~Tdm_est();
    Tdm_est(const Tdm_est &) = delete;
    Tdm_est &operator=(const Tdm_est &) = delete;

    db::Database &Connection() const { return *db_; }

    // Creation: the look-ups of classes, makers and goods groups are opened.
    void DataModuleCreate();

    // Every dataset of the module.
    QList<db::Dataset *> Datasets();

    // Windows that change what the product dataset's scroll refreshes: while the product lookup
    // window is open its per-branch stock (adoprcEstoqueFilialVisUsuario) follows tbProd, and
    // the manual invoice window asks for the fiscal stock. Unset: closed.
    std::function<bool()> TabProdAberto;
    std::function<bool()> DigitaNfAberto;

    // Fills adoqryEmpenhoVda with the rows of FN_ERP_ESTOQUE_EMPENHO(company, branch) for the
    // product (branch 0: every branch) and positions it on the first.
    void AbreEmpenhoVda(int company, int branch, int product);

    // --- Registers written back through the generated statements.
    db::Dataset tbgrupos{db_, db::Dataset::Kind::Client};       // CE_GRUPOS
    db::Dataset tbclasse{db_, db::Dataset::Kind::Client};       // CE_CLASSES
    db::Dataset tbFabric{db_, db::Dataset::Kind::Client};       // CE_FABRICANTE
    db::Dataset tbmarcas{db_, db::Dataset::Kind::Client};       // CE_MARCAS
    db::Dataset tbUnid{db_, db::Dataset::Kind::Client};         // CE_UNIDADES
    db::Dataset tbLocal{db_, db::Dataset::Kind::Client};        // CE_LOCAL
    db::Dataset tbSetorEstoque{db_, db::Dataset::Kind::Client}; // CE_SETORESTOQUE
    db::Dataset tbTipos{db_, db::Dataset::Kind::Client};        // CE_TIPOS
    db::Dataset tbEmbalagem{db_, db::Dataset::Kind::Client};    // CE_EMBALAGEM

    // --- Products. tbProd: the windows and the sales module set its SQL (":EMPRESA_ATUAL" is
    // filled); calculated PESO_KG, look-up SETOR_ABREV of tbSetorEstoque by COD_SET; written by
    // key (COD_EMP, COD_PROD).
    db::Dataset tbProd{db_, db::Dataset::Kind::Client};
    db::Dataset adodtsProdutos{db_};      // CE_PRODUTOS of the company, calculated PESO_KG
    db::Dataset adodtsLckClasse{db_};     // classes by description
    db::Dataset adodtsLckFabricante{db_}; // makers by description
    db::Dataset adodtsLckMercadoria{db_}; // goods groups by description
    // The product lookup's list (stock/product_query.h sets its statement).
    db::Dataset cliConPro{db_, db::Dataset::Kind::Client};

    // --- Stock entries. tbMovim: CE_MOVIM of the company (windows set the SQL), written back by
    // (COD_EMP, LANC); calculated FORNEC and CNPJ_FORN (the customer when FLAG is "C", else the
    // supplier, of the company) and DESC_CFO (the operation of CFOP; with no CFOP the company's
    // first). tbmvitem: its items (CE_MOVIM_ITEM by COD_EMP;LANC), calculated DESCRICAO of the
    // product PRODUTO.
    // Both keep their edits in memory: the movement's save writes them.
    db::Dataset tbMovim{db_, db::Dataset::Kind::Client};
    db::Dataset tbmvitem{db_, db::Dataset::Kind::Client};
    // CE_MOVIM_OBS of the movement's items, in memory, showing the current item's row
    // (COD_EMP, LANC, ITEM and COD_PROD = PRODUTO); AbreObsFiscais loads a stored movement's.
    db::Dataset tbOBSFiscal{db_, db::Dataset::Kind::Client};
    void AbreObsFiscais(int company, int lanc);
    // The items removed while a movement is altered (COD_EMP, LANC, PRODUTO); the save deletes
    // them.
    db::Dataset cdsTempExcluirMovItem{db_, db::Dataset::Kind::Client};
    // The stored image of a movement being altered: its header (parameters COD_EMP, COD_DIV,
    // LANC) and items (COD_EMP, LANC).
    db::Dataset adoqryEstornoMestre{db_};
    db::Dataset adoqryEstornoItem{db_};

    // --- Product kits. adodtsArvoreProdutosMestre: the company's kit products (COD_PROD,
    // MESTRE_DESCRICAO, ENVIA_PDV), calculated CALC_DESCRICAO. adodtsArvoreProdutos: the
    // components of one kit (parameters PCOD_EMP, PCOD_PROD), written to CE_ARVOREPRODUTOS;
    // calculated CALC_DESCRICAO, CALC_UNID (the component's), CALC_VR_VENDA (VR_COMPRA raised by
    // REAJUSTE percent, 2 decimals) and CALC_VR_TOTAL (QTD_COMPONENTE × CALC_VR_VENDA); a post
    // stores CALC_VR_VENDA in VR_VENDA.
    db::Dataset adodtsArvoreProdutosMestre{db_};
    db::Dataset adodtsArvoreProdutos{db_};
    // The kit window: after a component is posted it re-totals the kit; after a cancel it
    // disables its component grid.
    std::function<void()> CalculaTotaisKit;
    std::function<void(bool)> HabilitaArvoreInferior;

    // --- Stock per branch and reserved stock.
    // Per branch of the company (parameters pcod_emp, pCOD_PROD): FILIAL "00" + code + "-" +
    // name, ESTOQUE, EST_FISCAL, QTD_EMPENHO, PESO_LIQ, the branch prices VR_COMPRA, LUCRO,
    // VR_VENDA, INATV_FIL; calculated PESO_KG.
    db::Dataset adodtsConsEstoqFil{db_};
    // In memory: rows of FN_ERP_ESTOQUE_EMPENHO (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,
    // QTD_EMPENHO, ESTOQUE_REAL); see AbreEmpenhoVda.
    db::Dataset adoqryEmpenhoVda{db_, db::Dataset::Kind::Client};
    // In memory: the product lookup window's stock per branch visible to the user.
    db::Dataset adoprcEstoqueFilialVisUsuarioRows{db_, db::Dataset::Kind::Client};
    db::Dataset adoqryRetornaEstoqueProd{db_};

    // --- Lots with validity.
    db::Dataset adodtsValidade{db_};      // CE_LOTEVALIDADE, calculated DESC_TIPO_INCLUSAO
    db::Dataset adodtsTmpValidade{db_};   // lots keyed in the stock movement window; date checks
    db::Dataset adodtsPedItemLotVal{db_}; // PV_PED_ITEM_LOTVAL

    // --- In memory.
    // Inventory grid: the first four fields describe the product, the fields from the fifth on
    // hold the branches' quantities, added into Estoque before post.
    db::Dataset cdsInv{db_, db::Dataset::Kind::Client};
    // A sales return (stock/devolucao_venda.h gives them their fields): the orders found, their
    // items not yet chosen, and the return list (Qtd, QtdDevol, Vr_Unit, Vr_Total, …).
    db::Dataset cdsPedido{db_, db::Dataset::Kind::Client};
    db::Dataset cdsItens{db_, db::Dataset::Kind::Client};
    db::Dataset cdsItensDevol{db_, db::Dataset::Kind::Client};

    // --- Manual stock entries and exits (stock/manual_entry_exit.h opens them): the headers of
    // CE_TRANSACAO_AVULSA and the items of one transaction, the items kept in memory (cached)
    // until the transaction is saved.
    db::Dataset adodtsTransacaoAvulsaEstoque{db_};
    db::Dataset adodtsTransacaoAvulsaEstoqueItem{db_};

    // --- Scratch queries.
    db::Dataset adoqrySelect{db_};
    db::Dataset adoqryUpdate{db_};
    db::Dataset adoqryDelete{db_};
    db::Dataset adoqryInsert{db_};

    // Called when a lot keyed in the stock movement window is refused: the window puts the
    // focus on its validity grid.
    std::function<void()> FocaGridValidade;

private:
    struct NameCache;
    void makeDatasets();
    void makeRegisterDatasets();
    void makeProductDatasets();
    void makeBranchStockDatasets();
    void makeLotDatasets();
    void makeMemoryDatasets();
    void makeEntryDatasets();
    void makeKitDatasets();
    // A product's column (DESCRICAO, UNID) of the company, read once per product.
    QVariant productColumn(int company, int product, const QString &column);
    void followBranchStock(int product);

    std::unique_ptr<NameCache> names_;
};

} // namespace tarvo::stock

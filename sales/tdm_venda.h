#pragma once

// The sales data module: the datasets of the sales order (header, items and their companions)
// with the calculated fields every order window shows, on the program's one connection, so that
// the order save's writes join its transaction. The program creates it once, on the main thread,
// after the main and stock data modules, and keeps it to the end.
//
// Current company and user: the application context's. Sales and stock parameters: read with
// plain queries of VD_PARAMETRO and CE_PARAMETRO each time tbPedido or tbPed_item opens (the
// shell module is not reachable from here). The user's seller and display choice (COD_VEND,
// TIPO_EXIBICAO of TUSUARIOS) are read with them.
//
// Calculated fields that would read the database per record read it once per order instead:
// the header look-ups are kept per key until tbPedido opens again; the items' products (with
// their display codes and stock-location flags) are read for every item of the order in one
// statement at the first miss and kept while the same order is shown (OrderItemProducts). The
// look-ups leave no scratch dataset positioned: nothing else reads them here.
//
// The price lists, price updates and customer baskets (tdm_venda_prices.cpp) and the registers,
// commission ranges, visit routes, order batches and delivery sequence (tdm_venda_registers.cpp)
// are here. Datasets that wait for their windows, to be added with them: the sales goals, the
// seller-by-product and by-class commissions, promoters, commercial contracts, holidays,
// adodtsAuditoriaPedido (PV_PEDIDO_AUDITORIA), adodtsUltPrecoVenda (PV_ULTPRECO),
// adodtsPedDescto (PV_PED_DESCTO) with adoqryConsPedDescto and cdsPedDesctoTemp,
// adodtsEndClientes, adodtsServAgreg (TSERVICO); the statistics, print, label, integration and
// point-of-sale procedures of the module's catalogue.

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "sales/order_item_products.h"
#include "sales/sales_parameters.h"
#include "sales/validacao_credito.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::sales {

class Tdm_venda {
    db::Database *db_;

public:
    // The module on the program's connection (not owned); `est` is the stock data module the
    // item scroll keeps on the current item's product (nullptr: no scroll reaction).
    explicit Tdm_venda(db::Database &connection, stock::Tdm_est *est = nullptr);
    ~Tdm_venda();
    Tdm_venda(const Tdm_venda &) = delete;
    Tdm_venda &operator=(const Tdm_venda &) = delete;

    db::Database &Connection() const { return *db_; }
    // The stock data module the program handed over (nullptr in windows that run without it).
    stock::Tdm_est *Estoque() const { return est_; }

    // Creation: opens the branch, cash-desk and seller look-ups and registers
    // ReabreAposReconexao as the connection manager's second reconnection handler.
    void DataModuleCreate();
    // Opens tbPedido and adodtsFilParam again after a reconnection.
    void ReabreAposReconexao();

    // ESTOQUE_REAL of FN_ERP_ESTOQUE_EMPENHO for the product (ESTOQUE when it is null), leaving
    // the stock module's adoqryEmpenhoVda on those rows; 0 when the function returns none.
    double RetornaEstoqueReal(int company, int branch, int product);

    // Runs PRC_ERP_CONS_ETQVOLUMES_SEPAUT for the order's box labels (current company and
    // user); the rows stay in EtiquetasVolumes for the label prints.
    void AbreEtiquetasVolumes(int order, int type);
    db::RowSet EtiquetasVolumes;

    // Every dataset of the module.
    QList<db::Dataset *> Datasets();

    // The parameters the calculations use (as read when the order datasets last opened).
    const SalesParameters &Parametros() const { return param_; }
    void RecarregaParametros();

    // The order windows this module watches. Set by the customer-service order window while it
    // is open; called by the automated separation window's grid while it is open (false: column
    // resizing off while an item is edited).
    bool PedidoAtendCliAberto = false;
    std::function<void(bool enabled)> SepAutPedVdaColumnResize;

    // The credit routine the order checks run; tests give their own.
    RotinaValidacaoCredito validacaoCredito = SP_ERP_VALIDARCREDITO;

    // The products read for the item calculations.
    const OrderItemProducts &ProdutosItens() const { return products_; }
    // The product of an item by its code, read with the order's other products and kept while
    // the order is shown; nullptr when there is none.
    const OrderItemProducts::Product *ProdutoItem(int code);

    // --- Look-ups (declared first: the item sector looks up in adodtsLckSetEst).
    db::Dataset adodtsFilParam{db_};            // TDIVISAO, Filial "00" + code + "-" + name
    db::Dataset adoqryLckCaixa{db_};            // PV_CAIXAS: COD_CAIXA, DESCRICAO, CLI_PDR
    db::Dataset adodtsLckFilEstPedVdItens{db_}; // TDIVISAO, FILIAL "00" + code
    db::Dataset adodtsLckVendedor{db_};         // VD_VENDEDOR of the company pCOD_EMP
    db::Dataset adodtsLckSetEst{db_};           // CE_SETORESTOQUE: COD_SET, SETOR_ABREV

    // --- Order header and items.
    db::Dataset tbPedido{db_, db::Dataset::Kind::Client};           // PV_PEDIDO
    db::Dataset tbPed_item{db_, db::Dataset::Kind::Client};         // PV_PED_ITEM of tbPedido
    db::Dataset tbPed_item_imposto{db_, db::Dataset::Kind::Client}; // work buffer, opened empty
    db::Dataset tbVolumes2{db_, db::Dataset::Kind::Client};         // in memory, weighed boxes
    db::Dataset tbVolumes_old{db_, db::Dataset::Kind::Client};      // PV_PED_ITEM_VOLUMES
    db::Dataset tbLoteMed{db_, db::Dataset::Kind::Client};          // PV_PED_ITEM_LOTE_MED
    db::Dataset tbItemLoteValidade{db_, db::Dataset::Kind::Client}; // in memory
    db::Dataset tbpedido_parc{db_, db::Dataset::Kind::Client};      // PV_PEDIDO_PARCELAS
    // Kit compositions of the order being entered (in memory) and their items (on NUM_COMP).
    db::Dataset cdsComposicoesPed{db_, db::Dataset::Kind::Client};
    db::Dataset cdsItensComposicoesPed{db_, db::Dataset::Kind::Client};

    // --- Separation list print of the order list (the window sets the queries).
    db::Dataset tbPedidoRomSepIV{db_, db::Dataset::Kind::Client};
    db::Dataset tbPed_itemRomSepIV{db_, db::Dataset::Kind::Client};

    // --- Scratch query for the windows.
    db::Dataset adoqrySelect{db_};

    // ===== Price lists, price updates and customer baskets (tdm_venda_prices.cpp) =====
    //
    // The price-list windows open and re-query these datasets; their events enforce the rules
    // of a list row. The windows of the price area set the hooks below while they are open and
    // clear them when they close: an unset hook is a closed window.

    // Reopens adoqryLckListaPreco on the current company's lists (filtered by the open window).
    void AbreListasPreco();
    // Deletes the quantity ranges of the current list of the first (adodtsLstPrcAtualizacao) or
    // second (adodtsLstPrcAtualizacao2) workbench, of its product only when asked.
    void ExcluiPrecosPorQuantidade(bool somenteProdutoAtual, bool primeiraAtualizacao);
    // The price formation on the current row of adodtsLstPrcAtualizacaoProd.
    void RecalculaPrecoVenda();
    void RecalculaLucro();

    // Price-list update window for lists on the standard price (TfrmVDLstPrcAtualizacao): open
    // while BuscaLista is set. The selected column of its product grid and its branch combo's
    // text are read through the other two.
    std::function<void()> LstPrcAtualizacaoBuscaLista;
    std::function<void()> LstPrcAtualizacaoActLocalizar;
    std::function<QString()> LstPrcAtualizacaoColunaProdutos; // field name of the column
    std::function<QString()> LstPrcAtualizacaoFilial;         // "code-description"
    std::function<QString()> LstPrcAtualizacaoUnidade;
    // Price-list update window for lists on the purchase price (TfrmVDLstPrcAtualizacaoII).
    std::function<void()> LstPrcAtualizacaoIIBuscaLista;
    std::function<QString()> LstPrcAtualizacaoIIUnidade;
    // Pricing window (TF_alteraprecoII) and bulk price change window (TfrmAlteracaoPrecosIII).
    std::function<void()> AlteraPrecoIIBuscaLista;
    std::function<QString()> AlteraPrecoIIUnidade;
    std::function<void()> AlteracaoPrecosIIIBuscaLista;
    // Customer basket window (TfrmVincCliProd).
    std::function<void(bool reabre)> VincCliProdPesquisaItens;
    std::function<void(bool habilita)> VincCliProdHabilitaProdInferior;
    // Cash-register window (Tfrm_Caixas): true while open.
    std::function<bool()> CaixasAbertoListas;

    // Undoes the capture of the register's day for the current company, the stock history
    // naming the current user (SP_ERP_CancelaCapturaECF); the refusal text when nothing was
    // changed, empty once cancelled. Shows nothing.
    QString prc_CancelaCapturaECF(const QDate &data, int caixa, const QString &tipoBaixa);

    // --- Price lists.
    db::Dataset adodtsListaPreco{db_};     // VD_LISTAPRECO, cached updates
    db::Dataset adodtsListaPrecoItem{db_}; // VD_LISTAPRECO_ITEM, cached updates
    db::Dataset adoqryLckListaPreco{db_};  // the company's lists, see AbreListasPreco
    db::Dataset adodtsLstPrcItmQtd{db_};   // VD_LISTAPRECO_ITEMQTD with the product's unit

    // The price-list window's product filter (class, group, maker; null: any).
    struct FiltroProdutosLista {
        QVariant classe, grupo, fabricante;
        bool vazio() const { return classe.isNull() && grupo.isNull() && fabricante.isNull(); }
    };
    // What an item of the list shows of its product: the company's values, or the branch's
    // when the list reads a branch; outside the filter an empty description and a zero cost.
    struct ProdutoLista {
        QString codigoExibicao;
        QString descricao;
        QString unidade;
        double vrVenda = 0;
        double vrCompra = 0;
        bool franquiaAlteraPreco = true;
        bool existe = false;
    };
    // Opens adodtsListaPrecoItem on the items of the current company's list (those whose
    // product passes the filter) and adodtsLstPrcItmQtd on every range of the list, both
    // cached; the products of all items are read in one statement. `filial` 0: the company's
    // values, else that branch's (CE_PRODUTOS_FILIAL).
    void AbreItensListaPreco(const QString &lista, int filial, const FiltroProdutosLista &filtro);
    // The product values of an item of the open list (read and kept at the first miss).
    const ProdutoLista &ProdutoDaLista(int produto);
    // Keeps the values of a product about to be added (a bulk addition read them already).
    void LembraProdutoLista(int produto, const ProdutoLista &valores)
    {
        listaProdutos_.insert(produto, valores);
    }
    // The selection of AbreItensListaPreco (for products added later).
    int FilialItensLista() const { return listaFilial_; }
    const FiltroProdutosLista &FiltroItensLista() const { return listaFiltro_; }
    // --- First workbench (lists on the standard price): products, their list items, ranges.
    db::Dataset adodtsLstPrcAtualizacaoProd{db_};
    db::Dataset adodtsLstPrcAtualizacao{db_};
    db::Dataset adodtsLstPrcAtualizacaoPromCrit{db_};
    // --- Second workbench (lists on the purchase price).
    db::Dataset adodtsLstPrcAtualizacaoProd2{db_};
    db::Dataset adodtsLstPrcAtualizacao2{db_};
    db::Dataset adodtsLstPrcAtualizacaoPromCrit2{db_};
    // --- Customer baskets.
    db::Dataset adodtsVincCliProd{db_};
    db::Dataset adodtsVincCliProdItens{db_};    // PCOD_EMP, PCOD_CLI
    db::Dataset adodtsVincCliProdDetalhes{db_}; // PCOD_EMP, PCOD_PROD
    db::Dataset adodtsLckCestaClientes{db_};
    db::Dataset adodtsLckCesta{db_};
    db::Dataset adodtsRelCestaCliente{db_};
    // --- Negotiated prices. tb_NegocPreco writes each change at once by generated statements;
    // neither dataset reads the negotiation password's hash.
    // The negotiation's own password of a negotiated price (kept as a salted slow hash; an
    // empty text clears it) and its check.
    void GravaSenhaNegocPreco(int sequencia, int cliente, const QString &senha);
    bool ConfereSenhaNegocPreco(int sequencia, int cliente, const QString &senha);
    db::Dataset tb_NegocPreco{db_, db::Dataset::Kind::Client};
    db::Dataset adodtsNegocPreco{db_};
    db::Dataset cdsTempProdForaLstPrc{db_, db::Dataset::Kind::Client};

private:
    void makePriceDatasets();
    void makePriceListDatasets();
    void makePriceWorkbenchDatasets();
    void makeBasketDatasets();
    void makeNegotiatedPriceDatasets();
    QList<db::Dataset *> priceDatasets();
    void rangeDatasetSetup(db::Dataset &ranges, db::Dataset &items, bool first);
    void workbenchItemSetup(db::Dataset &items, db::Dataset &product, bool first);
    void firstProductBeforePost(db::Dataset &d);
    void recalculateBySelectedColumn();
    void saveBranchCosts(db::Dataset &d);
    QString rangeUnit(bool first) const;
    QVariant vrVendaEdicao_; // second workbench: the sale price when editing began
    void readListProducts(const QString &lista, int produto);
    QHash<int, ProdutoLista> listaProdutos_; // products of the open list's items
    int listaFilial_ = 0;
    FiltroProdutosLista listaFiltro_;
    bool listaPreLida_ = false; // the next opening of the items keeps the products just read

public:
    // ===== end of price lists =====

public:
    // ===== Registers, commissions, routes and lots (tdm_venda_registers.cpp) =====
    //
    // The register windows open these datasets; the module keeps the rules of their rows.

    // Writes each change of the dataset to the table before the dataset accepts it, which then
    // keeps it in memory only: InsereRegistroSQL before an insert posts (COD_EMP set to the
    // current company), AtualizaRegistroSQL before an edit posts and ExcluiRegistroSQL before a
    // delete, the row selected by the current company and `keys` (the other key columns) with
    // the values the record was read with. A failing statement leaves the record unposted.
    void GravaRegistrosSQL(db::Dataset &dataset, const QString &table, const QStringList &keys);

    // --- Registers written back row by row (the current company's rows).
    db::Dataset tbVendedor{db_, db::Dataset::Kind::Client}; // VD_VENDEDOR
    db::Dataset tbFPG{db_, db::Dataset::Kind::Client};      // PV_FPG
    db::Dataset TbCaixas{db_, db::Dataset::Kind::Client};   // PV_CAIXAS, no SENHA_* column
    // --- Sellers and sales staff.
    db::Dataset adodtsVendedores{db_};    // VD_VENDEDOR, calculated DESC_CIDADE
    db::Dataset adodtsSupVda{db_};        // SUPERVISOR_VENDAS
    db::Dataset adodtsTipoMovVenda{db_};  // VD_TIPOMOVTO
    db::Dataset adodtslckTipoMovVda{db_}; // VD_TIPOMOVTO
    db::Dataset adodtsFpgto{db_};         // PV_FPG
    db::Dataset adodtsCaixas{db_};        // PV_CAIXAS, no SENHA_* column
    // --- Commissions by discount range: the rules (with the seller's name) and their ranges.
    db::Dataset adodtsComDesc{db_};     // VD_COMISSAO_VENDDESC
    db::Dataset adodtsComDescItem{db_}; // VD_COMISSAO_VENDDESC_ITEM, cached updates
    // --- Visit routes.
    db::Dataset adoqryRotVisAjuste{db_};  // TROTEIRO_VISITA of a seller with the address
    db::Dataset adodtsRoteiroVisita{db_}; // TROTEIRO_VISITA
    // --- Order batches, itineraries and vehicles.
    db::Dataset adodtsCadLotPed{db_};  // VD_LOTE_CADPED, calculated SIT
    db::Dataset adodtsCadLote{db_};    // VD_LOTE_CADPED, calculated SIT, ITNDES and MODELO
    db::Dataset adodtsItinerario{db_}; // LG_ITINERARIO
    db::Dataset adodtsVeiculo{db_};    // LG_VEICULO
    // --- Delivery sequence of a load's finished orders (COD_LOTE).
    db::Dataset adodtsAjuSeq{db_}; // PV_PEDIDO, calculated DESCR_SITUACAO

private:
    void makeRegisterDatasets();
    QList<db::Dataset *> registerDatasets();
    void calcVendedores(db::Dataset &d);
    void calcCadLote(db::Dataset &d);
    QHash<QString, QString> registerNames_; // names read for calculated fields, by kind and key
    // ===== end of registers =====

private:
    void makeOrderDatasets();
    void makeCompanions();
    void makeLookups();
    int company() const;
    void readUser();

    // Calculated fields.
    void calcPedido(db::Dataset &d);
    void calcPedItem(db::Dataset &d);
    void calcPedidoRomSepIV(db::Dataset &d);
    void calcPedItemRomSepIV(db::Dataset &d);
    void calcItemImposto(db::Dataset &d);
    void calcItemLoteValidade(db::Dataset &d);
    void itemScroll(db::Dataset &d);
    // UNID1 and UNID2 of a product for a quantity.
    void boxingTexts(db::Dataset &d, const OrderItemProducts::Product &p, double quantity);

    // The product key of a keyed COD_PROD as the item calculation reads it, and the display
    // code it is translated from (null when the text is itself the key).
    int internalCode(const QString &keyed);
    QString displayCodeOf(const QString &keyed) const;
    // The products of every item the dataset shows, read together; once read, those of the
    // item keyed (`current`, its COD_PROD) only.
    void fetchItemProducts(db::Dataset &items, const QString &current);
    void forgetItemProducts();
    void fetchPrintProducts(db::Dataset &items);
    const OrderItemProducts::Product *descriptionProduct(int code);
    const OrderItemProducts::Product *weightCaptureProduct(int code);
    void followOrder(const QVariant &company, const QVariant &order);

    // Header look-ups, kept per key until the header opens again.
    QVariantList cachedRow(const QString &kind, const QVariantList &key, const QString &sql);
    QString nomeVendedor(const QVariant &company, const QVariant &seller);
    void clearHeaderLookups();
    QString situacao(const QString &code) const;
    QString tipoMovimento(const QVariant &code);

    stock::Tdm_est *est_;
    SalesParameters param_;
    OrderItemProducts products_;
    OrderItemProducts printProducts_; // of the separation print's items
    QVariantList productsOrder_;      // COD_EMP, COD_PED of the items the products belong to
    int itemRowsRead_ = -1;           // the items shown when their products were last read
    int itemRowsCompany_ = 0;         // and the company they were read in
    QHash<QString, QVariantList> headerLookups_;
    QHash<int, QString> supplierLots_; // LOTE_FORNECEDOR by ID_LOTEVALIDADE
    int userSeller_ = 0;
    int userDisplay_ = 0;
    bool userRead_ = false;
    bool itemEditing_ = false;
    bool reconnectRegistered_ = false;
};

} // namespace tarvo::sales

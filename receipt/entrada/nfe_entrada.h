#pragma once

// The incoming NF-e receipt without its window: the supplier's document read through the file
// gate, its header and items, the issuer linked to a supplier or a customer, the entry CFOP,
// the items matched to products with the document's taxes, the header check, each item's
// conference status and the purchase-order link. TfrmNFeEntrada (receipt/ui) shows it and
// calls these functions; later steps (item adjustment, the save, drafts, processing) extend it.
//
// Everything reads the current company's rows only. Nothing is written to the database. Each
// step tells the clerk through MensagemSistema and leaves in `focoSugerido` the control the
// window should focus (its objectName), or nothing.

#include "framework/xml/xml_document.h"
#include "receipt/entrada/nfe_entrada_arquivo.h"
#include "receipt/entrada/nfe_entrada_dados.h"
#include "receipt/vinculo_pedido_compra.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class NFeEntrada {
public:
    explicit NFeEntrada(db::Database &db);
    NFeEntrada(const NFeEntrada &) = delete;
    NFeEntrada &operator=(const NFeEntrada &) = delete;

    // ---- Datasets ----
    std::optional<CabecalhoXMLEntrada> cdsdtsXMLEntrada; // empty: no document
    QList<ItemXMLEntrada> cdsdtsXMLEntradaItens;
    // Every item's batches; kept until the receipt is saved or another document loads.
    QList<LoteValidadeEntrada> cdsLoteValidade;
    QList<FornCliXML> adodtsFornCli;
    // What the CNPJ search covers: 0 suppliers and customers, 1 suppliers, 2 customers.
    int adodtsFornCliTag = 0;
    QList<CFOPEntrada> adodtsLckCFOPCodFiscal; // ordered by COD_FISCAL
    QList<FilialEntrada> filiais;
    ParametrosEntrada parametros;
    // The loaded document; it stays until the next one passes the gate.
    xml::XmlDocument XMLDocument;
    bool documentoCarregado = false;
    // The purchase-order link: cdsPedCompra, cdsPedidosVinculados, PedidoCompraConcluido and
    // the validated state of "Valida Compras".
    VinculoPedidosCompra vinculoPedidosCompra;

    // ---- Window state ----
    QString NomeArquivoXML;
    QString CaminhoArquivoXML;
    int ArquivoDoDialogo = 0;
    int RecuperandoRascunho = 0;
    bool ModoImportacao = false;
    bool ColoreGradeItens = false;
    bool SalvamentoOk = false;
    QString CFOPContraPartidaSugerido;
    QString UFEmitente;
    int LancNProcSalvo = 0;
    int ParcEmpresa = 0, ParcFornecedor = 0, ParcTitulo = 0;
    QString ParcTipo, ParcFinancTipo;
    int ParcProxima = 0;
    QString LinhaDigitavelBoleto;
    QString EstornoCFOPDevolucao;
    QString DestacaCreditoICMSSN = QStringLiteral("N");
    QString IPIBasePISCOFINS = QStringLiteral("N");
    QString NaoTribOutrasBCICMS = QStringLiteral("N");
    QString ProdutoAtual, UnidadeProdutoAtual;
    double VrUnitAtual = 0, QtdAtual = 0, VrTotalAtual = 0;
    // The item adjustment window exists (it proposes the counterpart CFOP while it does).
    bool JanelaAjusteAberta = false;

    // ---- What the window's controls hold ----
    QStringList arquivos;       // cbbNomArq's list
    QString arquivoSelecionado; // cbbNomArq's text
    int filial = 0;             // dblckFilial (0: none)
    QString cfop;               // dblckCFOCodFiscal and dblckCFO: COD_FISCAL, empty for none
    QString codigoParceiro;     // dbeCodForn
    QString nomeParceiro;       // dbeFornecedor
    bool nomeParceiroEmVermelho = false;
    QString rotuloParceiro = QStringLiteral("Fornecedor / Cliente(Cadastro)"); // lblFornecedor
    QString cnpjEmitente;       // edtCnpjForn
    QString razaoEmitente;      // edtrRazaoForn
    QString especie;            // dbeEspecie
    QString dataEntrada;        // mskDtEntrada, "dd/mm/yy"
    bool boletoAnexo = false;     // chbxBoleto
    bool apenasEstoqueNF = false; // chbxApenasEstoqueNF
    bool usoConsumo = false;      // chbxUsoConsumo
    bool integraWMS = false;      // chbxIntegraWMS
    bool mostraDevolucaoVenda = false; // cxbVinculaNFDevol
    bool mostraNaoProcessadas = false;
    QString focoSugerido;
    // The recalculation marks (btnRecalc… tags) and the Simples Nacional credit rate text
    // (edtAliqSN): empty until the clerk leaves the edit.
    bool RecalculoIPIFeito = false, RecalculoPISFeito = false, RecalculoCOFINSFeito = false,
         RecalculoICMSFeito = false;
    QString aliqSN;

    // ---- Hooks of the steps other parts of the receipt fill ----
    // The lookup windows: the code of the party chosen, nullopt when none was.
    std::function<std::optional<int>()> pesquisaFornecedor;
    std::function<std::optional<int>()> pesquisaCliente;
    // Called when the party changes, unless orders are being linked: drops every order link
    // (the constructor installs the link's own Limpa).
    std::function<void()> descartaVinculosPedidos;
    bool vinculandoPedidos = false; // cdsPedidosVinculados.Tag non-zero
    // Called at the end of an import whose items quote order numbers (xPed) and whose party is
    // known: marks those orders and links them to the items in mode "Total" (the constructor
    // installs VinculaPedidosDoDocumento).
    std::function<void(NFeEntrada &)> vinculaPedidosDoDocumento;
    // The product's own tax rules applied to an item (ORIGEM_TRIB_EDI 1, fiscal type 1).
    std::function<void(NFeEntrada &, ItemXMLEntrada &)> aplicaTributacaoProduto;

    // ---- Opening the window ----
    // Stock parameters, the folder's files (the first selected), branches, CFOPs, the entry
    // period's defaults and the user's right to the unprocessed entries. A missing folder is
    // told and leaves the list empty.
    void Abre();
    void RecarregaArquivos();
    // The CFOP list in description order (dblckCFO's list).
    QList<CFOPEntrada> cfopsPorDescricao() const;

    // ---- Loading a document ----
    // cbbNomArqChange: the list's choice.
    void SelecionaArquivoDaLista(const QString &nome);
    // sbtAbrirDialogoClick after the dialog: the chosen file, or empty when cancelled (the
    // previous choice is loaded again).
    void AbreArquivoDoDialogo(const QString &caminhoEscolhido);
    // Loads the chosen file; false when it was refused or nothing was chosen.
    bool CarregaArquivoXML();

    // ---- Header controls ----
    // mskDtEntradaExit: a valid date not before the exit date.
    bool ValidaDataEntrada();
    // btnConsNFe / btnConsNFeRef: a 44-character key.
    bool ValidaChaveConsulta(const QString &chave);

    // ---- The issuer ----
    void PesquisaFornCliPorCNPJ(const QString &cnpj);
    void VinculaEmitentePorCNPJ(const QString &cnpj);
    void VinculaFornCli(const QString &codigo);
    void VinculaFornecedor(const QString &codigo);
    void VinculaCliente(const QString &codigo);
    bool CFOPSelecionado();
    // dbeCodForn typed and left; btnPesqFornCli.
    void DefineCodigoParceiro(const QString &codigo);
    void SaiCodigoParceiro();
    void PesquisaParceiro();

    // ---- The entry CFOP ----
    // Either lookup box chose `codFiscal`: the party check, the sync, the party kind, the
    // re-import and the product tax rules, then the sales-return button.
    void EscolheCFOP(const QString &codFiscal);
    void SincronizaCFOP();
    void AplicaTipoParceiroCFOP();
    void RecalculaTributosPorCFOP();
    void ConfereParceiroCFOP();
    void ControlaBotaoDevolucao();
    QString CFOPContraPartida(const QString &cfopDocumento);
    // The receiver's CFOP an item is booked under (see the definition).
    QString CFOPEntradaItem(const ItemXMLEntrada &item) const;
    const CFOPEntrada *cfopEscolhido() const;

    // ---- Items ----
    void CarregaItensXML();
    // The party's code as the import uses it (0 when none).
    int codigoParceiroNumero() const;

    // ---- Purchase orders ----
    // The items as the link reads them, in dataset order.
    QList<ItemNFeVinculo> itensVinculoPedidos() const;
    // The party's approved orders (with `produto`, those with a line of it; with `pedido` and
    // `item` too, only that line); nothing after a database error (already told).
    std::optional<ListaPedidosCompra> PesquisaPedidosDoParceiro(int produto = 0, int pedido = 0,
                                                              int item = 0);
    // The import's step for orders quoted in xPed: ticks them and links them in mode "Total".
    void VinculaPedidosDoDocumento();
    // "Pedido de Compra" after its question: the orders to show in the lookup, or nothing
    // (no party, or none found: told).
    std::optional<ListaPedidosCompra> PedidosParaConsulta();
    // The lookup was concluded: the link starts again from its ticked orders.
    void ConcluiConsultaPedidos(const ListaPedidosCompra &lista);
    // Leaving "Código" of a line without order under item `indiceItem`: the item's orders to
    // show in the lookup, or nothing (told).
    std::optional<ListaPedidosCompra> PedidosParaConsultaDoItem(int indiceItem);
    // The item's lookup was concluded: its ticked orders linked to that item.
    void ConcluiConsultaPedidosDoItem(const ListaPedidosCompra &lista, int indiceItem);
    // An order and item typed into link line `indiceLinha` under item `indiceItem`.
    bool VinculaPedidoDigitado(int indiceLinha, int indiceItem);
    // "Valida Compras": true when nothing blocks; otherwise the one message was shown.
    bool ValidaCompras();
    // The recalculation buttons and "Valida Compras" back to their unmarked state.
    void RestauraBotoesRecalculo();

    // ---- Document recalculation ----
    // "IPI", "PIS", "COFINS", "ICMS": each recomputes its tax over every item and the header's
    // totals and sets its mark; nothing while no document is open. "PIS" and "COFINS" run the
    // IPI first when its mark is not set. An item the ICMS cannot compute (a value without a
    // base and no rate) keeps its figures; the others are computed.
    void RecalculaIPI();
    void RecalculaPIS();
    void RecalculaCOFINS();
    void RecalculaICMS();
    // Leaving edtAliqSN: the text in "0,00" form (empty becomes "0,00"), the ICMS mark cleared.
    void SaiAliqSN();
    // Whether the IPI, PIS, COFINS and ICMS marks are all set.
    bool RecalculosFeitos() const;

    // ---- The product register's tax rules ----
    // For a linked product of fiscal type 1, with the issuer's state and an entry CFOP: the
    // entry tax line's ICMS, CST and auxiliary CFOP, the line's IPI and PIS/COFINS, the FCP by
    // the CFOP's FORA_ESTADO; PESQ_TRIB "S". The constructor installs it as the hook.
    void AplicaTributacaoProduto(ItemXMLEntrada &item);
    // The linked party's state (adodtsFornCli's UF), the issuer's without one.
    QString UFParceiro() const;

    // ---- Checks ----
    bool ValidaCabecalhoEntrada();
    static QString StatusConferenciaItem(const ItemXMLEntrada &item);
    bool CFOPCadastrado(const QString &cfopCodigo);

    db::Database &db() const { return db_; }
    int empresa() const { return empresa_; }

private:
    void CarregaParametros();
    void CarregaFiliais();
    void CarregaCFOPs();
    void CarregaDestaqueCreditoSN();
    bool LocalizaFilialDestinatario(const QString &cnpj);
    void CarregaCabecalhoXML();
    void MostraEmitenteXML();
    void leNaoProcessadasPermitidas();
    void abreFornCliComUm(const QString &flag, int codigo);
    void mostraAvisos(const QStringList &avisos);
    void CarregaParametrosNF();
    void RecalculaPisCofins(bool pis);
    void RecalculaTotalNF();
    void CalculaFCPDentroEstado(ItemXMLEntrada &item, const QVariant &percFcp);
    void CalculaFCPForaEstado(ItemXMLEntrada &item);
    // The tax lines of the document's products, read once before AplicaTributacaoProduto runs
    // over its items (the import, a CFOP change); an item the reading does not cover reads its
    // own.
    struct TributacaoDoDocumento;
    std::shared_ptr<const TributacaoDoDocumento> tributacaoLida_;
    void LeTributacaoDoDocumento(const QList<int> &produtos);

    db::Database &db_;
    int empresa_ = 0;
};

} // namespace tarvo::receipt

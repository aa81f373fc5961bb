#include "receipt/entrada/gravacao_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "invoicing/item_tax_lookups.h"
#include "receipt/entrada/lote_validade_entrada.h"
#include "receipt/entrada/nfe_entrada_arquivo.h"
#include "receipt/entrada/recebimento_parcial.h"
#include "receipt/livro_entrada.h"
#include "receipt/rascunho_routines.h"
#include "receipt/recebimento_routines.h"
#include "stock/average_cost_period.h"
#include "stock/entrada_nproc_routines.h"
#include "stock/product_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSqlQuery>

#include <cmath>
#include <utility>

namespace tarvo::receipt {

namespace {

RecebimentoParcialFn &recebimentoParcial()
{
    static RecebimentoParcialFn fn = [](db::Database &db, const NFeEntrada &nfe, int lanc) {
        GravaRecebimentoParcial(db, nfe, lanc);
    };
    return fn;
}

PostagemVelnoraFn &postagemVelnora()
{
    static PostagemVelnoraFn fn;
    return fn;
}

const QString E = QStringLiteral("E");
const QString I = QStringLiteral("I");

bool falha(NFeEntrada &r, const QString &mensagem, const QString &tipo, const QString &foco = {})
{
    MensagemSistema(mensagem, tipo);
    r.focoSugerido = foco;
    return false;
}

QVariant textoOuNulo(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString simNao(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

// The purchasing parameters the save reads (CC_PARAMETROS of the company).
struct ParametrosComprasGravacao {
    QString OBG_PEDIDO_NO_RECEBTO;
    QString VALIDA_FINANC_PEDIDO_RECEBTO;
    int DIAS_ACEITE_PARCELAS = 0;
};

ParametrosComprasGravacao leParametrosCompras(NFeEntrada &r)
{
    ParametrosComprasGravacao p;
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT OBG_PEDIDO_NO_RECEBTO,"
                                             " VALIDA_FINANC_PEDIDO_RECEBTO, DIAS_ACEITE_PARCELAS"
                                             " FROM CC_PARAMETROS WHERE COD_EMP = ?"),
                              {r.empresa()});
    if (q.next()) {
        p.OBG_PEDIDO_NO_RECEBTO = q.value(0).toString().trimmed();
        p.VALIDA_FINANC_PEDIDO_RECEBTO = q.value(1).toString().trimmed();
        p.DIAS_ACEITE_PARCELAS = q.value(2).toInt();
    }
    return p;
}

bool confereCSTItens(NFeEntrada &r)
{
    db::Database &db = r.db();
    const QString ipi = QStringLiteral("IPI"), pis = QStringLiteral("PIS/COFINS");
    for (ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens) {
        const QString &p = item.Produto;
        if (item.CST_IPI.trimmed().isEmpty() || item.CST_IPI == QLatin1String("XX"))
            return falha(r, QStringLiteral("Informe uma CST de IPI válida para o produto ") + p +
                                QStringLiteral("!"), I);
        if (item.CST_IPI.toInt() > 49)
            item.CST_IPI = stock::RetornaCSTPara(db, ipi, item.CST_IPI);
        const bool porAliquota = item.BC_IPI.value_or(0) != 0;
        if (!stock::ValidaImpostoCSTPara(db, ipi, item.CST_IPI,
                                         porAliquota ? item.pIPI.value_or(0)
                                                     : item.vUnid.value_or(0)))
            return falha(r, QStringLiteral("Situação Tributária do IPI não condiz com a ") +
                                (porAliquota ? QStringLiteral("alíquota") : QStringLiteral("pauta")) +
                                QStringLiteral(", reveja o lançamento do produto ") + p +
                                QStringLiteral(" antes de continuar!"), I);
        struct Contribuicao {
            QString *cst;
            double aliquota;
            QString nome;
        };
        for (const Contribuicao &c :
             {Contribuicao{&item.CST_PIS, item.pPIS.value_or(0), QStringLiteral("PIS")},
              Contribuicao{&item.CST_COFINS, item.pCOFINS.value_or(0), QStringLiteral("COFINS")}}) {
            if (c.cst->trimmed().isEmpty() || *c.cst == QLatin1String("00"))
                return falha(r, QStringLiteral("Informe uma CST de ") + c.nome +
                                    QStringLiteral(" válida para o produto ") + p + QStringLiteral("!"), I);
            *c.cst = stock::RetornaCSTPara(db, pis, *c.cst);
            if (!stock::ValidaImpostoCSTPara(db, pis, *c.cst, c.aliquota))
                return falha(r, QStringLiteral("Situação Tributária do ") + c.nome +
                                    QStringLiteral(" não condiz com a alíquota, reveja o lançamento do produto ") +
                                    p + QStringLiteral(" antes de continuar!"), I);
        }
        if (item.CST_PIS != item.CST_COFINS)
            return falha(r, QStringLiteral("CST do PIS e COFINS do produto ") + p +
                                QStringLiteral(" devem ser iguais!"), I);
    }
    return true;
}

bool confereRecalculos(NFeEntrada &r)
{
    const struct {
        bool feito;
        const char *imposto;
        const char *botao;
    } marcas[] = {{r.RecalculoICMSFeito, "ICMS", "btnRecalcICMS"},
                  {r.RecalculoPISFeito, "PIS", "btnRecalcPIS"},
                  {r.RecalculoCOFINSFeito, "COFINS", "btnRecalcCOFINS"},
                  {r.RecalculoIPIFeito, "IPI", "btnRecalcIPI"}};
    for (const auto &m : marcas)
        if (!m.feito)
            return falha(r, QStringLiteral("Obrigatório utilizar rotina de recálculo. Execute o "
                                           "recálculo do ") + QString::fromLatin1(m.imposto) +
                                QStringLiteral("."), I, QString::fromLatin1(m.botao));
    return true;
}

bool conferePedidos(NFeEntrada &r, const CFOPEntrada &cfop)
{
    const QString obriga = leParametrosCompras(r).OBG_PEDIDO_NO_RECEBTO;
    const bool vinculados = !r.vinculoPedidosCompra.cdsPedidosVinculados.isEmpty();
    bool exigida = vinculados;
    if (obriga == QLatin1String("N"))
        exigida = false;
    else if (obriga == QLatin1String("S"))
        exigida = true;
    else if (obriga == QLatin1String("C"))
        exigida = cfop.HAB_COMPRAS == QLatin1String("S") || vinculados;
    const bool compra = (cfop.EST == QLatin1String("E") && cfop.ESTORNO == QLatin1String("N")) ||
                        (cfop.EST == QLatin1String("S") && cfop.ESTORNO == QLatin1String("S"));
    if (exigida && compra && !r.vinculoPedidosCompra.validado())
        return falha(r, QStringLiteral("Obrigatório validação do vínculo do pedido de compra!"), I,
                     QStringLiteral("btnValidaCompras"));
    return true;
}

bool confereItens(NFeEntrada &r)
{
    bool aceitouSemConferencia = false;
    for (const ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens) {
        if (!r.CFOPCadastrado(item.CFOP))
            return falha(r, QStringLiteral("Existem um ou mais itens com CFOP não cadastrado!\r"
                                           "Necessário cadastro antes de realizar a integração."), I);
        if (item.ProdutoVinc < 1)
            return falha(r, QStringLiteral("Existem produtos que não foram vinculados!."), E);
        const QString status = NFeEntrada::StatusConferenciaItem(item);
        if (status == QLatin1String("S/Conf")) {
            if (!aceitouSemConferencia) {
                if (!ConfirmacaoSistema(QStringLiteral("Existem um ou mais itens sem conferência, "
                                                       "deseja prosseguir?"), QStringLiteral("N")))
                    return false;
                aceitouSemConferencia = true;
            }
        } else if (status == QLatin1String("Vazio")) {
            return falha(r, QStringLiteral("Existem um ou mais itens não conferido(s)!."), E);
        } else if (status != QLatin1String("Igual")) {
            if (!ConfirmacaoSistema(QStringLiteral("Existem um ou mais itens com divergência, "
                                                   "deseja prosseguir?"), QStringLiteral("N")))
                return false;
        }
    }
    return true;
}

// The received file's path, as the load found it.
QString caminhoDoArquivo(const NFeEntrada &r)
{
    if (r.ArquivoDoDialogo == 1)
        return r.CaminhoArquivoXML;
    return QDir(PastaArquivosEntrada(r.parametros.PATH_XML_ENTRADA)).filePath(r.arquivoSelecionado);
}

int gravaCabecalho(NFeEntrada &r, const CFOPEntrada &cfop, bool boleto)
{
    const CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    db::Database &db = r.db();
    QString exigeConferencia;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT NF_ENTRADA_EXIGE_CONFERENCIA FROM CE_PARAMETRO"));
        if (q.next())
            exigeConferencia = q.value(0).toString();
    }
    const int lanc = int(
        stock::SP_ERP_INCCE_MOVIM_NPROC(
            db, {.PCOD_EMP = r.empresa(),
                 .PDATA = stock::DataNproc(c.Data, "PDATA"),
                 .PCOD_DIV = r.filial,
                 .PCOD_FORN = r.codigoParceiroNumero(),
                 .PDOC = c.NF,
                 .PDT_EMISSAO = stock::DataNproc(c.DtEmissao, "PDT_EMISSAO"),
                 .PDT_SAIDA = stock::DataNproc(c.DtSaida, "PDT_SAIDA"),
                 .PCFOP = cfop.COD_FISCAL,
                 .PCPG = c.CPG,
                 .PTIPO = QStringLiteral("1"),
                 .PFISCAL = cfop.LANCAMENTO_FISCAL,
                 // The document total, not the products'.
                 .PVR_PRODUTOS = c.VrNF,
                 .PEXIGE_CONFERENCIA = exigeConferencia,
                 .PVR_ICMS = c.VrICMS,
                 .POBS = c.OBS.left(80),
                 .PBC_ICMS = c.VrBCICMS,
                 .PSERIE = c.Serie,
                 .PVLR_TOT_IPI = c.VrIPI,
                 .PVLR_TOT_PRODUTOS = c.VrProdutos,
                 .PCOD_FIL_ORIG = r.filial,
                 .POBS_TITULO_FINANC = QString(),
                 .PNUM_TITULO_FINANC = QString(),
                 .PORIGEM = 3,
                 .PESPECIE = QStringLiteral("NFE"),
                 .PST_BASE_ICMS = c.BCICMSST,
                 .PST_VR_ICMS = c.VrICMSST,
                 .PST_ICMS_ANTECIP = 0,
                 .PVR_LV_CONTABIL = 0,
                 .PVR_LV_BASE_CALC_ICMS = 0,
                 .PVR_LV_OUTRAS = 0,
                 .PVR_LV_ISENTAS = 0,
                 .PVR_LV_ICMS = 0,
                 .PVLR_TOT_FCP_ST = c.Vlr_FCP_ST,
                 .PVLR_TOT_FCP = c.Vlr_FCP,
                 .PCOBRANCA = simNao(boleto),
                 .PESTOQUE_NF = simNao(r.apenasEstoqueNF),
                 .PNF_USOCONSUMO = simNao(r.usoConsumo),
                 .PCHAVEACESSO = c.ChaveAcesso,
                 .PVR_PIS = c.vPIS,
                 .PVR_COFINS = c.vCOFINS,
                 .PVR_FRETE = c.vFrete,
                 .PVR_SEGURO = c.vSeguro,
                 .PVR_DESP_ACESSORIAS = c.vDespesas,
                 .PVR_DESCONTO = c.vDesconto,
                 .PINTEGRADO_STORE = QStringLiteral("N"),
                 .PINTEGRA_STORE = simNao(r.integraWMS),
                 .PCHAVE_FISCAL_ELETRONICA_REF = stock::TextoNproc(textoOuNulo(c.RefNFe)),
                 .PFLAG_CLI_FORN = c.FLAG_CLI_FORN,
                 .PCOD_BARRAS = boleto && !r.LinhaDigitavelBoleto.isEmpty() ? r.LinhaDigitavelBoleto
                                                                            : QString(),
                 .PCRT_EMIT = c.CRT,
                 .PFINANCEIRO_CR = c.FINANCEIRO_CR})
            .PLANC);
    if (lanc < 1)
        throw Error(QStringLiteral("Não foi possível criar o lançamento da entrada da NFe."));
    return lanc;
}

double quantidadeDocumento(const ItemXMLEntrada &item)
{
    return TextoParaValor(item.Qtd);
}

void gravaItem(NFeEntrada &r, const ItemXMLEntrada &item, int posicao, int lanc,
               const QString &contaContabil)
{
    const bool originais = r.parametros.HAB_CAMPOS_ORIG_NF == QLatin1String("S");
    const double qtdDoc = quantidadeDocumento(item);
    const bool pedidoVenda = !item.Cod_PedVda.trimmed().isEmpty();
    const QString cstIpiDecl = item.CST_IPI_ENFDECLARANTE.trimmed();
    stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC(
        r.db(),
        {.PCOD_EMP = r.empresa(),
         .PLANC = lanc,
         .PITEM = posicao,
         .PPRODUTO = QString::number(item.ProdutoVinc),
         .PQTD = item.QtdVinc,
         .PVRUNIT = item.VrUnitVinc,
         .PICMS = item.pICMS,
         .PRED_BASE_ICMS = item.RedBCICMS,
         .PPERC_IPI = item.pIPI,
         .PVLR_IPI = item.vIPI,
         .PCOD_FIL_EST_FISICO = r.filial,
         .PST_PERC_MVA = item.pIVA,
         .PST_ALIQ_ICMS_INTERNA = item.AliqInt,
         .PCFOP_NFE = r.CFOPEntradaItem(item),
         .PCST = item.CST.trimmed(),
         .PCST_ICMS_ENFDECLARANTE = stock::TextoNproc(textoOuNulo(item.CST_ICMS_ENFDECLARANTE)),
         .PST_RED_BC_OPER_PROP = item.RedBCST,
         .PVR_LV_CONTABIL = item.VlrTotalNFe,
         .PVR_LV_BASE_CALC_ICMS = item.vBCICMS,
         .PVR_LV_OUTRAS = 0,
         .PVR_LV_ISENTAS = 0,
         .PVR_LV_ICMS = item.vICMS,
         .PVR_TOTAL = item.VrlTotalProdCad,
         .PCST_PIS = item.CST_PIS.trimmed(),
         .PCST_COFINS = item.CST_COFINS.trimmed(),
         .PALIQ_PIS = item.pPIS,
         .PALIQ_COFINS = item.pCOFINS,
         .PVR_PIS = item.vPIS,
         .PVR_COFINS = item.vCOFINS,
         .PORIG_MERC = item.OrigMerc.trimmed(),
         .PBC_ICMS_ST = item.BCICMSST,
         .PVR_ICMS_ST = item.VrICMSST,
         .PBC_IPI = item.BC_IPI,
         .PCST_IPI = stock::TextoNproc(textoOuNulo(item.CST_IPI)),
         .PCST_IPI_ENFDECLARANTE = cstIpiDecl == QLatin1String("XX")
                                       ? QString()
                                       : stock::TextoNproc(textoOuNulo(cstIpiDecl)),
         .PCOD_ENQUAD_IPI = stock::TextoNproc(textoOuNulo(item.COD_ENQ_IPI)),
         .PBC_PIS = item.BC_PIS,
         .PBC_COFINS = item.BC_COFINS,
         .PVR_FRETE = item.vFrete,
         .PVR_SEGURO = item.vSeguro,
         .PVR_DESCONTO = item.vDesc,
         .PVR_DESPACESS = item.vOutras,
         .PQTD_ORIG = originais ? std::optional(qtdDoc) : std::nullopt,
         .PVRUNIT_ORIG = originais ? std::optional(TextoParaValor(item.VrUnit)) : std::nullopt,
         .PUNID_ORIG = originais ? item.UnidNFe : QString(),
         .PVLR_PAUTA_IPI = item.vUnid,
         .PQTD_TRIB = item.qUnid,
         .PVLR_UNIT_TRIB = item.vUnTrib,
         .PUNID_TRIB = item.uTrib,
         // A document quantity of 0 would divide by zero: no factor then.
         .PFATOR_QTD_TRIB =
             item.qUnid && qtdDoc != 0 ? std::optional(*item.qUnid / qtdDoc) : std::nullopt,
         .PVL_BC_ICMS_SN = item.VL_BC_ICMS_SN,
         .PALIQ_ICMS_SN = item.ALIQ_ICMS_SN,
         .PVL_ICMS_SN = item.VL_ICMS_SN,
         .PPED_COMP = item.xPed.trimmed().isEmpty() ? std::nullopt
                                                    : std::optional(item.xPed.trimmed().toInt()),
         .PITEM_PED_COMP = item.nItemPed,
         .PCOD_CONTA_CONTABIL = stock::TextoNproc(textoOuNulo(contaContabil)),
         .PCOD_FIL_PEDVDA = pedidoVenda ? item.Cod_Fil_PedVda : std::nullopt,
         .PCOD_PEDVDA = pedidoVenda ? item.Cod_PedVda.trimmed() : QString(),
         .PITEM_PEDVDA = pedidoVenda ? item.Item_PedVda : std::nullopt,
         .PVLR_BC_FCP_ST = item.Vlr_BC_FCP_ST,
         .PVLR_FCP_ST = item.Vlr_FCP_ST,
         .PPERC_FCP_ST = item.Perc_FCP_ST,
         .PVLR_BC_FCP = item.Vlr_BC_FCP,
         .PVLR_FCP = item.Vlr_FCP,
         .PPERC_FCP = item.Perc_FCP,
         .PVR_ICMS_ORIGINAL = item.VrICMSOriginal,
         .PVR_BASEICMS_ORIGINAL = item.VrBaseICMSOriginal});
}

// UnidadeConversaoProduto: the product's unit that the item's conversion matches, or empty.
QString unidadeConversaoProduto(NFeEntrada &r, const ItemXMLEntrada &item)
{
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT UNID, FATOR, FATORUN, PE_UNID, PE_QTD"
                                             " FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {r.empresa(), item.ProdutoVinc});
    const double qtd = ArredondaValor(quantidadeDocumento(item), 4);
    if (!q.next() || qtd == 0)
        return QString();
    const double razao = item.QtdVinc.value_or(0) / qtd;
    const auto igual = [razao](const QVariant &v) {
        return !v.isNull() && std::abs(v.toDouble() - razao) < 1e-9;
    };
    if (igual(q.value(4)))
        return q.value(3).toString();
    if (igual(q.value(1)))
        return q.value(2).toString();
    if (std::abs(razao - 1) < 1e-9)
        return q.value(0).toString();
    return QString();
}

void relacionaProdutoFornecedor(NFeEntrada &r, const ItemXMLEntrada &item, int posicao, int lanc)
{
    const QString unidade = unidadeConversaoProduto(r, item);
    if (unidade.trimmed().isEmpty()) {
        r.db().exec(QStringLiteral("UPDATE CE_MOVIM_ITEM_NPROC SET LOG_EDI = ? WHERE COD_EMP = ?"
                                   " AND LANC = ? AND ITEM = ? AND PRODUTO = ?"),
                    {QStringLiteral("Não foi possível estabelecer o vínculo automático entre "
                                    "produto e fornecedor, devido a conversão realizada entre o "
                                    "XML e o cadastro do produto."),
                     r.empresa(), lanc, posicao, QString::number(item.ProdutoVinc)});
        return;
    }
    PRC_ERP_EXEC_RELAC_PRODXFORN(r.db(), {.PCOD_EMP = r.empresa(),
                                          .PCOD_DIV = r.filial,
                                          .PCOD_PROD = item.ProdutoVinc,
                                          .PCOD_FORN = r.codigoParceiroNumero(),
                                          .PCOD_PROD_FORN = item.CodProd,
                                          .PUNID_FORN = item.UnidNFe,
                                          .PUNID_PROD = unidade});
}

void gravaFinanceiro(NFeEntrada &r, const FinanceiroNProc &f, int lanc, bool boleto)
{
    const CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    const int parceiro = r.codigoParceiroNumero();
    r.db().exec(QStringLiteral("INSERT INTO NF_TITULOS_NPROC (COD_EMP, COD_FORN, TITULO,"
                               " TIPO_TITULO, COD_DIV, FPG, DT_EMISSAO, VR_TOTAL, FINANC_TIPO,"
                               " OPERACAO, CONTA_RESULTADO_RED, SERIE, DOC, ESPECIE, COD_CUSTOS,"
                               " COD_HIST_PADRAO, OBS) VALUES"
                               " (?, ?, ?, 'NF', ?, ?, ?, ?, ?, 'E', ?, ?, ?, 'NFE', ?, ?, ?)"),
                {r.empresa(), parceiro, lanc, r.filial, f.FPG, f.DT_EMISSAO, f.VR_TOTAL,
                 f.FINANC_TIPO,
                 f.CONTA_RESULTADO_RED ? QVariant(*f.CONTA_RESULTADO_RED) : QVariant(), c.Serie,
                 c.NF, f.COD_CUSTOS ? QVariant(*f.COD_CUSTOS) : QVariant(),
                 f.COD_HIST_PADRAO ? QVariant(*f.COD_HIST_PADRAO) : QVariant(),
                 textoOuNulo(f.OBS)});
    int n = 0;
    for (const ParcelaNProc &p : f.parcelas) {
        r.db().exec(QStringLiteral("INSERT INTO NF_PARCELAS_NPROC (COD_EMPR, COD_FORN,"
                                   " COD_TITULO, PARCELA, TIPO, FINANC_TIPO, DT_VENCTO,"
                                   " VR_PARCELA, BOLETO, COD_BARRAS, OBS)"
                                   " VALUES (?, ?, ?, ?, 'NF', ?, ?, ?, ?, ?, ?)"),
                    {r.empresa(), parceiro, lanc, ++n, f.FINANC_TIPO, p.DT_VENCTO,
                     ArredondaValor(p.VR_PARCELA, 2), simNao(boleto),
                     boleto ? r.LinhaDigitavelBoleto : QString(), textoOuNulo(p.OBS)});
    }
    r.ParcEmpresa = r.empresa();
    r.ParcFornecedor = parceiro;
    r.ParcTitulo = lanc;
    r.ParcTipo = QStringLiteral("NF");
    r.ParcFinancTipo = f.FINANC_TIPO;
    r.ParcProxima = n + 1;
}

bool chaveLancada(NFeEntrada &r, const QString &chave)
{
    if (chave.trimmed().isEmpty())
        return false;
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT 1 FROM CE_MOVIM_NPROC WHERE COD_EMP = ?"
                                             " AND CHAVEACESSO = ?"),
                              {r.empresa(), chave});
    return q.next();
}

// The product's accounting account of each item's operation, in item order. Read before the
// transaction opens, since a failed look-up is told to the clerk.
QStringList contasContabeisItens(NFeEntrada &r)
{
    QStringList contas;
    for (const ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens)
        contas << invoicing::RetornaContaContabilProduto(r.db(), r.empresa(), item.ProdutoVinc,
                                                         item.CFOP.trimmed(), r.UFEmitente)
                      .trimmed();
    return contas;
}

// The rows of B1–B8, inside the open transaction. Throws with the message to show.
int gravaLinhas(NFeEntrada &r, const CFOPEntrada &cfop, const std::optional<FinanceiroNProc> &fin,
                const QStringList &contas,
                QList<std::pair<QString, QString>> &avisos)
{
    db::Database &db = r.db();
    const CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    const bool boleto = r.boletoAnexo;
    if (chaveLancada(r, c.ChaveAcesso))
        throw Error(msgNFeJaLancada(c.ChaveAcesso));
    // Another desk may be saving the same document now: the unique key makes this insert wait
    // for it and fail when it commits, which is told as the same refusal.
    int lanc = 0;
    try {
        db::Savepoint sp(db);
        lanc = gravaCabecalho(r, cfop, boleto);
        sp.release();
    } catch (const Error &e) {
        if (chaveLancada(r, c.ChaveAcesso))
            throw Error(msgNFeJaLancada(c.ChaveAcesso));
        throw Error(QStringLiteral("Não foi possível criar o lançamento da entrada da NFe. Msg Org: ") +
                    e.message());
    }
    for (int i = 0; i < r.cdsdtsXMLEntradaItens.size(); ++i) {
        const ItemXMLEntrada &item = r.cdsdtsXMLEntradaItens.at(i);
        try {
            gravaItem(r, item, i + 1, lanc, contas.value(i));
        } catch (const Error &e) {
            throw Error(QStringLiteral("Não foi possível criar os itens da entrada da NFe. Msg Org: ") +
                        e.message());
        }
        try {
            db::emSavepoint(db, [&] { LotesValidadeItem(r, i).Grava(lanc); });
        } catch (const Error &e) {
            avisos.append({QStringLiteral("Lote validade ocorreu um erro e pode não ser salvo. Msg Org: ") +
                               e.message(),
                           E});
        }
        if (c.FLAG_CLI_FORN == QLatin1String("F")) {
            try {
                db::emSavepoint(db, [&] { relacionaProdutoFornecedor(r, item, i + 1, lanc); });
            } catch (const Error &e) {
                avisos.append({QStringLiteral("Não foi possível realizar relacionamento automático "
                                              "Produto x Fornecedor.Msg. Orig.: Cód. Prod. ") +
                                   QString::number(item.ProdutoVinc) + QStringLiteral(" ") +
                                   e.message(),
                               I});
            }
        }
    }
    // The file name by company and entry.
    db.exec(QStringLiteral("UPDATE CE_MOVIM_NPROC SET NOME_ARQ_XML_NFE_ENTRADA = ? WHERE COD_EMP = ?"
                           " AND LANC = ?"),
            {r.ArquivoDoDialogo == 1 ? r.CaminhoArquivoXML : r.arquivoSelecionado, r.empresa(), lanc});
    SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC_NPROC(db, r.empresa(), lanc);
    if (fin)
        gravaFinanceiro(r, *fin, lanc, boleto);
    if (!r.vinculoPedidosCompra.cdsPedidosVinculados.isEmpty() && recebimentoParcial())
        recebimentoParcial()(db, r, lanc);
    if (r.RecuperandoRascunho == 1) {
        try {
            // The draft goes with its items and batches.
            ExcluiRascunhosPorChave(db, r.empresa(), c.ChaveAcesso);
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao remover rascunho vinculado ao lançamento! "
                                       "Msg.Original : ") + e.message());
        }
    }
    return lanc;
}

} // namespace

void DefineRecebimentoParcial(RecebimentoParcialFn fn) { recebimentoParcial() = std::move(fn); }
void DefinePostagemVelnora(PostagemVelnoraFn fn) { postagemVelnora() = std::move(fn); }
const PostagemVelnoraFn &PostagemVelnora() { return postagemVelnora(); }

QString msgNFeJaLancada(const QString &chave)
{
    return QStringLiteral("NF-e ") + chave + QStringLiteral(" já lançada!");
}

bool ConfereGravacao(NFeEntrada &r)
{
    r.focoSugerido.clear();
    if (!r.cdsdtsXMLEntrada || !r.ValidaCabecalhoEntrada())
        return false;
    CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    QDate data = QDate::fromString(r.dataEntrada.trimmed(), QStringLiteral("dd/MM/yy"));
    if (data.isValid() && data.year() < 2000)
        data = data.addYears(100);
    if (data.isValid())
        c.Data = data;
    if (c.Data.isValid() &&
        stock::PeriodoFechadoCustoMedio(r.db(), r.empresa(), r.filial, c.Data.year(), c.Data.month()))
        return falha(r, db::currentNickname() +
                            QStringLiteral(", período do lançamento com status FECHADO!\r"
                                           "Inserção não permitida."), E,
                     QStringLiteral("mskDtEntrada"));
    const CFOPEntrada *cfop = r.cfopEscolhido();
    if (!cfop)
        return falha(r, QStringLiteral("Informe o Fornecedor/Cliente para salvar lançamento!"), E,
                     QStringLiteral("dbeCodForn"));
    if (!confereCSTItens(r) || !confereRecalculos(r) || !conferePedidos(r, *cfop) ||
        !confereItens(r))
        return false;
    if (c.FLAG_CLI_FORN != QLatin1String("C") && c.FLAG_CLI_FORN != QLatin1String("F"))
        return falha(r, QStringLiteral("Informe o Fornecedor/Cliente para salvar lançamento!"), E,
                     QStringLiteral("dbeCodForn"));
    return true;
}

int GravaLancamentoNProc(NFeEntrada &r, const RevisaFinanceiroFn &revisa)
{
    const CFOPEntrada *cfop = r.cfopEscolhido();
    if (!cfop || !r.cdsdtsXMLEntrada)
        return 0;
    const CFOPEntrada cfopEscolhido = *cfop;
    std::optional<FinanceiroNProc> fin = MontaFinanceiroNProc(r);
    if (fin && !fin->parcelas.isEmpty()) {
        const ParametrosComprasGravacao p = leParametrosCompras(r);
        const QList<PedidoVinculado> &pedidos = r.vinculoPedidosCompra.cdsPedidosVinculados;
        if (p.VALIDA_FINANC_PEDIDO_RECEBTO == QLatin1String("S") && !pedidos.isEmpty() &&
            !ValidaFinanceiroPedido(
                IntervalosCondicaoPedido(r.db(), pedidos.first().COD_EMP, pedidos.first().COD_PED),
                fin->DT_EMISSAO, fin->parcelas, p.DIAS_ACEITE_PARCELAS)) {
            MensagemSistema(msgFinanceiroNaoCondizPedido(), I);
            return 0;
        }
        // The window's defaults for a new instalment.
        r.ParcEmpresa = r.empresa();
        r.ParcFornecedor = r.codigoParceiroNumero();
        r.ParcTitulo = 0; // the entry number comes with the header, inside the transaction
        r.ParcTipo = QStringLiteral("NF");
        r.ParcFinancTipo = fin->FINANC_TIPO;
        r.ParcProxima = int(fin->parcelas.size()) + 1;
        if (revisa)
            revisa(*fin);
    }
    const QString arquivo = caminhoDoArquivo(r);
    const QFileInfo info(arquivo);
    const QString marcado =
        info.dir().filePath(QStringLiteral("_") + NomeArquivoXMLDe(arquivo) + QStringLiteral(".xml"));
    const QStringList contas = contasContabeisItens(r);
    int lanc = 0;
    bool marcadoExiste = false;
    // Steps that may fail alone are told once the transaction has ended.
    QList<std::pair<QString, QString>> avisos;
    try {
        db::Transaction tx(r.db());
        lanc = gravaLinhas(r, cfopEscolhido, fin, contas, avisos);
        // A marked file of the same name is never overwritten; the clerk is told instead.
        marcadoExiste = info.exists() && QFileInfo::exists(marcado);
        if (info.exists() && !marcadoExiste)
            db::renomeiaArquivoNaTransacao(r.db(), arquivo, marcado);
        try {
            tx.commit();
        } catch (const Error &e) {
            // The rows are in when only the rename failed.
            QSqlQuery q = r.db().exec(QStringLiteral("SELECT 1 FROM CE_MOVIM_NPROC WHERE COD_EMP = ?"
                                                     " AND LANC = ?"),
                                      {r.empresa(), lanc});
            if (!q.next())
                throw;
            MensagemSistema(e.message(), E);
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), E);
        MensagemSistema(QStringLiteral("Não foi possível integrar o arq. de NF-e."), E);
        return 0;
    }
    for (const auto &aviso : avisos)
        MensagemSistema(aviso.first, aviso.second);
    if (marcadoExiste)
        MensagemSistema(QStringLiteral("O arquivo ") + arquivo +
                            QStringLiteral(" não foi renomeado: já existe ") + marcado +
                            QStringLiteral("."),
                        E);
    r.LancNProcSalvo = lanc;
    return lanc;
}

} // namespace tarvo::receipt

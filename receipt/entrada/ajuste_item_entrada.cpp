#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/entrada/ajuste_item_entrada_campos.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/tax_engine.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

// The entry whose code is `codigo`; `semIgual` when none is.
QString entradaDoCodigo(const QStringList &lista, const QString &codigo, const QString &semIgual)
{
    for (const QString &e : lista)
        if (CodigoDaEntrada(e) == codigo.trimmed())
            return e;
    return semIgual;
}

QStringList listaPisCofins()
{
    QStringList l{u"00-Não definido"_qs, u"01-Tributado pela alíquota"_qs,
                  u"02-Trib. Alíq. Diferenciada"_qs, u"03-Trib. c/ Alíq por Unidade"_qs,
                  u"04-Trib.Monofásica-Revenda Alíq. Zero"_qs, u"05-Trib. c/ Subst.Tributária"_qs,
                  u"06-Não Tributado (alíquota zero)"_qs, u"07-Não Tributado (Isenta)"_qs,
                  u"08-Não Tributado (Sem incidência)"_qs, u"09-Não Tributado (Suspensão)"_qs,
                  u"49-Outras Operações de Saída"_qs};
    for (int c = 50; c <= 56; ++c)
        l << QString::number(c) + u"-Operação com Direito a Crédito"_qs;
    for (int c = 60; c <= 67; ++c)
        l << QString::number(c) + u"-Crédito Presumido"_qs;
    l << u"70-Oper.Aquisição s/ Direito Crédito"_qs << u"71-Oper.Aquisição com Isenção"_qs
      << u"72-Oper.Aquisição com Suspensão"_qs << u"73-Oper.Aquisição Alíq. Zero"_qs
      << u"74-Oper.Aquisição Sem Incidência"_qs << u"75-Oper.Aquisição Subst. Trib."_qs
      << u"98-Outras Operações de Entrada"_qs << u"99-Outras Operações"_qs;
    return l;
}

} // namespace

const QStringList &ListaCSTPisCofins()
{
    static const QStringList l = listaPisCofins();
    return l;
}

const QStringList &ListaCSTIPI()
{
    static const QStringList l{
        u"XX-Não Definido"_qs,          u"00-Entrada com Recup. de Créd."_qs,
        u"01-Entrada Trib. c/ Alíq. Zero"_qs, u"02-Entrada Isenta"_qs,
        u"03-Entrada Não-Tributada"_qs, u"04-Entrada Imune"_qs,
        u"05-Entrada com Suspensão"_qs, u"49-Outras Entradas"_qs,
        u"50-Saída Tributada"_qs,       u"51-Saída Trib. c/ Alíq. Zero"_qs,
        u"52-Saída Isenta"_qs,          u"53-Saída Não-Tributada"_qs,
        u"54-Saída Imune"_qs,           u"55-Saída com Suspensão"_qs,
        u"99-Outras Saídas"_qs};
    return l;
}

const QStringList &ListaCSTIPIDeclarante()
{
    static const QStringList l = ListaCSTIPI().mid(0, 8);
    return l;
}

const QStringList &ListaOrigemMercadoria()
{
    static const QStringList l{
        u"0-Nacional"_qs,
        u"1-Estrangeira - Importação Direta"_qs,
        u"2-Estrangeira - Adquirida no mercado interno"_qs,
        u"3-Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%"_qs,
        u"4-Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
        u"básicos de que tratam o Decreto-Lei nº 288/67, e as Leis nºs 8.248/91, 8.387/91, "
        u"10.176/01 e 11.484/07"_qs,
        u"5-Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%"_qs,
        u"6-Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX7 "
        u"- Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista "
        u"da CAMEX"_qs,
        u"7-Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista "
        u"da CAMEX"_qs,
        u"8-Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"_qs};
    return l;
}

QString NormalizaValor(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? txtCampo(0.0)
                       : txtCampo(numCampo(QString(t).replace(QLatin1Char('.'), QLatin1Char(','))));
}

QString CodigoDaEntrada(const QString &entrada)
{
    return entrada.section(QLatin1Char('-'), 0, 0).trimmed();
}

bool AjusteItemEntrada::PodeAjustar(NFeEntrada &r, int indice)
{
    if (indice < 0 || indice >= r.cdsdtsXMLEntradaItens.size() || !r.ValidaCabecalhoEntrada())
        return false;
    ItemXMLEntrada &item = r.cdsdtsXMLEntradaItens[indice];
    if (!r.CFOPCadastrado(item.CFOP)) {
        MensagemSistema(QStringLiteral("CFOP do item não possui cadastro!\nNecessário cadastro "
                                       "antes de realizar a integração."),
                        QStringLiteral("I"));
        return false;
    }
    if (item.TIPO_INF_FISCAL.value_or(0) == 1 && item.ProdutoVinc > 0 &&
        item.PESQ_TRIB == QLatin1String("N") && r.parametros.ORIGEM_TRIB_EDI == 1)
        r.AplicaTributacaoProduto(item);
    r.ModoImportacao = false;
    r.RestauraBotoesRecalculo();
    return true;
}

AjusteItemEntrada::AjusteItemEntrada(NFeEntrada &r, int indice) : recebimento_(r), indice_(indice)
{
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT HAB_CREDITO_ICMS_SN, HAB_DIG_ICMS_ST_ENTRADA "
                                             "FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                              {r.empresa()});
    if (q.next()) {
        habCreditoIcmsSN_ = q.value(0).toString().trimmed();
        habDigIcmsStEntrada_ = q.value(1).toString().trimmed();
    }
    QSqlQuery b = r.db().exec(QStringLiteral("SELECT BUSCA_PRODUTO FROM TPARAMETROS WHERE "
                                             "COD_EMP = ?"),
                              {r.empresa()});
    if (b.next())
        buscaProduto_ = b.value(0).toString().trimmed();
    for (const FilialEntrada &f : r.filiais)
        if (f.COD_DIV == r.filial)
            ufFilial_ = f.UF.trimmed();

    ItemXMLEntrada &i = item();
    edtVrFrete = txtCampo(i.vFrete);
    edtVrSeguro = txtCampo(i.vSeguro);
    edtVrOutrasDesp = txtCampo(i.vOutras);
    edtVrDesconto = edtVlrDescCad = txtCampo(i.vDesc);
    edtVlrTotal = txtCampo(i.VlrTotalNFe.value_or(0) - i.vDesc.value_or(0));
    dblckUnd = i.UnidProdCad;
    preencheTributos();

    // The product: found by the company's methods when the item has none yet.
    if (i.ProdutoVinc < 1)
        LocalizaProdutoItem(true, r.filial, i.CodProd.trimmed(), i.EAN.trimmed(),
                            r.codigoParceiro.trimmed(), i.Produto.trimmed());
    else
        CarregaProdutoItem(QString::number(i.ProdutoVinc));
    if (cfopItem.trimmed().isEmpty())
        cfopItem = (i.PESQ_TRIB == QLatin1String("S") ||
                    i.PESQ_CFOP_ContraPartida == QLatin1String("S"))
                       ? i.CFOP.trimmed()
                       : r.cfop.trimmed();
    preencheIpiPisCofins();
    if (i.TIPO_INF_FISCAL.value_or(0) == 1 && i.ProdutoVinc > 0 &&
        i.PESQ_TRIB == QLatin1String("S") && r.parametros.ORIGEM_TRIB_EDI == 1) {
        SaiAliqICMS();
        SaiAliqIPI();
        SaiAliqPIS();
        SaiAliqCOFINS();
    }

    // As the window shows.
    if (i.PESQ_TRIB == QLatin1String("N"))
        AplicaCFOPContraPartida(i.CFOP.trimmed());
    if (!unidadeCarregada_.isEmpty())
        dblckUnd = unidadeCarregada_;
    edtQtdProdCad = i.Qtd;
    edtVlrProdCad = i.VrUnit;
    edtVlrDescCad = txtCampo(i.vDesc);
    if (i.ProdutoVinc > 0) {
        edtQtdProdCad = txtCampo(i.QtdVinc);
        edtVlrProdCad = txtCampo(i.VrUnitVinc.value_or(0), 10);
        dblckUnd = i.UnidProdCad;
        edtVlrTotalProdCad = txtCampo(i.VrlTotalProdCad);
    }
    undOrigVisivel = r.parametros.HAB_CAMPOS_ORIG_NF == QLatin1String("S");
    if (undOrigVisivel)
        dblckUndOrig = i.UnidNFe;
    if (habCreditoIcmsSN_ == QLatin1String("S") && ufFilial_ == QLatin1String("MG"))
        AjustaCreditoSimplesNacional(QStringLiteral("Carrega"));
    else if (r.DestacaCreditoICMSSN == QLatin1String("S"))
        ExibeAjusteE111();
    HabilitaCamposST();
    focoSugerido = QStringLiteral("edtCodProd");
    JanelaPronta = true;
}

void AjusteItemEntrada::preencheTributos()
{
    const ItemXMLEntrada &i = item();
    edtAliqICMS = txtCampo(i.pICMS);
    edtRedBCICMS = txtCampo(i.RedBCICMS);
    edtVrBCIcms = txtCampo(i.vBCICMS);
    edtVrIcms = txtCampo(i.vICMS);
    edtVrIcmsOriginal = txtCampo(i.VrICMSOriginal);
    edtBaseIcmsOriginal = txtCampo(i.VrBaseICMSOriginal);
    edtAliqInt = txtCampo(i.AliqInt);
    edtIVA = txtCampo(i.pIVA);
    edtRedBCST = txtCampo(i.RedBCST);
    edtBCIcmsST = txtCampo(i.BCICMSST);
    edtVrIcmsST = txtCampo(i.VrICMSST);
    ipiPorUnidade = i.vUnid.value_or(0) > 0;
    edtAliqIPI = txtCampo(ipiPorUnidade ? i.vUnid : i.pIPI);
    edtVlrIPI = txtCampo(i.vIPI);
    dblckCST = cstDoPicker(i.CST);
    dblckCSTEnfDecla =
        i.CST_ICMS_ENFDECLARANTE.isNull() ? dblckCST : i.CST_ICMS_ENFDECLARANTE.trimmed();
}

void AjusteItemEntrada::preencheIpiPisCofins()
{
    const ItemXMLEntrada &i = item();
    edtAliqPIS = txtCampo(i.pPIS);
    edtAliqCOFINS = txtCampo(i.pCOFINS);
    edtVlrPIS = txtCampo(i.vPIS);
    edtVlrCOFINS = txtCampo(i.vCOFINS);
    cbbCSTPIS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_PIS, ListaCSTPisCofins().last());
    cbbCSTCOFINS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_COFINS, ListaCSTPisCofins().last());
    const bool ipiNaBase = recebimento_.IPIBasePISCOFINS == QLatin1String("S");
    const auto basePisCofins = [&](const Valor &b) {
        const double base = b.value_or(0);
        return txtCampo(ipiNaBase && base > 0 ? base + i.vIPI.value_or(0) : base);
    };
    edtBCPIS = basePisCofins(i.BC_PIS);
    edtBCCOFINS = basePisCofins(i.BC_COFINS);
    edtBCIPI = txtCampo(ipiPorUnidade ? i.qUnid : i.BC_IPI);
    edtCodEnqIPI = i.COD_ENQ_IPI;
    cbbCSTIPI = entradaDoCodigo(ListaCSTIPI(), i.CST_IPI, ListaCSTIPI().first());
    cbbCSTIPIEnfDecla = entradaDoCodigo(ListaCSTIPIDeclarante(), i.CST_IPI_ENFDECLARANTE,
                                        ListaCSTIPIDeclarante().first());
    cbbOrigMerc = entradaDoCodigo(ListaOrigemMercadoria(), i.OrigMerc, ListaOrigemMercadoria().last());
    preencheFCP();
}

void AjusteItemEntrada::preencheFCP()
{
    const ItemXMLEntrada &i = item();
    const auto fcp = [](const Valor &v) { return txtCampo(v.value_or(0) > 0 ? *v : 0.0); };
    edtVlrBCFCPST = fcp(i.Vlr_BC_FCP_ST);
    edtPercFCPST = fcp(i.Perc_FCP_ST);
    edtVlrFCPST = fcp(i.Vlr_FCP_ST);
    edtVlrBCFCP = fcp(i.Vlr_BC_FCP);
    edtPercFCP = fcp(i.Perc_FCP);
    edtVlrFCP = fcp(i.Vlr_FCP);
}

void AjusteItemEntrada::recarregaTributos()
{
    const ItemXMLEntrada &i = item();
    cfopItem = i.CFOP.trimmed();
    edtAliqICMS = txtCampo(i.pICMS);
    edtRedBCICMS = txtCampo(i.RedBCICMS);
    edtVrBCIcms = txtCampo(i.vBCICMS);
    edtVrIcms = txtCampo(i.vICMS);
    dblckCST = cstDoPicker(i.CST);
    dblckCSTEnfDecla = i.CST.trimmed() == QLatin1String("0") ? QStringLiteral("00")
                                                              : i.CST_ICMS_ENFDECLARANTE.trimmed();
    ipiPorUnidade = i.vUnid.value_or(0) > 0;
    edtAliqIPI = txtCampo(ipiPorUnidade ? i.vUnid : i.pIPI);
    edtBCIPI = txtCampo(ipiPorUnidade ? i.qUnid : i.BC_IPI);
    preencheFCP();
    cbbCSTIPI = entradaDoCodigo(ListaCSTIPI(), i.CST_IPI, ListaCSTIPI().first());
    edtAliqPIS = txtCampo(i.pPIS);
    edtAliqCOFINS = txtCampo(i.pCOFINS);
    cbbCSTPIS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_PIS, ListaCSTPisCofins().last());
    cbbCSTCOFINS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_COFINS, ListaCSTPisCofins().last());
}

void AjusteItemEntrada::SaiQtdProdCad()
{
    if (edtQtdProdCad.trimmed().isEmpty()) {
        edtQtdProdCad = txtCampo(0.0, 4);
        return;
    }
    const double qtd = numCampo(edtQtdProdCad);
    edtQtdProdCad = txtCampo(qtd, 3);
    edtVlrTotalProdCad =
        txtCampo(ArredondaValor(numCampo(edtVlrProdCad) * qtd, 2) - item().vDesc.value_or(0));
}

void AjusteItemEntrada::SaiVlrProdCad()
{
    if (edtVlrProdCad.trimmed().isEmpty()) {
        edtVlrProdCad = txtCampo(0.0, 4);
        edtVlrDescCad = edtVlrTotalProdCad = txtCampo(0.0);
        return;
    }
    const double unit = numCampo(edtVlrProdCad);
    edtVlrProdCad = txtCampo(unit, 10);
    edtVlrTotalProdCad =
        txtCampo(ArredondaValor(unit * numCampo(edtQtdProdCad), 2) - item().vDesc.value_or(0));
}

void AjusteItemEntrada::SaiVlrTotalProdCad()
{
    if (edtVlrTotalProdCad.trimmed().isEmpty()) {
        edtVlrProdCad = txtCampo(0.0, 4);
        edtVlrDescCad = edtVlrTotalProdCad = txtCampo(0.0);
        return;
    }
    const double total = numCampo(edtVlrTotalProdCad);
    edtVlrTotalProdCad = txtCampo(total);
    // Without a quantity there is no unit price to derive: the typed one stays.
    const double qtd = numCampo(edtQtdProdCad);
    if (qtd == 0)
        return;
    edtVlrProdCad = txtCampo(ArredondaValor((total + numCampo(edtVlrDescCad)) / qtd, 10), 10);
}

void AjusteItemEntrada::SaiAliqICMS()
{
    edtAliqICMS = NormalizaValor(edtAliqICMS);
    if (numCampo(edtAliqICMS) == 0)
        edtRedBCICMS = edtVrBCIcms = edtVrIcms = txtCampo(0.0);
    confereCreditoSimples();
}

void AjusteItemEntrada::calculaIPI()
{
    invoicing::LinhaFiscal l;
    l.tribIpi = true;
    if (ipiPorUnidade) {
        l.pautaIpi = numCampo(edtAliqIPI);
        l.qtdTribIpi = numCampo(edtBCIPI);
    } else {
        l.aliqIpi = numCampo(edtAliqIPI);
        l.baseIpiInformada = numCampo(edtBCIPI);
    }
    invoicing::TributosLinha t;
    invoicing::CalculaIPILinha(l, invoicing::PerfilEntrada, t);
    edtVlrIPI = txtCampo(t.vrIpi);
}

void AjusteItemEntrada::SaiAliqIPI()
{
    edtAliqIPI = NormalizaValor(edtAliqIPI);
    calculaIPI();
}

void AjusteItemEntrada::SaiBCIPI()
{
    edtBCIPI = NormalizaValor(edtBCIPI);
    calculaIPI();
}

void AjusteItemEntrada::saiAliquotaPisCofins(QString &aliq, QString &base, QString &valor,
                                             bool pis)
{
    if (aliq.trimmed().isEmpty()) {
        aliq = txtCampo(0.0);
        return;
    }
    const double taxa = numCampo(aliq);
    invoicing::LinhaFiscal l;
    l.valor = numCampo(edtVlrTotal);
    l.frete = numCampo(edtVrFrete);
    l.seguro = numCampo(edtVrSeguro);
    l.despesas = numCampo(edtVrOutrasDesp);
    l.ipiNaBasePisCofins = recebimento_.IPIBasePISCOFINS == QLatin1String("S");
    (pis ? l.aliqPis : l.aliqCofins) = taxa;
    invoicing::TributosLinha t;
    t.vrIpi = numCampo(edtVlrIPI);
    invoicing::CalculaPisCofinsLinha(l, t);
    base = txtCampo(pis ? t.bcPis : t.bcCofins);
    valor = txtCampo(pis ? t.vrPis : t.vrCofins);
    aliq = txtCampo(taxa);
}

void AjusteItemEntrada::SaiAliqPIS()
{
    saiAliquotaPisCofins(edtAliqPIS, edtBCPIS, edtVlrPIS, true);
}

void AjusteItemEntrada::SaiAliqCOFINS()
{
    saiAliquotaPisCofins(edtAliqCOFINS, edtBCCOFINS, edtVlrCOFINS, false);
}

bool AjusteItemEntrada::falha(const QString &texto, const char *controle)
{
    MensagemSistema(texto, QStringLiteral("I"));
    focoSugerido = QString::fromLatin1(controle);
    return false;
}

bool AjusteItemEntrada::ValidaCSTIPI()
{
    db::Database &db = recebimento_.db();
    QString codigo = CodigoDaEntrada(cbbCSTIPI);
    if (codigo.isEmpty() || codigo == QLatin1String("XX"))
        return falha(QStringLiteral("Informe uma CST de IPI válida!"), "cbbCSTIPI");
    if (codigo.toInt() >= 50) {
        // An exit CST becomes its entry counterpart, on the item at once.
        codigo = stock::RetornaCSTPara(db, QStringLiteral("IPI"), codigo);
        item().CST_IPI = codigo;
        cbbCSTIPI = entradaDoCodigo(ListaCSTIPI(), codigo, ListaCSTIPI().first());
    }
    if (!stock::ValidaImpostoCSTPara(db, QStringLiteral("IPI"), CodigoDaEntrada(cbbCSTIPI),
                                     numCampo(edtAliqIPI)))
        return falha(item().vUnid.value_or(0) != 0
                         ? QStringLiteral("Situação Tributária do IPI não condiz com a pauta, "
                                          "reveja o lançamento do item antes de continuar!")
                         : QStringLiteral("Situação Tributária do IPI não condiz com a alíquota, "
                                          "reveja o lançamento do item antes de continuar!"),
                     "edtAliqIPI");
    return true;
}

bool AjusteItemEntrada::ValidaCSTPIS()
{
    db::Database &db = recebimento_.db();
    const QString codigo = CodigoDaEntrada(cbbCSTPIS);
    if (codigo.isEmpty() || codigo == QLatin1String("00"))
        return falha(QStringLiteral("Informe uma CST de PIS válida!"), "cbbCSTPIS");
    item().CST_PIS = stock::RetornaCSTPara(db, QStringLiteral("PIS/COFINS"), codigo);
    cbbCSTPIS = entradaDoCodigo(ListaCSTPisCofins(), item().CST_PIS, ListaCSTPisCofins().last());
    if (!stock::ValidaImpostoCSTPara(db, QStringLiteral("PIS/COFINS"), item().CST_PIS,
                                     numCampo(edtAliqPIS)))
        return falha(QStringLiteral("Situação Tributária do PIS não condiz com a alíquota, reveja "
                                    "o lançamento do item antes de continuar!"),
                     "edtAliqPIS");
    return true;
}

bool AjusteItemEntrada::ValidaCSTCOFINS()
{
    db::Database &db = recebimento_.db();
    const QString codigo = CodigoDaEntrada(cbbCSTCOFINS);
    if (codigo.isEmpty() || codigo == QLatin1String("00"))
        return falha(QStringLiteral("Informe uma CST de COFINS válida!"), "cbbCSTCOFINS");
    item().CST_COFINS = stock::RetornaCSTPara(db, QStringLiteral("PIS/COFINS"), codigo);
    cbbCSTCOFINS =
        entradaDoCodigo(ListaCSTPisCofins(), item().CST_COFINS, ListaCSTPisCofins().last());
    if (!stock::ValidaImpostoCSTPara(db, QStringLiteral("PIS/COFINS"), item().CST_COFINS,
                                     numCampo(edtAliqCOFINS)))
        return falha(QStringLiteral("Situação Tributária do COFINS não condiz com a alíquota, "
                                    "reveja o lançamento do item antes de continuar!"),
                     "edtAliqCOFINS");
    return true;
}

bool AjusteItemEntrada::ValidaCSTsItem()
{
    if (!ValidaCSTIPI() || !ValidaCSTPIS() || !ValidaCSTCOFINS())
        return false;
    if (item().CST_PIS.trimmed() != item().CST_COFINS.trimmed())
        return falha(QStringLiteral("CST do PIS e COFINS devem ser iguais!"), "cbbCSTPIS");
    return true;
}

bool AjusteItemEntrada::ValidaCamposItem()
{
    const auto vazio = [](const QString &t) { return t.trimmed().isEmpty(); };
    if (vazio(edtCodProd))
        return falha(QStringLiteral("Não foi vinculado produto ao item!"), "edtCodProd");
    if (vazio(edtQtdProdCad))
        return falha(QStringLiteral("Qtd vinculada não preenchida!"), "edtQtdProdCad");
    if (numCampo(edtQtdProdCad) == 0)
        return falha(QStringLiteral("Qtd vinculada deve ser diferente de 0!"), "edtQtdProdCad");
    if (vazio(dblckUnd))
        return falha(QStringLiteral("Unidade vinculada não preenchida!"), "dblckUnd");
    if (vazio(edtVlrProdCad))
        return falha(QStringLiteral("Vlr. Unit. do produto vinculado não preenchido!"),
                     "edtVlrProdCad");
    if (vazio(edtVlrTotalProdCad))
        return falha(QStringLiteral("Vlr. Total do produto vinculado não preenchido!"),
                     "edtVlrTotalProdCad");
    if (vazio(edtAliqICMS))
        return falha(QStringLiteral("Alíquota de ICMS do produto para entrada não foi "
                                    "selecionada!"),
                     "edtAliqICMS");
    if (vazio(edtRedBCICMS))
        return falha(QStringLiteral("Redução da BC. ICMS do produto para entrada não foi "
                                    "selecionada!"),
                     "edtRedBCICMS");
    if (numCampo(edtAliqICMS) > 0 && (numCampo(edtVrBCIcms) == 0 || numCampo(edtVrIcms) == 0))
        return falha(QStringLiteral("Valor de base de cálculo de ICMS e/ou valor do ICMS não "
                                    "condizem com a alíquota informada!"),
                     "edtAliqICMS");
    if (vazio(edtAliqIPI))
        return falha(QStringLiteral("Alíquota de IPI do produto para entrada não foi "
                                    "selecionada!"),
                     "edtAliqIPI");
    if (vazio(edtVlrIPI))
        return falha(QStringLiteral("Valor de IPI do produto para entrada não foi selecionado!"),
                     "edtVlrIPI");
    if (vazio(edtBCIcmsST))
        return falha(QStringLiteral("BC ICMS ST do produto para entrada não foi selecionado!"),
                     "edtBCIcmsST");
    if (vazio(edtVrIcmsST))
        return falha(QStringLiteral("Valor ICMS ST do produto para entrada não foi selecionado!"),
                     "edtVrIcmsST");
    if (vazio(edtIVA))
        return falha(QStringLiteral("IVA do produto para entrada não foi selecionada!"), "edtIVA");
    if (vazio(edtAliqInt))
        return falha(QStringLiteral("Alíquota interna do produto para entrada não foi "
                                    "selecionada!"),
                     "edtAliqInt");
    if (vazio(edtRedBCST))
        return falha(QStringLiteral("Redução BC ST do produto para entrada não foi selecionada!"),
                     "edtRedBCST");
    if (vazio(edtAliqPIS))
        return falha(QStringLiteral("Alíquota PIS do produto para entrada não foi selecionada!"),
                     "edtAliqPIS");
    if (vazio(cbbCSTPIS))
        return falha(QStringLiteral("CST do PIS do produto para entrada não foi selecionada!"),
                     "cbbCSTPIS");
    if (vazio(edtAliqCOFINS))
        return falha(QStringLiteral("Alíquota COFINS do produto para entrada não foi "
                                    "selecionada!"),
                     "edtAliqCOFINS");
    if (vazio(cbbCSTCOFINS))
        return falha(QStringLiteral("CST do COFINS do produto para entrada não foi "
                                    "selecionada!"),
                     "cbbCSTCOFINS");
    if (undOrigVisivel && vazio(dblckUndOrig))
        return falha(QStringLiteral("Unidade Original vinculada não preenchida!"), "dblckUndOrig");
    if (vazio(cfopItem))
        return falha(QStringLiteral("CFOP do produto não foi selecionado!"),
                     "dblckCFOCodFiscalItens");
    return true;
}

void AjusteItemEntrada::AjustaCreditoSimplesNacional(const QString &modo)
{
    tituloAjusteFiscal = QStringLiteral("Ajustes Fiscais (C197)");
    const bool csosn = dblckCST.trimmed().toInt() > 100;
    if (modo == QLatin1String("Carrega")) {
        const ItemXMLEntrada &i = item();
        if (i.VL_ICMS_SN.value_or(0) != 0) {
            edtVL_BC_ICMS = txtCampo(i.VL_BC_ICMS_SN);
            edtALIQ_ICMS = txtCampo(i.ALIQ_ICMS_SN);
            edtVL_ICMS = txtCampo(i.VL_ICMS_SN);
            ajusteFiscalVisivel = true;
            return;
        }
        if (numCampo(edtAliqICMS) > 0 && numCampo(edtVrIcms) > 0 && csosn) {
            if (edtVlrTotalProdCad.trimmed().isEmpty())
                SaiQtdProdCad();
            creditoSNBase_ = numCampo(edtVrBCIcms) > 0 ? edtVrBCIcms : edtVlrTotalProdCad;
            creditoSNAliquota_ = edtAliqICMS;
            creditoSNValor_ = edtVrIcms;
            edtVL_BC_ICMS = creditoSNBase_;
            edtALIQ_ICMS = creditoSNAliquota_;
            edtVL_ICMS = creditoSNValor_;
        } else {
            edtVL_BC_ICMS = edtALIQ_ICMS = edtVL_ICMS = txtCampo(0.0);
        }
        ajusteFiscalVisivel = false;
        return;
    }
    // "Edita": the credit this item remembered, never another item's.
    if (numCampo(edtAliqICMS) == 0 && numCampo(edtVrIcms) == 0 && csosn) {
        edtVL_BC_ICMS = creditoSNBase_.isEmpty() ? txtCampo(0.0) : creditoSNBase_;
        edtALIQ_ICMS = creditoSNAliquota_.isEmpty() ? txtCampo(0.0) : creditoSNAliquota_;
        edtVL_ICMS = creditoSNValor_.isEmpty() ? txtCampo(0.0) : creditoSNValor_;
        ajusteFiscalVisivel = true;
    } else {
        edtVL_BC_ICMS = edtALIQ_ICMS = edtVL_ICMS = txtCampo(0.0);
        ajusteFiscalVisivel = false;
    }
}

bool AjusteItemEntrada::Salva()
{
    if (!ValidaCamposItem() || !ValidaCSTsItem())
        return false;
    ItemXMLEntrada &i = item();
    i.ProdutoVinc = edtCodProd.trimmed().toInt();
    i.DESC_PROD_VINC = edtDescricao.trimmed();
    i.QtdVinc = numCampo(edtQtdProdCad);
    i.VrUnitVinc = numCampo(edtVlrProdCad);
    i.VrlTotalProdCad = numCampo(edtVlrTotalProdCad);
    i.UnidProdCad = dblckUnd;
    i.CFOP = cfopItem;
    if (undOrigVisivel)
        i.UnidNFe = dblckUndOrig;
    i.pICMS = numCampo(edtAliqICMS);
    i.RedBCICMS = numCampo(edtRedBCICMS);
    i.vBCICMS = numCampo(edtVrBCIcms);
    i.vICMS = numCampo(edtVrIcms);
    i.VrICMSOriginal = numCampo(edtVrIcmsOriginal);
    i.VrBaseICMSOriginal = numCampo(edtBaseIcmsOriginal);
    i.AliqInt = numCampo(edtAliqInt);
    i.pIVA = numCampo(edtIVA);
    i.RedBCST = numCampo(edtRedBCST);
    i.BCICMSST = numCampo(edtBCIcmsST);
    i.VrICMSST = numCampo(edtVrIcmsST);
    i.CST_IPI = CodigoDaEntrada(cbbCSTIPI);
    i.CST_IPI_ENFDECLARANTE = CodigoDaEntrada(cbbCSTIPIEnfDecla);
    i.CST_PIS = CodigoDaEntrada(cbbCSTPIS);
    i.CST_COFINS = CodigoDaEntrada(cbbCSTCOFINS);
    i.OrigMerc = CodigoDaEntrada(cbbOrigMerc);
    i.CST_ICMS_ENFDECLARANTE =
        dblckCSTEnfDecla.trimmed() != dblckCST.trimmed() ? dblckCSTEnfDecla.trimmed() : QString();
    (ipiPorUnidade ? i.vUnid : i.pIPI) = numCampo(edtAliqIPI);
    i.vIPI = numCampo(edtVlrIPI);
    i.COD_ENQ_IPI = edtCodEnqIPI.trimmed();
    i.pPIS = numCampo(edtAliqPIS);
    i.vPIS = numCampo(edtVlrPIS);
    i.BC_PIS = numCampo(edtBCPIS);
    i.pCOFINS = numCampo(edtAliqCOFINS);
    i.vCOFINS = numCampo(edtVlrCOFINS);
    i.BC_COFINS = numCampo(edtBCCOFINS);
    if (ajusteFiscalVisivel) {
        i.VL_BC_ICMS_SN = numCampo(edtVL_BC_ICMS);
        i.ALIQ_ICMS_SN = numCampo(edtALIQ_ICMS);
        i.VL_ICMS_SN = numCampo(edtVL_ICMS);
    }
    i.Vlr_BC_FCP_ST = numCampo(edtVlrBCFCPST);
    i.Perc_FCP_ST = numCampo(edtPercFCPST);
    i.Vlr_FCP_ST = numCampo(edtVlrFCPST);
    i.Vlr_BC_FCP = numCampo(edtVlrBCFCP);
    i.Perc_FCP = numCampo(edtPercFCP);
    i.Vlr_FCP = numCampo(edtVlrFCP);
    i.PESQ_CFOP_ContraPartida = QStringLiteral("S");
    return true;
}

} // namespace tarvo::receipt

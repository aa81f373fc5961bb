#include "receipt/entrada/ajuste_item_entrada.h"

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

double num(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? 0 : TextoParaValor(t);
}

QString txt(double v, int casas = 2)
{
    return formatFloat(v, casas, false);
}

QString txt(const Valor &v)
{
    return txt(v.value_or(0));
}

// Every "." a ",", the value in "0.00"; empty is "0,00".
QString normaliza(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? txt(0.0) : txt(num(QString(t).replace(QLatin1Char('.'), QLatin1Char(','))));
}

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
    const ItemXMLEntrada &i = item();
    edtVrFrete = txt(i.vFrete);
    edtVrSeguro = txt(i.vSeguro);
    edtVrOutrasDesp = txt(i.vOutras);
    edtVrDesconto = edtVlrDescCad = txt(i.vDesc);
    edtVlrTotal = txt(i.VlrTotalNFe.value_or(0) - i.vDesc.value_or(0));
    dblckUnd = i.UnidProdCad;
    edtCodProd = i.ProdutoVinc > 0 ? QString::number(i.ProdutoVinc) : QString();
    edtDescricao = i.DESC_PROD_VINC;
    edtQtdProdCad = i.Qtd;
    edtVlrProdCad = i.VrUnit;
    if (i.ProdutoVinc > 0) {
        edtQtdProdCad = txt(i.QtdVinc);
        edtVlrProdCad = txt(i.VrUnitVinc.value_or(0), 10);
        edtVlrTotalProdCad = txt(i.VrlTotalProdCad);
    }
    cfopItem = (i.PESQ_TRIB == QLatin1String("S") || i.PESQ_CFOP_ContraPartida == QLatin1String("S"))
                   ? i.CFOP.trimmed()
                   : r.cfop.trimmed();
    edtAliqICMS = txt(i.pICMS);
    edtRedBCICMS = txt(i.RedBCICMS);
    edtVrBCIcms = txt(i.vBCICMS);
    edtVrIcms = txt(i.vICMS);
    ipiPorUnidade = i.vUnid.value_or(0) > 0;
    edtAliqIPI = txt(ipiPorUnidade ? i.vUnid : i.pIPI);
    edtBCIPI = txt(ipiPorUnidade ? i.qUnid : i.BC_IPI);
    edtVlrIPI = txt(i.vIPI);
    const QString cst = i.CST.trimmed() == QLatin1String("0") ? QStringLiteral("00") : i.CST.trimmed();
    dblckCST = cst;
    dblckCSTEnfDecla = i.CST_ICMS_ENFDECLARANTE.isNull() ? cst : i.CST_ICMS_ENFDECLARANTE.trimmed();
    edtAliqPIS = txt(i.pPIS);
    edtAliqCOFINS = txt(i.pCOFINS);
    edtVlrPIS = txt(i.vPIS);
    edtVlrCOFINS = txt(i.vCOFINS);
    const bool ipiNaBase = r.IPIBasePISCOFINS == QLatin1String("S");
    const auto basePisCofins = [&](const Valor &b) {
        const double base = b.value_or(0);
        return txt(ipiNaBase && base > 0 ? base + i.vIPI.value_or(0) : base);
    };
    edtBCPIS = basePisCofins(i.BC_PIS);
    edtBCCOFINS = basePisCofins(i.BC_COFINS);
    cbbCSTPIS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_PIS, ListaCSTPisCofins().last());
    cbbCSTCOFINS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_COFINS, ListaCSTPisCofins().last());
    cbbCSTIPI = entradaDoCodigo(ListaCSTIPI(), i.CST_IPI, ListaCSTIPI().first());
    cbbCSTIPIEnfDecla = entradaDoCodigo(ListaCSTIPIDeclarante(), i.CST_IPI_ENFDECLARANTE,
                                        ListaCSTIPIDeclarante().first());
    cbbOrigMerc = entradaDoCodigo(ListaOrigemMercadoria(), i.OrigMerc, ListaOrigemMercadoria().last());

    QSqlQuery q = r.db().exec(QStringLiteral("SELECT HAB_CREDITO_ICMS_SN FROM NF_PARAMETROS "
                                             "WHERE COD_EMP = ?"),
                              {r.empresa()});
    if (q.next())
        habCreditoIcmsSN_ = q.value(0).toString().trimmed();
    for (const FilialEntrada &f : r.filiais)
        if (f.COD_DIV == r.filial)
            ufFilial_ = f.UF.trimmed();
    if (habCreditoIcmsSN_ == QLatin1String("S") && ufFilial_ == QLatin1String("MG"))
        AjustaCreditoSimplesNacional(QStringLiteral("Carrega"));
}

bool AjusteItemEntrada::CarregaProdutoItem(const QString &codigo)
{
    NFeEntrada &r = recebimento_;
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC "
                                             "FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {r.empresa(), codigo.trimmed().toInt()});
    if (!q.next()) {
        falha(QStringLiteral("Produto não cadastrado!"), "edtCodProd");
        return false;
    }
    ItemXMLEntrada &i = item();
    const QString produto = q.value(0).toString();
    if (r.ProdutoAtual != produto)
        i.PESQ_TRIB = QStringLiteral("N");
    r.ProdutoAtual = produto;
    r.UnidadeProdutoAtual = q.value(2).toString().trimmed();
    if (!i.TIPO_INF_FISCAL && !q.value(3).isNull() && !q.value(3).toString().trimmed().isEmpty())
        i.TIPO_INF_FISCAL = q.value(3).toString().trimmed().toInt();
    SaiVlrProdCad();
    edtCodProd = produto;
    edtDescricao = q.value(1).toString().trimmed();
    dblckUnd = r.UnidadeProdutoAtual;
    return true;
}

void AjusteItemEntrada::SaiCodProd()
{
    const QString codigo = edtCodProd.trimmed();
    if (!CarregaProdutoItem(codigo))
        return;
    ItemXMLEntrada &i = item();
    const int produto = codigo.toInt();
    if (i.TIPO_INF_FISCAL.value_or(0) != 1 || produto <= 0 || i.PESQ_TRIB != QLatin1String("N") ||
        recebimento_.parametros.ORIGEM_TRIB_EDI != 1)
        return;
    i.ProdutoVinc = produto;
    recebimento_.AplicaTributacaoProduto(i);
    recarregaTributos();
    SaiAliqIPI();
    SaiAliqPIS();
    SaiAliqCOFINS();
}

void AjusteItemEntrada::recarregaTributos()
{
    const ItemXMLEntrada &i = item();
    cfopItem = i.CFOP.trimmed();
    edtAliqICMS = txt(i.pICMS);
    edtRedBCICMS = txt(i.RedBCICMS);
    edtVrBCIcms = txt(i.vBCICMS);
    edtVrIcms = txt(i.vICMS);
    const QString cst = i.CST.trimmed() == QLatin1String("0") ? QStringLiteral("00") : i.CST.trimmed();
    dblckCST = cst;
    dblckCSTEnfDecla = i.CST.trimmed() == QLatin1String("0") ? QStringLiteral("00")
                                                              : i.CST_ICMS_ENFDECLARANTE.trimmed();
    ipiPorUnidade = i.vUnid.value_or(0) > 0;
    edtAliqIPI = txt(ipiPorUnidade ? i.vUnid : i.pIPI);
    edtBCIPI = txt(ipiPorUnidade ? i.qUnid : i.BC_IPI);
    cbbCSTIPI = entradaDoCodigo(ListaCSTIPI(), i.CST_IPI, ListaCSTIPI().first());
    edtAliqPIS = txt(i.pPIS);
    edtAliqCOFINS = txt(i.pCOFINS);
    cbbCSTPIS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_PIS, ListaCSTPisCofins().last());
    cbbCSTCOFINS = entradaDoCodigo(ListaCSTPisCofins(), i.CST_COFINS, ListaCSTPisCofins().last());
}

void AjusteItemEntrada::SaiQtdProdCad()
{
    if (edtQtdProdCad.trimmed().isEmpty()) {
        edtQtdProdCad = txt(0.0, 4);
        return;
    }
    const double qtd = num(edtQtdProdCad);
    edtQtdProdCad = txt(qtd, 3);
    edtVlrTotalProdCad =
        txt(ArredondaValor(num(edtVlrProdCad) * qtd, 2) - item().vDesc.value_or(0));
}

void AjusteItemEntrada::SaiVlrProdCad()
{
    if (edtVlrProdCad.trimmed().isEmpty()) {
        edtVlrProdCad = txt(0.0, 4);
        edtVlrDescCad = edtVlrTotalProdCad = txt(0.0);
        return;
    }
    const double unit = num(edtVlrProdCad);
    edtVlrProdCad = txt(unit, 10);
    edtVlrTotalProdCad =
        txt(ArredondaValor(unit * num(edtQtdProdCad), 2) - item().vDesc.value_or(0));
}

void AjusteItemEntrada::SaiVlrTotalProdCad()
{
    if (edtVlrTotalProdCad.trimmed().isEmpty()) {
        edtVlrProdCad = txt(0.0, 4);
        edtVlrDescCad = edtVlrTotalProdCad = txt(0.0);
        return;
    }
    const double total = num(edtVlrTotalProdCad);
    edtVlrTotalProdCad = txt(total);
    // Without a quantity there is no unit price to derive: the typed one stays.
    const double qtd = num(edtQtdProdCad);
    if (qtd == 0)
        return;
    edtVlrProdCad = txt(ArredondaValor((total + num(edtVlrDescCad)) / qtd, 10), 10);
}

void AjusteItemEntrada::SaiAliqICMS()
{
    edtAliqICMS = normaliza(edtAliqICMS);
    if (num(edtAliqICMS) == 0)
        edtRedBCICMS = edtVrBCIcms = edtVrIcms = txt(0.0);
    if (habCreditoIcmsSN_ == QLatin1String("S") && ufFilial_ == QLatin1String("MG"))
        AjustaCreditoSimplesNacional(QStringLiteral("Edita"));
}

void AjusteItemEntrada::calculaIPI()
{
    invoicing::LinhaFiscal l;
    l.tribIpi = true;
    if (ipiPorUnidade) {
        l.pautaIpi = num(edtAliqIPI);
        l.qtdTribIpi = num(edtBCIPI);
    } else {
        l.aliqIpi = num(edtAliqIPI);
        l.baseIpiInformada = num(edtBCIPI);
    }
    invoicing::TributosLinha t;
    invoicing::CalculaIPILinha(l, invoicing::PerfilEntrada, t);
    edtVlrIPI = txt(t.vrIpi);
}

void AjusteItemEntrada::SaiAliqIPI()
{
    edtAliqIPI = normaliza(edtAliqIPI);
    calculaIPI();
}

void AjusteItemEntrada::SaiBCIPI()
{
    edtBCIPI = normaliza(edtBCIPI);
    calculaIPI();
}

void AjusteItemEntrada::saiAliquotaPisCofins(QString &aliq, QString &base, QString &valor,
                                             bool pis)
{
    if (aliq.trimmed().isEmpty()) {
        aliq = txt(0.0);
        return;
    }
    const double taxa = num(aliq);
    invoicing::LinhaFiscal l;
    l.valor = num(edtVlrTotal);
    l.frete = num(edtVrFrete);
    l.seguro = num(edtVrSeguro);
    l.despesas = num(edtVrOutrasDesp);
    l.ipiNaBasePisCofins = recebimento_.IPIBasePISCOFINS == QLatin1String("S");
    (pis ? l.aliqPis : l.aliqCofins) = taxa;
    invoicing::TributosLinha t;
    t.vrIpi = num(edtVlrIPI);
    invoicing::CalculaPisCofinsLinha(l, t);
    base = txt(pis ? t.bcPis : t.bcCofins);
    valor = txt(pis ? t.vrPis : t.vrCofins);
    aliq = txt(taxa);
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
                                     num(edtAliqIPI)))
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
                                     num(edtAliqPIS)))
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
                                     num(edtAliqCOFINS)))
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
    if (num(edtQtdProdCad) == 0)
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
    if (num(edtAliqICMS) > 0 && (num(edtVrBCIcms) == 0 || num(edtVrIcms) == 0))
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
    if (vazio(cfopItem))
        return falha(QStringLiteral("CFOP do produto não foi selecionado!"),
                     "dblckCFOCodFiscalItens");
    return true;
}

void AjusteItemEntrada::AjustaCreditoSimplesNacional(const QString &modo)
{
    const bool csosn = dblckCST.trimmed().toInt() > 100;
    if (modo == QLatin1String("Carrega")) {
        const ItemXMLEntrada &i = item();
        if (i.VL_ICMS_SN.value_or(0) != 0) {
            edtVL_BC_ICMS = txt(i.VL_BC_ICMS_SN);
            edtALIQ_ICMS = txt(i.ALIQ_ICMS_SN);
            edtVL_ICMS = txt(i.VL_ICMS_SN);
            ajusteFiscalVisivel = true;
            return;
        }
        if (num(edtAliqICMS) > 0 && num(edtVrIcms) > 0 && csosn) {
            if (edtVlrTotalProdCad.trimmed().isEmpty())
                SaiQtdProdCad();
            creditoSNBase_ = num(edtVrBCIcms) > 0 ? edtVrBCIcms : edtVlrTotalProdCad;
            creditoSNAliquota_ = edtAliqICMS;
            creditoSNValor_ = edtVrIcms;
            edtVL_BC_ICMS = creditoSNBase_;
            edtALIQ_ICMS = creditoSNAliquota_;
            edtVL_ICMS = creditoSNValor_;
        } else {
            edtVL_BC_ICMS = edtALIQ_ICMS = edtVL_ICMS = txt(0.0);
        }
        ajusteFiscalVisivel = false;
        return;
    }
    // "Edita": the credit this item remembered, never another item's.
    if (num(edtAliqICMS) == 0 && num(edtVrIcms) == 0 && csosn) {
        edtVL_BC_ICMS = creditoSNBase_.isEmpty() ? txt(0.0) : creditoSNBase_;
        edtALIQ_ICMS = creditoSNAliquota_.isEmpty() ? txt(0.0) : creditoSNAliquota_;
        edtVL_ICMS = creditoSNValor_.isEmpty() ? txt(0.0) : creditoSNValor_;
        ajusteFiscalVisivel = true;
    } else {
        edtVL_BC_ICMS = edtALIQ_ICMS = edtVL_ICMS = txt(0.0);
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
    i.QtdVinc = num(edtQtdProdCad);
    i.VrUnitVinc = num(edtVlrProdCad);
    i.VrlTotalProdCad = num(edtVlrTotalProdCad);
    i.UnidProdCad = dblckUnd;
    i.CFOP = cfopItem;
    i.pICMS = num(edtAliqICMS);
    i.RedBCICMS = num(edtRedBCICMS);
    i.vBCICMS = num(edtVrBCIcms);
    i.vICMS = num(edtVrIcms);
    i.CST_IPI = CodigoDaEntrada(cbbCSTIPI);
    i.CST_IPI_ENFDECLARANTE = CodigoDaEntrada(cbbCSTIPIEnfDecla);
    i.CST_PIS = CodigoDaEntrada(cbbCSTPIS);
    i.CST_COFINS = CodigoDaEntrada(cbbCSTCOFINS);
    i.OrigMerc = CodigoDaEntrada(cbbOrigMerc);
    i.CST_ICMS_ENFDECLARANTE =
        dblckCSTEnfDecla.trimmed() != dblckCST.trimmed() ? dblckCSTEnfDecla.trimmed() : QString();
    (ipiPorUnidade ? i.vUnid : i.pIPI) = num(edtAliqIPI);
    i.vIPI = num(edtVlrIPI);
    i.pPIS = num(edtAliqPIS);
    i.vPIS = num(edtVlrPIS);
    i.BC_PIS = num(edtBCPIS);
    i.pCOFINS = num(edtAliqCOFINS);
    i.vCOFINS = num(edtVlrCOFINS);
    i.BC_COFINS = num(edtBCCOFINS);
    if (ajusteFiscalVisivel) {
        i.VL_BC_ICMS_SN = num(edtVL_BC_ICMS);
        i.ALIQ_ICMS_SN = num(edtALIQ_ICMS);
        i.VL_ICMS_SN = num(edtVL_ICMS);
    }
    i.PESQ_CFOP_ContraPartida = QStringLiteral("S");
    return true;
}

} // namespace tarvo::receipt
